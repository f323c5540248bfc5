#include "OrvaneDesign/Files/LinkPreview.h"

#include "OrvaneCore/ShownAddress.h"
#include "OrvaneSpec/Concurrency/Offload.h"
#include "OrvaneSpec/Json/JsonFile.h"
#include "Platform/LinkFiles.h"
#include "Platform/OnThisMachine.h"
#include "Platform/Paths.h"

#include <QFuture>
#include <QFutureWatcher>

namespace orvane::design {

LinkRead readLink(const QString &path)
{
    const platform::LinkFile kind = platform::linkFileOf(platform::itemName(path));
    if (kind == platform::LinkFile::none || !platform::isOnThisMachine(path))
        return {};
    // The one read of a whole file that waits for nothing and takes only a regular file.
    const Expected<QByteArray, json::FileError> bytes = json::readFileWhole(path, platform::largestLinkFile);
    if (!bytes)
        return {};
    const platform::LinkContents contents = platform::linkContents(kind, *bytes);
    if (!contents.isLink)
        return { LinkRead::State::text, {} };
    if (contents.address.isEmpty())
        return {};
    return { LinkRead::State::link, contents.address };
}

PreviewLink::PreviewLink(QObject *parent)
    : QObject(parent)
{
}

void PreviewLink::setFile(const QUrl &file)
{
    if (file == m_file)
        return;
    m_file = file;
    const int reading = ++m_reading;
    show(file.isLocalFile() ? QStringLiteral("reading") : QStringLiteral("none"), {});
    emit fileChanged();
    if (!file.isLocalFile())
        return;
    // The answer comes back on this object's thread, and not at all once the object is gone: the watcher
    // is the object's child and goes with it. A continuation with this object as its context would not
    // do: Qt 6.4's asserts that the context still stands when the reading ends.
    auto *watcher = new QFutureWatcher<LinkRead>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, reading] {
        watcher->deleteLater();
        if (reading != m_reading)
            return; // a newer file was set meanwhile
        const LinkRead read = watcher->future().isResultReadyAt(0) ? watcher->result() : LinkRead {};
        switch (read.state) {
        case LinkRead::State::link:
            // Only the shown form leaves this object: nothing a view binds to holds the password.
            show(QStringLiteral("link"), shownAddress(read.address));
            return;
        case LinkRead::State::text:
            show(QStringLiteral("text"), {});
            return;
        case LinkRead::State::none:
            break;
        }
        show(QStringLiteral("none"), {});
    });
    watcher->setFuture(
        offload(Quality::userInitiated, [path = platform::urlPath(file)] { return readLink(path); }));
}

void PreviewLink::show(const QString &state, const QString &address)
{
    m_state = state;
    m_address = address;
    emit stateChanged();
}

} // namespace orvane::design

/*
 * Keeps a menu's entries in step with the chosen files, their page and the disk, and carries out
 * the entry picked. New files start a background read whose answer returns to the main thread;
 * `rebuild` then works out the entries and announces them if they differ. `trigger` answers a pick
 * with a signal, a page command or a clipboard copy. Picks are made by position, so an index is
 * good only for the current list.
 */
#include "OrvaneDesign/Files/FileMenuModel.h"

#include "OrvaneDesign/Page/PageContext.h"
#include "OrvaneSpec/Concurrency/Offload.h"
#include "Platform/Paths.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace orvane::design {

FileMenuModel::FileMenuModel(QObject *parent)
    : QObject(parent)
{
    // Every `changed` also rebuilds the entries, so a setter that emits it need not call `rebuild`
    // itself.
    connect(this, &FileMenuModel::changed, this, &FileMenuModel::rebuild);
}

void FileMenuModel::setFiles(const QList<QUrl> &files)
{
    if (files == m_files)
        return;
    m_files = files;
    // Facts belong to files by position, so old ones would be taken for those of the new files.
    // Until the read returns there are none, and the menu is empty.
    m_facts.clear();
    emit changed();
    refresh();
}

void FileMenuModel::setPlace(QObject *place)
{
    if (place == m_place)
        return;
    // Without this, changes on the previous page would go on rebuilding the menu.
    if (m_place)
        disconnect(PageContext::of(m_place), nullptr, this, nullptr);
    m_place = place;
    if (place) {
        PageContext *context = PageContext::of(place);
        connect(context, &PageContext::fileCommandsChanged, this, &FileMenuModel::rebuild);
        connect(context, &PageContext::agentUnavailableChanged, this, &FileMenuModel::rebuild);
    }
    emit changed();
}

const FileCommands &FileMenuModel::commands() const
{
    // With no place set, an empty set of commands stands in, so callers need no null test.
    return (m_place ? PageContext::of(m_place)->fileCommands() : FileCommandsValue::empty())->commands();
}

void FileMenuModel::refresh()
{
    // Numbers each read so that a late answer can be told from the latest: if reads 4 and 5
    // overlap, the answer of 4 is dropped even when it arrives last.
    const int reading = ++m_reading;
    QPointer<FileMenuModel> self(this);
    // The worker uses its own copy of the files and does not touch the model, which may change or
    // be destroyed meanwhile.
    poolFor(Quality::userInitiated).start([self, files = m_files, reading] {
        QList<FileMenuFacts> facts;
        for (const QUrl &file : files)
            facts.append(FileMenuFacts::read(file));
        // Posting to `qApp` runs this on the main thread, where `self` can be tested and used; it
        // is null once the model has been destroyed.
        QMetaObject::invokeMethod(qApp, [self, files, facts, reading] {
            if (!self || self->m_reading != reading || self->m_files != files)
                return;
            self->m_facts = facts;
            self->rebuild();
        });
    });
}

void FileMenuModel::rebuild()
{
    FileMenuInput input { m_files, m_facts, m_hasPreview, m_hasOpen, m_hasAsk, std::nullopt };
    if (m_place)
        input.agentUnavailable = PageContext::of(m_place)->agentUnavailable();
    const QList<FileMenuEntry> entries = fileMenuEntries(input, commands());
    // An equal list is dropped silently, so the views are not made to redraw for nothing.
    if (entries == m_entries)
        return;
    m_entries = entries;
    emit entriesChanged();
}

QVariantList FileMenuModel::entries() const
{
    // Indexed by the value of `Kind`, so the names must stay in the order of the enum; a new kind
    // needs its name at the same position here.
    static const char *const kinds[] = { "quickLook", "open",  "openWith", "reveal", "copy", "copyPath",
                                         "copyText",  "share", "pin",      "unpin",  "ask",  "remove" };
    QVariantList list;
    for (const FileMenuEntry &entry : m_entries)
        list.append(QVariantMap { { QStringLiteral("kind"), QLatin1String(kinds[int(entry.kind)]) },
                                  { QStringLiteral("title"), entry.title },
                                  { QStringLiteral("symbol"), entry.symbol },
                                  { QStringLiteral("divider"), entry.dividerBefore },
                                  { QStringLiteral("destructive"), entry.destructive } });
    return list;
}

void FileMenuModel::trigger(int index)
{
    if (index < 0 || index >= m_entries.size())
        return;
    // A copy, because a signal or command below may lead to a rebuild that replaces `m_entries`
    // while the files are still in use.
    const FileMenuEntry entry = m_entries.at(index);
    const FileCommands &commands = this->commands();
    using Kind = FileMenuEntry::Kind;
    switch (entry.kind) {
    case Kind::quickLook:
        emit previewRequested();
        break;
    case Kind::open:
        // The caller's own Open comes first and is only signalled. The command takes one file at a
        // time, unlike Show in File Manager or Share, which get the whole list.
        if (m_hasOpen)
            emit openRequested();
        else if (commands.open)
            for (const QUrl &file : entry.files)
                commands.open(file);
        break;
    case Kind::openWith:
        break; // the submenu's rows call the commands themselves
    case Kind::reveal:
        // Called without a test, as `fileMenuEntries` lists this entry only if the command was
        // set, and a change of the page's commands rebuilds the list.
        commands.reveal(entry.files);
        break;
    case Kind::copy:
        copyFiles(entry.files);
        break;
    case Kind::copyPath:
        copyPaths(entry.files);
        break;
    case Kind::copyText:
        commands.copyText(entry.files);
        break;
    case Kind::share:
        commands.share(entry.files);
        break;
    case Kind::pin:
        // Pin and Unpin entries are made with exactly one file, so `first` has something to
        // return.
        commands.pin(entry.files.first());
        break;
    case Kind::unpin:
        commands.unpin(entry.files.first());
        break;
    case Kind::ask:
        if (m_hasAsk)
            emit askRequested();
        else if (commands.ask)
            commands.ask(entry.files);
        break;
    case Kind::remove:
        commands.remove(entry.files);
        break;
    }
}

void FileMenuModel::copyFiles(const QList<QUrl> &files)
{
    auto *data = new QMimeData;
    data->setUrls(files);
    QByteArray gnome = "copy";
    for (const QUrl &file : files)
        gnome += '\n' + file.toEncoded();
    data->setData(QStringLiteral("x-special/gnome-copied-files"), gnome);
    if (QClipboard *clipboard = QGuiApplication::clipboard()) {
        clipboard->clear();
        // The clipboard takes ownership of the data here; only without a clipboard must it be
        // deleted by hand.
        clipboard->setMimeData(data);
    } else {
        delete data;
    }
}

void FileMenuModel::copyPaths(const QList<QUrl> &files)
{
    QStringList paths;
    for (const QUrl &file : files)
        paths << platform::urlPath(file);
    if (QClipboard *clipboard = QGuiApplication::clipboard()) {
        clipboard->clear();
        // One path a line with no line break at the end, so a single path can be pasted as it is.
        clipboard->setText(paths.join(QLatin1Char('\n')));
    }
}

} // namespace orvane::design

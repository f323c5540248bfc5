/*
 * Puts a host's optional callbacks behind an object that QML can call. Each invoker tests its
 * callback first, so asking for an absent action does nothing or gives an empty address. The
 * actions openInMaps and editImage take C++ structs and have no invoker: they are listed by name,
 * and C++ code reaches them through actions().
 */
#include "OrvaneDesign/Page/ReplyActions.h"

#include <QQmlEngine>

namespace orvane::design {

// These names are what offers compares with, exactly and by case. A name that differs from the one
// QML asks for reads as an absent action, without any error.
QStringList ReplyActions::offered() const
{
    QStringList names;
    const auto note = [&names](bool set, const char *name) {
        if (set)
            names.append(QString::fromLatin1(name));
    };
    note(bool(openInMaps), "openInMaps");
    note(bool(openFile), "openFile");
    note(bool(revealFiles), "revealFiles");
    note(bool(openPage), "openPage");
    note(bool(saveImage), "saveImage");
    note(bool(unsaveImage), "unsaveImage");
    note(bool(savedImage), "savedImage");
    note(bool(editImage), "editImage");
    note(bool(ask), "ask");
    note(bool(openInPhotos), "openInPhotos");
    note(bool(sendPhotos), "sendPhotos");
    note(bool(openSettings), "openSettings");
    note(bool(searchInSafari), "searchInSafari");
    note(bool(showPage), "showPage");
    return names;
}

ReplyActionsValue::ReplyActionsValue(ReplyActions actions, QObject *parent)
    : QObject(parent)
    , m_actions(std::move(actions))
{
}

ReplyActionsValue *ReplyActionsValue::none()
{
    // Made on the first call and never deleted; every caller shares this one object.
    static ReplyActionsValue *const empty = [] {
        auto *value = new ReplyActionsValue();
        // The QML engine may take over an object without a parent and garbage-collect it. This one
        // is shared, so it has to stay owned by C++.
        QQmlEngine::setObjectOwnership(value, QQmlEngine::CppOwnership);
        return value;
    }();
    return empty;
}

bool ReplyActionsValue::offers(const QString &action) const
{
    return m_actions.offered().contains(action);
}

void ReplyActionsValue::openFile(const QUrl &file) const
{
    if (m_actions.openFile)
        m_actions.openFile(file);
}

void ReplyActionsValue::revealFiles(const QList<QUrl> &files) const
{
    if (m_actions.revealFiles)
        m_actions.revealFiles(files);
}

void ReplyActionsValue::openPage(const QString &address) const
{
    if (m_actions.openPage)
        m_actions.openPage(address);
}

QUrl ReplyActionsValue::saveImage(const QUrl &file, const QString &words) const
{
    // An absent action and one that saved nothing look the same here, so a caller who needs the
    // difference asks offers first.
    return m_actions.saveImage ? m_actions.saveImage(file, words).value_or(QUrl()) : QUrl();
}

void ReplyActionsValue::unsaveImage(const QUrl &file) const
{
    if (m_actions.unsaveImage)
        m_actions.unsaveImage(file);
}

QUrl ReplyActionsValue::savedImage(const QUrl &file) const
{
    return m_actions.savedImage ? m_actions.savedImage(file).value_or(QUrl()) : QUrl();
}

void ReplyActionsValue::ask(const QString &sentence) const
{
    if (m_actions.ask)
        m_actions.ask(sentence);
}

void ReplyActionsValue::openInPhotos(const QStringList &photos, const QString &album) const
{
    // The callback gets either no album or a name with at least one character, never an empty
    // name.
    if (m_actions.openInPhotos)
        m_actions.openInPhotos(photos, album.isEmpty() ? std::nullopt : std::optional(album));
}

void ReplyActionsValue::sendPhotos(const QStringList &photos, const QString &service) const
{
    if (!m_actions.sendPhotos)
        return;
    // The comparison is exact, so "airdrop" is dropped like any unknown name.
    if (service == u"airDrop")
        m_actions.sendPhotos(photos, PhotoSharingService::airDrop);
    else if (service == u"share")
        m_actions.sendPhotos(photos, PhotoSharingService::share);
}

void ReplyActionsValue::openSettings(const QString &pane) const
{
    if (m_actions.openSettings)
        m_actions.openSettings(pane);
}

void ReplyActionsValue::searchInSafari(const QString &search) const
{
    if (m_actions.searchInSafari)
        m_actions.searchInSafari(search);
}

void ReplyActionsValue::showPage(const QString &page) const
{
    if (m_actions.showPage)
        m_actions.showPage(page);
}

} // namespace orvane::design

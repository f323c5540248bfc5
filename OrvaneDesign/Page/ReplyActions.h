// What a reply card may ask of the page or panel that shows it: the actions its host sets, and the
// object the page context hands down to the cards (`PageContext.replyActions`). They live with the
// page's values so that the page context hands them down without knowing the cards.
#pragma once

#include "OrvaneSpec/Tools/PhotoSharing.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <qqmlintegration.h>

#include <functional>
#include <optional>

namespace orvane {
struct PlacesFound;
struct ImagesMade;
} // namespace orvane

namespace orvane::design {

// The fourteen things a card may ask of its host, each absent unless the host sets it. A card shows the
// control of an action only when the action is set and calls it only from that control. Called on the
// main thread.
struct ReplyActions {
    std::function<void(const PlacesFound &places, std::optional<int> place)> openInMaps;
    std::function<void(const QUrl &file)> openFile;
    std::function<void(const QList<QUrl> &files)> revealFiles;
    std::function<void(const QString &address)> openPage;
    // Saves a copy of the image made from the words; the copy's file, none when nothing was saved.
    std::function<std::optional<QUrl>(const QUrl &file, const QString &words)> saveImage;
    std::function<void(const QUrl &file)> unsaveImage;
    std::function<std::optional<QUrl>(const QUrl &file)> savedImage;
    std::function<void(const ImagesMade &made, const std::optional<QUrl> &chosen)> editImage;
    std::function<void(const QString &sentence)> ask;
    std::function<void(const QStringList &photos, const std::optional<QString> &album)> openInPhotos;
    std::function<void(const QStringList &photos, PhotoSharingService service)> sendPhotos;
    std::function<void(const QString &pane)> openSettings;
    std::function<void(const QString &search)> searchInSafari;
    std::function<void(const QString &page)> showPage;

    // The names of the actions that are set, in declaration order.
    QStringList offered() const;
};

// The actions as an object that the page context hands down; a new set of actions is a new object.
// QML asks `offers("ask")` before it shows a control and calls the action through the invokers below.
class ReplyActionsValue : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Reply actions are made by the host of the reply cards.")

public:
    explicit ReplyActionsValue(ReplyActions actions = {}, QObject *parent = nullptr);

    // Every action absent: what every view tree reads where no host set any.
    static ReplyActionsValue *none();

    const ReplyActions &actions() const { return m_actions; }

    Q_INVOKABLE bool offers(const QString &action) const;
    Q_INVOKABLE void openFile(const QUrl &file) const;
    Q_INVOKABLE void revealFiles(const QList<QUrl> &files) const;
    Q_INVOKABLE void openPage(const QString &address) const;
    // The saved copy's address, or an empty one.
    Q_INVOKABLE QUrl saveImage(const QUrl &file, const QString &words) const;
    Q_INVOKABLE void unsaveImage(const QUrl &file) const;
    Q_INVOKABLE QUrl savedImage(const QUrl &file) const;
    Q_INVOKABLE void ask(const QString &sentence) const;
    // An empty album means none.
    Q_INVOKABLE void openInPhotos(const QStringList &photos, const QString &album) const;
    // `service` is "airDrop" or "share"; anything else asks nothing.
    Q_INVOKABLE void sendPhotos(const QStringList &photos, const QString &service) const;
    Q_INVOKABLE void openSettings(const QString &pane) const;
    Q_INVOKABLE void searchInSafari(const QString &search) const;
    Q_INVOKABLE void showPage(const QString &page) const;

private:
    ReplyActions m_actions;
};

} // namespace orvane::design

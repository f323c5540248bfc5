// What every reply card shares: the actions a card may ask of the page or panel that shows it, the
// words a request sends in quotation marks, the look of an outside service, the "Show all" toggle's
// title and the first child that fits. QML reads them through the `ReplyParts` singleton and
// `PageContext.replyActions` / `PageContext.compactReply`.
#pragma once

#include "OrvaneDesign/Layout/ChildrenLayoutItem.h"
#include "OrvaneSpec/Tools/PhotoSharing.h"
#include "OrvaneSpec/Tools/RichResult.h"
#include "OrvaneSpec/Tools/WebSource.h"

#include <QList>
#include <QLocale>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <qqmlintegration.h>

#include <functional>
#include <optional>

class QJSEngine;
class QQmlEngine;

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

// A result card as QML holds it (`RichResultView.result`), and the card inside such a value; null for a
// value that holds none.
QVariant heldResult(const RichResult &result);
const RichResult *resultIn(const QVariant &value);

// Any other record handed to QML inside a value, and read back; null for a value that holds another type.
template <typename T> QVariant heldValue(const T &value)
{
    return QVariant::fromValue(value);
}
template <typename T> const T *valueIn(const QVariant &value)
{
    return value.metaType() == QMetaType::fromType<T>() ? static_cast<const T *>(value.constData()) : nullptr;
}

// The symbol of an outside service, and the app drawn in its place where one stands for it.
struct ServiceLook {
    QString symbol;
    // The link whose default app stands for the service ("mailto:"); none when only the symbol is drawn.
    std::optional<QString> appLink;

    bool operator==(const ServiceLook &) const = default;
};

struct ReplyWords {
    ReplyWords() = delete;

    // The words between curly double quotation marks, or unchanged when they hold a line break.
    static QString quoted(const QString &words);
    // "Show few" while the list is whole, else "Show all " and the total in the locale's grouping.
    static QString showAllTitle(qint64 total, bool showsAll, const QLocale &locale);
    static ServiceLook serviceLook(Outbound::Service service);
};

// Shows the first of its children whose implicit width fits its width, each child at its own implicit
// size; the last child when none fits, given the whole width. Its implicit size is that of the child
// shown, and its implicit width, when unconstrained, that of the first child.
class FirstThatFits : public orvane::design::ChildrenLayoutItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int shownIndex READ shownIndex NOTIFY shownIndexChanged)

public:
    explicit FirstThatFits(QQuickItem *parent = nullptr);

    int shownIndex() const { return m_shown; }
    // The index of the first width that fits `width`; the last when none does, -1 for none at all.
    static int firstFitting(const QList<double> &widths, double width);

signals:
    void shownIndexChanged();

protected:
    void updatePolish() override;

private:
    int m_shown = -1;
};

// The words and looks of the shared reply parts for QML.
class ReplyParts : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static ReplyParts *create(QQmlEngine *, QJSEngine *);

    Q_INVOKABLE static QString quoted(const QString &words);
    Q_INVOKABLE static QString showAllTitle(double total, bool showsAll);
    // { symbol, appLink } of a service by its case name ("appleMaps", "mail", …); "other" for an unknown one.
    Q_INVOKABLE static QVariantMap serviceLook(const QString &service);
    // The case name of the result card a value holds ("files", "storage", …); empty for none.
    Q_INVOKABLE static QString kindOf(const QVariant &result);
};

// The icon of the app that stands for a service: asks the workspace handed down to `place` for the
// default app of the service's link; `appIcon` is an image source, empty while none is known.
class ServiceAppIcon : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString service READ service WRITE setService NOTIFY serviceChanged)
    Q_PROPERTY(QObject *place READ place WRITE setPlace NOTIFY placeChanged)
    Q_PROPERTY(QString appIcon READ appIcon NOTIFY appIconChanged)

public:
    explicit ServiceAppIcon(QObject *parent = nullptr);

    QString service() const { return m_service; }
    void setService(const QString &service);
    QObject *place() const { return m_place; }
    void setPlace(QObject *place);
    QString appIcon() const { return m_appIcon; }

signals:
    void serviceChanged();
    void placeChanged();
    void appIconChanged();

private:
    void look();

    QString m_service;
    QPointer<QObject> m_place;
    QString m_appIcon;
    int m_look = 0;
};

} // namespace orvane::design

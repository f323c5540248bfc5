// What every reply card shares: the actions a card may ask of the page or panel that shows it (made by
// the host, `Page/ReplyActions.h`), the words a request sends in quotation marks, the look of an outside
// service, the "Show all" toggle's title and the first child that fits. QML reads them through the
// `ReplyParts` singleton and `PageContext.replyActions` / `PageContext.compactReply`.
#pragma once

#include "OrvaneDesign/Layout/ChildrenLayoutItem.h"
#include "OrvaneDesign/Page/ReplyActions.h"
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

#include <optional>

class QJSEngine;
class QQmlEngine;

namespace orvane::design {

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

/*
 * Backs the parts the reply cards share. A result travels through QML inside a QVariant and is
 * read back only on an exact type match. `ReplyWords` holds the wording and service looks, and
 * `ReplyParts` passes them to QML, turning loose script values into typed ones first.
 * `ServiceAppIcon` takes a service's link from there and asks the workspace for its default app,
 * dropping answers that come back after a newer request.
 */
#include "OrvaneDesign/Reply/ReplyParts.h"

#include "OrvaneDesign/Files/OpenWith.h"
#include "OrvaneDesign/Format/OrvaneFormat.h"
#include "OrvaneDesign/Page/PageContext.h"
#include "OrvaneSpec/Concurrency/UnlessCancelled.h"
#include "OrvaneSpec/Tools/AppsToOpen.h"

#include <QCoroTask>
#include <QQmlEngine>

#include <cmath>

namespace orvane::design {

QVariant heldResult(const RichResult &result)
{
    // Names the meta type outright, the same one `resultIn` compares with; the QVariant keeps its
    // own copy.
    return QVariant(QMetaType::fromType<RichResult>(), &result);
}

// The pointer leads into the QVariant's own storage, so it holds only while that value lives
// unchanged. Nothing is converted: another type gives null.
const RichResult *resultIn(const QVariant &value)
{
    if (value.metaType() != QMetaType::fromType<RichResult>())
        return nullptr;
    return static_cast<const RichResult *>(value.constData());
}

namespace {

bool beginsLine(char32_t scalar)
{
    // Line feed, vertical tab, form feed and carriage return, then next line, line separator and
    // paragraph separator.
    return (scalar >= 0x0A && scalar <= 0x0D) || scalar == 0x85 || scalar == 0x2028 || scalar == 0x2029;
}

} // namespace

QString ReplyWords::quoted(const QString &words)
{
    for (const char32_t scalar : QStringView(words).toUcs4())
        if (beginsLine(scalar))
            return words;
    return QChar(0x201C) + words + QChar(0x201D);
}

QString ReplyWords::showAllTitle(qint64 total, bool showsAll, const QLocale &locale)
{
    if (showsAll)
        return QStringLiteral("Show few");
    return QStringLiteral("Show all ") + OrvaneFormat::count(total, locale);
}

ServiceLook ReplyWords::serviceLook(Outbound::Service service)
{
    // Maps and weather have no app of their own on this system: their symbols stand for them.
    switch (service) {
    case Outbound::Service::appleMaps:
        return { QStringLiteral("map"), std::nullopt };
    case Outbound::Service::appleWeather:
        return { QStringLiteral("cloud.sun"), std::nullopt };
    case Outbound::Service::wikipedia:
    case Outbound::Service::wikidata:
        return { QStringLiteral("books.vertical"), std::nullopt };
    case Outbound::Service::relay:
        return { QStringLiteral("magnifyingglass"), std::nullopt };
    case Outbound::Service::site:
        return { QStringLiteral("globe"), std::nullopt };
    case Outbound::Service::other:
        return { QStringLiteral("network"), std::nullopt };
    case Outbound::Service::mail:
        return { QStringLiteral("envelope"), QStringLiteral("mailto:") };
    }
    // The switch has no default, so a compiler can warn when a new service lacks a case; this line
    // serves only values outside the enumeration.
    return { QStringLiteral("network"), std::nullopt };
}

FirstThatFits::FirstThatFits(QQuickItem *parent)
    : ChildrenLayoutItem(parent)
{
}

int FirstThatFits::firstFitting(const QList<double> &widths, double width)
{
    // The 0.01 absorbs rounding in layout widths. For widths 300, 200 and 120, a width of 200
    // gives index 1 and a width of 100 gives 2, the last.
    for (qsizetype at = 0; at < widths.size(); ++at)
        if (widths.at(at) <= width + 0.01)
            return int(at);
    return int(widths.size()) - 1;
}

void FirstThatFits::updatePolish()
{
    const QList<QQuickItem *> children = childItems();
    QList<double> widths;
    for (QQuickItem *child : children)
        widths.append(child->implicitWidth());
    // Unconstrained (no width given yet): the first child, as wide as it likes.
    const int shown
        = widthValid() || width() > 0 ? firstFitting(widths, width()) : (children.isEmpty() ? -1 : 0);
    for (qsizetype at = 0; at < children.size(); ++at) {
        QQuickItem *child = children.at(at);
        const bool isShown = at == shown;
        child->setVisible(isShown);
        if (!isShown)
            continue;
        // With no width given the shown child counts as fitting, so it is not squeezed to a width
        // of zero.
        const bool fits = child->implicitWidth() <= width() + 0.01 || !(widthValid() || width() > 0);
        child->setPosition({ 0, 0 });
        child->setSize({ fits ? child->implicitWidth() : width(), child->implicitHeight() });
    }
    if (!children.isEmpty()) {
        // Taken from the first child even when another is shown. If it followed the shown child, a
        // parent sizing by it would stay narrow and the first could not come back.
        setImplicitWidth(children.first()->implicitWidth());
        setImplicitHeight(shown >= 0 ? children.at(shown)->implicitHeight() : 0);
    }
    if (shown != m_shown) {
        m_shown = shown;
        emit shownIndexChanged();
    }
}

ReplyParts *ReplyParts::create(QQmlEngine *, QJSEngine *)
{
    // The QML engine takes ownership of the singleton returned here.
    return new ReplyParts();
}

QString ReplyParts::quoted(const QString &words)
{
    return ReplyWords::quoted(words);
}

QString ReplyParts::showAllTitle(double total, bool showsAll)
{
    // Script numbers are doubles, and casting NaN or infinity to an integer is undefined, so these
    // count as 0.
    return ReplyWords::showAllTitle(std::isfinite(total) ? qint64(total) : 0, showsAll, QLocale());
}

QVariantMap ReplyParts::serviceLook(const QString &service)
{
    const Outbound::Service known = fromString<Outbound::Service>(service).value_or(Outbound::Service::other);
    const ServiceLook look = ReplyWords::serviceLook(known);
    return { { QStringLiteral("symbol"), look.symbol },
             { QStringLiteral("appLink"), look.appLink.value_or(QString()) } };
}

QString ReplyParts::kindOf(const QVariant &result)
{
    const RichResult *rich = resultIn(result);
    return rich ? rich->kindName() : QString();
}

ServiceAppIcon::ServiceAppIcon(QObject *parent)
    : QObject(parent)
{
}

// Both setters start a lookup, so QML may set service and place in either order; the one made
// before both are known just ends early.
void ServiceAppIcon::setService(const QString &service)
{
    if (service == m_service)
        return;
    m_service = service;
    emit serviceChanged();
    look();
}

void ServiceAppIcon::setPlace(QObject *place)
{
    if (place == m_place)
        return;
    m_place = place;
    emit placeChanged();
    look();
}

namespace {

QCoro::Task<> findAppIcon(QPointer<ServiceAppIcon> self, std::shared_ptr<AppsToOpen> workspace, QUrl link,
                          std::function<void(const QString &)> found)
{
    const std::optional<QUrl> app = co_await workspace->defaultAppForLink(link);
    if (self && app && app->isLocalFile())
        found(QStringLiteral("image://systemicon/app/") + app->fileName());
}

} // namespace

void ServiceAppIcon::look()
{
    // Numbers this lookup. If the service changes while lookup 1 is waiting, the count becomes 2
    // and the answer to 1 is ignored.
    const int look = ++m_look;
    // Cleared before asking, so the former service's icon does not stay up during the wait or when
    // no app is found.
    if (!m_appIcon.isEmpty()) {
        m_appIcon.clear();
        emit appIconChanged();
    }
    const QString link = ReplyParts::serviceLook(m_service).value(QStringLiteral("appLink")).toString();
    auto *value = m_place ? qobject_cast<WorkspaceValue *>(PageContext::of(m_place)->workspace()) : nullptr;
    if (link.isEmpty() || !value || !value->workspace())
        return;
    QPointer<ServiceAppIcon> self(this);
    findAppIcon(self, value->workspace(), QUrl(link), [self, look](const QString &icon) {
        if (!self || self->m_look != look)
            return;
        self->m_appIcon = icon;
        emit self->appIconChanged();
    });
}

} // namespace orvane::design

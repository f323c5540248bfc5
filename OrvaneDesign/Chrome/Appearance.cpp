#include "OrvaneDesign/Chrome/Appearance.h"

#include "OrvaneDesign/Chrome/Chrome.h"
#include "OrvaneDesign/Motion/Motion.h"
#include "Platform/DesktopPortal.h"
#include "Platform/Workspaces.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPalette>
#include <QQmlEngine>

namespace orvane::design {

std::optional<bool> DesktopSettings::darkFromColorScheme(uint value)
{
    if (value == 1)
        return true;
    if (value == 2)
        return false;
    return std::nullopt;
}

DesktopSettings DesktopSettings::fromPortal()
{
    DesktopSettings settings;
    const QVariant scheme = platform::desktopPortalValue(QStringLiteral("org.freedesktop.appearance"),
                                                         QStringLiteral("color-scheme"));
    if (scheme.isValid())
        settings.dark = darkFromColorScheme(scheme.toUInt());
    const QVariant animations = platform::desktopPortalValue(QStringLiteral("org.gnome.desktop.interface"),
                                                             QStringLiteral("enable-animations"));
    if (animations.isValid())
        settings.reduceMotion = !animations.toBool();
    const QVariant contrast = platform::desktopPortalValue(QStringLiteral("org.gnome.desktop.a11y.interface"),
                                                           QStringLiteral("high-contrast"));
    if (contrast.isValid())
        settings.increasedContrast = contrast.toBool();
    return settings;
}

Appearance &Appearance::shared()
{
    static Appearance *appearance = new Appearance;
    return *appearance;
}

Appearance *Appearance::create(QQmlEngine *, QJSEngine *)
{
    Appearance *appearance = &shared();
    QQmlEngine::setObjectOwnership(appearance, QQmlEngine::CppOwnership);
    return appearance;
}

void Appearance::readCompositing()
{
    bool composited = true;
    if (m_forcedComposited) {
        composited = *m_forcedComposited;
    } else if (QGuiApplication::platformName() == QStringLiteral("xcb")) {
        // Wayland compositors and the offscreen platform always blend; an X server only with a manager.
        auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        const QByteArray display = qgetenv("DISPLAY");
        const qsizetype dot = display.lastIndexOf('.');
        const int screen = dot > display.lastIndexOf(':') ? display.mid(dot + 1).toInt() : 0;
        composited = x11 && platform::compositingManagerRuns(x11->connection(), screen);
    }
    if (composited == m_composited)
        return;
    m_composited = composited;
    emit changed();
}

void Appearance::setComposited(bool composited)
{
    m_forcedComposited = composited;
    readCompositing();
}

void Appearance::readDesktop()
{
    // Follow the desktop's later changes too: the portal announces each changed setting.
    static bool watching = false;
    if (!watching) {
        watching = QDBusConnection::sessionBus().connect(
            QStringLiteral("org.freedesktop.portal.Desktop"),
            QStringLiteral("/org/freedesktop/portal/desktop"),
            QStringLiteral("org.freedesktop.portal.Settings"), QStringLiteral("SettingChanged"), this,
            SLOT(desktopSettingChanged())); // QtDBus takes the slot by name
    }
    const bool paletteDark = qobject_cast<QGuiApplication *>(QCoreApplication::instance())
        && QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
    apply(DesktopSettings::fromPortal(), paletteDark);
}

void Appearance::desktopSettingChanged()
{
    readDesktop();
}

void Appearance::apply(const DesktopSettings &settings, bool paletteIsDark)
{
    m_dark = settings.dark.value_or(paletteIsDark);
    m_reduceMotion = settings.reduceMotion.value_or(false);
    m_increasedContrast = settings.increasedContrast.value_or(false);
    MotionTokens::shared().setReduceMotion(m_reduceMotion);
    emit changed();
}

void Appearance::forceDark(std::optional<bool> dark)
{
    m_forcedDark = dark;
    emit changed();
}

QColor Appearance::window() const
{
    return Backdrop::windowGrey(dark());
}
QColor Appearance::text() const
{
    return dark() ? QColor(245, 245, 247) : QColor(29, 29, 31);
}

QColor Appearance::secondaryText() const
{
    return dark() ? QColor::fromRgbF(0.92f, 0.92f, 0.96f, 0.6f) : QColor::fromRgbF(0.24f, 0.24f, 0.26f, 0.6f);
}

QColor Appearance::tertiaryText() const
{
    return dark() ? QColor::fromRgbF(0.92f, 0.92f, 0.96f, 0.3f) : QColor::fromRgbF(0.24f, 0.24f, 0.26f, 0.3f);
}

QColor Appearance::quaternaryFill() const
{
    return dark() ? QColor::fromRgbF(1.0f, 1.0f, 1.0f, 0.08f) : QColor::fromRgbF(0.0f, 0.0f, 0.0f, 0.05f);
}

QColor Appearance::separator() const
{
    return dark() ? QColor::fromRgbF(1.0f, 1.0f, 1.0f, 0.16f) : QColor::fromRgbF(0.0f, 0.0f, 0.0f, 0.12f);
}

QColor Appearance::accent() const
{
    return dark() ? QColor(0x0A84FF) : QColor(0x007AFF);
}
QColor Appearance::accentText() const
{
    return QColor(Qt::white);
}
QColor Appearance::orange() const
{
    return dark() ? QColor(0xFF9F0A) : QColor(0xFF9500);
}
QColor Appearance::red() const
{
    return dark() ? QColor(0xFF453A) : QColor(0xFF3B30);
}
QColor Appearance::green() const
{
    return dark() ? QColor(0x30D158) : QColor(0x34C759);
}
QColor Appearance::purple() const
{
    return dark() ? QColor(0xBF5AF2) : QColor(0xAF52DE);
}
QColor Appearance::teal() const
{
    return dark() ? QColor(0x40C8E0) : QColor(0x30B0C7);
}
QColor Appearance::gray() const
{
    return dark() ? QColor(0x98989D) : QColor(0x8E8E93);
}
QColor Appearance::yellow() const
{
    return dark() ? QColor(0xFFD60A) : QColor(0xFFCC00);
}
QColor Appearance::mint() const
{
    return dark() ? QColor(0x63E6E2) : QColor(0x00C7BE);
}

QColor Appearance::named(const QString &name) const
{
    struct Pair {
        const char16_t *name;
        QRgb light;
        QRgb dark;
    };
    static constexpr Pair pairs[] = {
        { u"orange", 0xFF9500, 0xFF9F0A }, { u"red", 0xFF3B30, 0xFF453A },  { u"green", 0x34C759, 0x30D158 },
        { u"purple", 0xAF52DE, 0xBF5AF2 }, { u"teal", 0x30B0C7, 0x40C8E0 }, { u"gray", 0x8E8E93, 0x98989D },
        { u"yellow", 0xFFCC00, 0xFFD60A }, { u"mint", 0x00C7BE, 0x63E6E2 }, { u"blue", 0x007AFF, 0x0A84FF },
        { u"indigo", 0x5856D6, 0x5E5CE6 }, { u"pink", 0xFF2D55, 0xFF375F }, { u"brown", 0xA2845E, 0xAC8E68 },
        { u"cyan", 0x32ADE6, 0x64D2FF },
    };
    for (const Pair &pair : pairs)
        if (name == QStringView(pair.name))
            return QColor(dark() ? pair.dark : pair.light);
    return gray();
}

QColor Appearance::drawnFill() const
{
    return QColor::fromRgbF(1.0f, 1.0f, 1.0f, dark() ? 0.075f : 0.72f);
}

QColor Appearance::drawnBorder() const
{
    return QColor::fromRgbF(1.0f, 1.0f, 1.0f, dark() ? 0.14f : 0.9f);
}

QColor Appearance::drawnShadow() const
{
    return QColor::fromRgbF(0.0f, 0.0f, 0.0f, dark() ? 0.35f : 0.1f);
}

double Appearance::drawnShadowRadius() const
{
    return dark() ? 10.0 : 8.0;
}

QString Appearance::fontFamily() const
{
    static const QString family = QFontDatabase::families().contains(QStringLiteral("Inter"))
        ? QStringLiteral("Inter")
        : QGuiApplication::font().family();
    return family;
}

QVariantList Appearance::backdropRows() const
{
    QVariantList rows;
    for (int row = 0; row < 4; ++row)
        rows.append(Backdrop::rowGrey(row, dark()));
    return rows;
}

double CornerRadiusTokens::small() const
{
    return CornerRadius::small;
}
double CornerRadiusTokens::inset() const
{
    return CornerRadius::inset;
}
double CornerRadiusTokens::row() const
{
    return CornerRadius::row;
}
double CornerRadiusTokens::tile() const
{
    return CornerRadius::tile;
}
double CornerRadiusTokens::surface() const
{
    return CornerRadius::surface;
}
double CornerRadiusTokens::card() const
{
    return CornerRadius::card;
}

} // namespace orvane::design

/*
 * Light or dark, contrast, motion and compositing are held in one process-wide object, and QML
 * bindings on it are refreshed through a single changed signal. readDesktop collects the portal's
 * answers in a DesktopSettings and passes them to apply, which stores them and emits; a settings
 * signal on the session bus runs the same path again. Colours that differ between the two forms
 * choose through dark(), where a forced scheme goes ahead of the stored one. Compositing takes its
 * own path through readCompositing, so a change of desktop settings does not touch it.
 */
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

// A value other than 1 or 2, such as 0 or 3, gives no preference, which leaves the choice to the
// palette in apply.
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
    // An invalid variant means no answer, so the field stays empty and apply can tell it from an
    // explicit false.
    if (scheme.isValid())
        settings.dark = darkFromColorScheme(scheme.toUInt());
    const QVariant animations = platform::desktopPortalValue(QStringLiteral("org.gnome.desktop.interface"),
                                                             QStringLiteral("enable-animations"));
    // The setting says whether animations are on, so its sense is turned round: false becomes
    // reduceMotion true.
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
    // Allocated once and not deleted here, so references to it stay good while other statics are
    // destroyed at exit.
    static Appearance *appearance = new Appearance;
    return *appearance;
}

Appearance *Appearance::create(QQmlEngine *, QJSEngine *)
{
    Appearance *appearance = &shared();
    // The engine would otherwise own what a singleton's create function returns and delete it with
    // itself, leaving shared() with a dangling pointer.
    QQmlEngine::setObjectOwnership(appearance, QQmlEngine::CppOwnership);
    return appearance;
}

// A forced value wins over the display, and platforms other than xcb count as composited. The
// signal goes out only when the result differs from the stored one.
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
        // A dot counts as the screen separator only after the last colon: ":0.1" gives screen 1,
        // ":0" gives 0, and the dots in a host name before the colon are ignored.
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
    // The forced value stays set, so later calls of readCompositing keep it instead of asking the
    // display.
    m_forcedComposited = composited;
    readCompositing();
}

void Appearance::readDesktop()
{
    // Follow the desktop's later changes too: the portal announces each changed setting.
    static bool watching = false;
    // The flag takes the result of connect, so a failed subscription is tried again on the next
    // call, while a successful one is not repeated and each signal runs the slot once.
    if (!watching) {
        watching = QDBusConnection::sessionBus().connect(
            QStringLiteral("org.freedesktop.portal.Desktop"),
            QStringLiteral("/org/freedesktop/portal/desktop"),
            QStringLiteral("org.freedesktop.portal.Settings"), QStringLiteral("SettingChanged"), this,
            SLOT(desktopSettingChanged())); // QtDBus takes the slot by name
    }
    // Without a QGuiApplication the cast gives null and the palette is not touched; the fallback
    // is then light. Otherwise a window lightness of 127 is dark and 128 is light.
    const bool paletteDark = qobject_cast<QGuiApplication *>(QCoreApplication::instance())
        && QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
    apply(DesktopSettings::fromPortal(), paletteDark);
}

// The slot takes none of the signal's arguments, so whichever setting changed, all three are read
// again.
void Appearance::desktopSettingChanged()
{
    readDesktop();
}

void Appearance::apply(const DesktopSettings &settings, bool paletteIsDark)
{
    // The desktop's choice is stored even while a scheme is forced, so lifting the force shows the
    // latest one without asking the portal.
    m_dark = settings.dark.value_or(paletteIsDark);
    m_reduceMotion = settings.reduceMotion.value_or(false);
    m_increasedContrast = settings.increasedContrast.value_or(false);
    // The motion tokens are updated before the signal, so handlers of changed already find them in
    // step with reduceMotion.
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
    return blue();
}
QColor Appearance::accentText() const
{
    return QColor(Qt::white);
}
QColor Appearance::orange() const
{
    return namedColours::orange.in(dark());
}
QColor Appearance::red() const
{
    return namedColours::red.in(dark());
}
QColor Appearance::green() const
{
    return namedColours::green.in(dark());
}
QColor Appearance::purple() const
{
    return namedColours::purple.in(dark());
}
QColor Appearance::teal() const
{
    return namedColours::teal.in(dark());
}
QColor Appearance::gray() const
{
    return namedColours::gray.in(dark());
}
QColor Appearance::yellow() const
{
    return namedColours::yellow.in(dark());
}
QColor Appearance::mint() const
{
    return namedColours::mint.in(dark());
}
QColor Appearance::blue() const
{
    return namedColours::blue.in(dark());
}
QColor Appearance::indigo() const
{
    return namedColours::indigo.in(dark());
}
QColor Appearance::pink() const
{
    return namedColours::pink.in(dark());
}

QColor Appearance::brown() const
{
    return namedColours::brown.in(dark());
}

QColor Appearance::cyan() const
{
    return namedColours::cyan.in(dark());
}

// QVariantMap is implicitly shared, so returning a prebuilt map copies no entries. Both forms are
// built on the first call, whichever is shown then.
QVariantMap Appearance::colours() const
{
    // Every binding that picks a colour by its name reads this: each form's map is made once, and a
    // read hands out a shared copy.
    static const auto made = [](bool dark) {
        QVariantMap colours;
        for (const NamedColour &colour : namedColours::all)
            colours.insert(QString::fromUtf16(colour.name), colour.in(dark));
        return colours;
    };
    static const QVariantMap lightForm = made(false);
    static const QVariantMap darkForm = made(true);
    return dark() ? darkForm : lightForm;
}

// The comparison is exact and case-sensitive: "red" finds its entry, "Red" falls through to gray.
// The form comes from the argument, not from the appearance shown.
QColor Appearance::named(QStringView name, bool dark)
{
    for (const NamedColour &colour : namedColours::all)
        if (name == QStringView(colour.name))
            return colour.in(dark);
    return namedColours::gray.in(dark);
}

// White in both forms, with only the opacity changing: a faint 0.075 over dark and a nearly solid
// 0.72 over light.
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

// The choice is made on the first call and kept, as the CONSTANT property requires; a later change
// of the application font is not followed.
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

// These getters give QML the compile-time radii of CornerRadius, so C++ and QML share one set of
// values.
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

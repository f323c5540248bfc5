// Light or dark, increased contrast and reduced motion, as the desktop says them, and the colours of
// the shared surfaces in each appearance. QML reads it as the singleton `Appearance`, the radii as
// `CornerRadius`.
//
// The desktop's word comes from the settings portal (org.freedesktop.portal.Settings): "color-scheme",
// GNOME's "enable-animations" and "high-contrast". Without a portal, the application palette's window
// lightness decides light or dark, and motion and contrast stay standard. A launch may force the
// scheme (the screenshot tool does).
#pragma once

#include <QColor>
#include <QObject>
#include <QVariantList>
#include <QVariantMap>
#include <qqmlintegration.h>

#include <optional>

class QJSEngine;
class QQmlEngine;

namespace orvane::design {

// A named system colour in the light and in the dark appearance.
struct NamedColour {
    const char16_t *name; // as `Appearance::named` takes it and `Appearance.colours` holds it
    QRgb light;
    QRgb dark;

    QColor in(bool darkAppearance) const { return QColor(darkAppearance ? dark : light); }
};

// The system's named colours: the one place their values are written. The views take them from
// `Appearance`, which picks the form of the appearance shown; C++ that draws for an appearance it
// knows takes them from here.
namespace namedColours {
inline constexpr NamedColour orange { u"orange", 0xFF9500, 0xFF9F0A };
inline constexpr NamedColour red { u"red", 0xFF3B30, 0xFF453A };
inline constexpr NamedColour green { u"green", 0x34C759, 0x30D158 };
inline constexpr NamedColour purple { u"purple", 0xAF52DE, 0xBF5AF2 };
inline constexpr NamedColour teal { u"teal", 0x30B0C7, 0x40C8E0 };
inline constexpr NamedColour gray { u"gray", 0x8E8E93, 0x98989D };
inline constexpr NamedColour yellow { u"yellow", 0xFFCC00, 0xFFD60A };
inline constexpr NamedColour mint { u"mint", 0x00C7BE, 0x63E6E2 };
inline constexpr NamedColour blue { u"blue", 0x007AFF, 0x0A84FF };
inline constexpr NamedColour indigo { u"indigo", 0x5856D6, 0x5E5CE6 };
inline constexpr NamedColour pink { u"pink", 0xFF2D55, 0xFF375F };
inline constexpr NamedColour brown { u"brown", 0xA2845E, 0xAC8E68 };
inline constexpr NamedColour cyan { u"cyan", 0x32ADE6, 0x64D2FF };
inline constexpr NamedColour all[]
    = { orange, red, green, purple, teal, gray, yellow, mint, blue, indigo, pink, brown, cyan };
} // namespace namedColours

// What the settings portal answered; each none when it has no answer.
struct DesktopSettings {
    std::optional<bool> dark;
    std::optional<bool> reduceMotion;
    std::optional<bool> increasedContrast;

    static DesktopSettings fromPortal();
    // "color-scheme" of the portal: 1 prefers dark, 2 prefers light, 0 says nothing.
    static std::optional<bool> darkFromColorScheme(uint value);
};

class Appearance : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool dark READ dark NOTIFY changed)
    Q_PROPERTY(bool increasedContrast READ increasedContrast NOTIFY changed)
    Q_PROPERTY(bool reduceMotion READ reduceMotion NOTIFY changed)
    Q_PROPERTY(QColor window READ window NOTIFY changed)
    Q_PROPERTY(QColor text READ text NOTIFY changed)
    Q_PROPERTY(QColor secondaryText READ secondaryText NOTIFY changed)
    Q_PROPERTY(QColor tertiaryText READ tertiaryText NOTIFY changed)
    Q_PROPERTY(QColor quaternaryFill READ quaternaryFill NOTIFY changed)
    Q_PROPERTY(QColor separator READ separator NOTIFY changed)
    Q_PROPERTY(QColor accent READ accent NOTIFY changed)
    Q_PROPERTY(QColor accentText READ accentText NOTIFY changed)
    Q_PROPERTY(QColor orange READ orange NOTIFY changed)
    // The system's other named colours, each in its light and dark form.
    Q_PROPERTY(QColor red READ red NOTIFY changed)
    Q_PROPERTY(QColor green READ green NOTIFY changed)
    Q_PROPERTY(QColor purple READ purple NOTIFY changed)
    Q_PROPERTY(QColor teal READ teal NOTIFY changed)
    Q_PROPERTY(QColor gray READ gray NOTIFY changed)
    Q_PROPERTY(QColor yellow READ yellow NOTIFY changed)
    Q_PROPERTY(QColor mint READ mint NOTIFY changed)
    Q_PROPERTY(QColor blue READ blue NOTIFY changed)
    Q_PROPERTY(QColor indigo READ indigo NOTIFY changed)
    Q_PROPERTY(QColor pink READ pink NOTIFY changed)
    Q_PROPERTY(QColor brown READ brown NOTIFY changed)
    Q_PROPERTY(QColor cyan READ cyan NOTIFY changed)
    // Every named colour by its name ("red" …): a name outside the table is not in it, so a view that
    // maps words of its own first writes `Appearance.colours[name] ?? fallback`. A property, not a
    // function, so that bindings follow a switch between light and dark.
    Q_PROPERTY(QVariantMap colours READ colours NOTIFY changed)
    Q_PROPERTY(QColor drawnFill READ drawnFill NOTIFY changed)
    Q_PROPERTY(QColor drawnBorder READ drawnBorder NOTIFY changed)
    Q_PROPERTY(QColor drawnShadow READ drawnShadow NOTIFY changed)
    Q_PROPERTY(double drawnShadowRadius READ drawnShadowRadius NOTIFY changed)
    // The backdrop's four row greys, top first. A property, not a function, so that QML bindings
    // follow a switch between light and dark.
    Q_PROPERTY(QVariantList backdropRows READ backdropRows NOTIFY changed)
    Q_PROPERTY(QString fontFamily READ fontFamily CONSTANT)
    // Whether what a window leaves transparent shows what lies behind it. False on an X11 desktop
    // without a compositing manager, where it shows black: the panels there are opaque and square.
    Q_PROPERTY(bool composited READ composited NOTIFY changed)

public:
    static Appearance &shared();
    static Appearance *create(QQmlEngine *, QJSEngine *);

    // Asks the desktop again (at start-up, and when a setting changes).
    void readDesktop();
    void apply(const DesktopSettings &settings, bool paletteIsDark);
    // A scheme chosen by the launch, ahead of the desktop's; none gives the desktop's back.
    void forceDark(std::optional<bool> dark);

    bool dark() const { return m_forcedDark.value_or(m_dark); }
    bool increasedContrast() const { return m_increasedContrast; }
    bool reduceMotion() const { return m_reduceMotion; }

    QColor window() const;
    QColor text() const;
    QColor secondaryText() const;
    QColor tertiaryText() const;
    QColor quaternaryFill() const;
    QColor separator() const;
    QColor accent() const;
    QColor accentText() const;
    QColor orange() const;
    QColor red() const;
    QColor green() const;
    QColor purple() const;
    QColor teal() const;
    QColor gray() const;
    QColor yellow() const;
    QColor mint() const;
    QColor blue() const;
    QColor indigo() const;
    QColor pink() const;
    QColor brown() const;
    QColor cyan() const;
    QVariantMap colours() const;
    // A named system colour by name, for the appearance `dark` says; grey for a name it does not know.
    static QColor named(QStringView name, bool dark);
    QColor drawnFill() const;
    QColor drawnBorder() const;
    QColor drawnShadow() const;
    double drawnShadowRadius() const;
    QString fontFamily() const;

    QVariantList backdropRows() const;

    bool composited() const { return m_composited; }
    // Asks the display again whether a compositing manager runs (before a transparent window is made).
    void readCompositing();
    // For a picture of a desktop without one.
    void setComposited(bool composited);

signals:
    void changed();

private slots:
    void desktopSettingChanged();

private:
    Appearance() = default;

    bool m_dark = false;
    bool m_increasedContrast = false;
    bool m_reduceMotion = false;
    std::optional<bool> m_forcedDark;
    bool m_composited = true;
    std::optional<bool> m_forcedComposited;
};

class CornerRadiusTokens : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(CornerRadius)
    QML_SINGLETON
    Q_PROPERTY(double small READ small CONSTANT)
    Q_PROPERTY(double inset READ inset CONSTANT)
    Q_PROPERTY(double row READ row CONSTANT)
    Q_PROPERTY(double tile READ tile CONSTANT)
    Q_PROPERTY(double surface READ surface CONSTANT)
    Q_PROPERTY(double card READ card CONSTANT)

public:
    using QObject::QObject;
    double small() const;
    double inset() const;
    double row() const;
    double tile() const;
    double surface() const;
    double card() const;
};

} // namespace orvane::design

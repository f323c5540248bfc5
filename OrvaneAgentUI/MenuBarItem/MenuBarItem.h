// The full menu bar item of a system with a working agent, on this desktop's tray: the orb of the agent's
// activity in the tray icon (animated while the agent works out of sight or the computer is kept awake,
// else a still picture that settles for 3 seconds before leaving the working look), and in the icon's
// tooltip what the full item draws beside the orb: the keep-awake glyph's words with their countdown and
// the readouts. Tray icons are square, so the item's length and its readouts image are kept for a host
// that can show them. Main thread only; every task it starts holds it weakly.
#pragma once

#include "OrvaneAgentUI/MenuBarItem/MenuBarDrawn.h"
#include "OrvaneDesign/Orb/OrbClock.h"
#include "OrvaneSpec/Concurrency/CancellationFlag.h"

#include <QIcon>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QRect>

#include <functional>
#include <memory>

namespace orvane {
class Clock;
}

namespace orvane::machineui {
class RunModel;
} // namespace orvane::machineui

namespace orvane::agentui {

class AwakeModel;

// Where the item shows: the desktop's tray icon, or a test's stand-in.
class MenuBarTray {
public:
    virtual ~MenuBarTray() = default;
    // The orb, square, 22 points.
    virtual void setIcon(const QIcon &icon) = 0;
    virtual void setToolTip(const QString &text) = 0;
    // The icon's place on screen, where the tray tells it.
    virtual std::optional<QRect> geometry() const = 0;

    std::function<void()> onClick;
};

class MenuBarItem : public QObject {
    Q_OBJECT

public:
    using TrayMaker = std::function<std::unique_ptr<MenuBarTray>()>;

    // The desktop's tray icon (a QSystemTrayIcon); clicks with the primary button call `onClick`.
    static std::unique_ptr<MenuBarTray> systemTray();

    // `model`, `awake`, `readouts` and `clock` outlive the item; `awake` and `readouts` may be absent.
    MenuBarItem(machineui::RunModel &model, AwakeModel *awake, MenuBarReadouts *readouts,
                std::function<void()> onClick, Clock &clock, TrayMaker makeTray = &MenuBarItem::systemTray,
                QObject *parent = nullptr);
    ~MenuBarItem() override;

    // Puts the icon in the tray and starts following; nothing when already installed.
    void install();
    // Takes the icon out of the tray; following goes on, and a later install shows it again.
    void remove();
    bool isInstalled() const { return m_tray != nullptr; }

    void setPopupDown(bool down);
    void setWindowInSight(bool inSight);
    bool popupDown() const { return m_popupDown; }
    bool windowInSight() const { return m_windowInSight; }
    // The icon's place on screen, for a pop-up under it; none when not installed or not known.
    std::optional<QRect> buttonFrame() const;

    // The full item's length in points at `now`.
    double length(const QDateTime &now) const;
    const std::optional<MenuBarDrawn> &lastDrawn() const { return m_lastDrawn; }
    // The readouts as the full item draws them beside the orb; null without readouts.
    const QImage &readoutsImage() const { return m_readoutsImage; }
    // How many times something drawn changed (the readouts image or the tooltip was made again).
    int drawings() const { return m_drawings; }
    // True while the animated orb shows; otherwise `stillShown` names the still picture.
    bool showsGlyph() const { return m_showsGlyph; }
    std::optional<design::OrbActivity> stillShown() const { return m_stillShown; }
    bool isSettling() const { return m_settling.has_value(); }

    static constexpr std::chrono::seconds settlingTime { 3 };
    static constexpr std::chrono::milliseconds frameInterval { 100 }; // at most 10 frames a second
    static constexpr std::chrono::seconds prewarmDelay { 4 };
    static constexpr std::chrono::milliseconds prewarmStep { 250 };

    // The tooltip: the item's name, then what keeps the computer awake with the countdown, then the
    // readouts' words; one a line.
    static QString toolTipOf(const std::optional<AwakeState> &awake, const QString &readouts,
                             const QDateTime &now, const QLocale &locale);

signals:
    // The pop-up or the window's flag changed.
    void shownChanged();

private:
    void redraw();
    void refreshToolTip();
    void showGlyph();
    void showStill(design::OrbActivity activity);
    void applyStill(design::OrbActivity activity);
    void startFrames();
    void drawFrame();
    bool dark() const;

    static QCoro::Task<> settle(QPointer<MenuBarItem> item, Clock &clock, CancellationFlag cancel,
                                design::OrbActivity activity);
    static QCoro::Task<> animate(QPointer<MenuBarItem> item, Clock &clock, CancellationFlag cancel);
    static QCoro::Task<> tickCountdown(QPointer<MenuBarItem> item, Clock &clock, CancellationFlag cancel);
    static QCoro::Task<> prewarm(Clock &clock, CancellationFlag cancel);

    machineui::RunModel &m_model;
    QPointer<AwakeModel> m_awake;
    QPointer<MenuBarReadouts> m_readouts;
    std::function<void()> m_onClick;
    Clock &m_clock;
    TrayMaker m_makeTray;

    std::unique_ptr<MenuBarTray> m_tray;
    bool m_following = false;
    std::optional<MenuBarDrawn> m_lastDrawn;
    QImage m_readoutsImage;
    QString m_readoutsWords;
    QString m_toolTip;
    int m_drawings = 0;
    bool m_popupDown = false;
    bool m_windowInSight = false;
    bool m_showsGlyph = false;
    std::optional<design::OrbActivity> m_stillShown;
    std::optional<CancellationFlag> m_settling;
    std::optional<CancellationFlag> m_frames;
    std::optional<CancellationFlag> m_ticking;
    CancellationFlag m_prewarming;
    design::OrbClock m_orbClock;
};

} // namespace orvane::agentui

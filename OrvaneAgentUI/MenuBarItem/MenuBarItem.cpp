/*
 * Drives a tray icon from the run model's activity, the keep-awake state and the readouts. Changes
 * take two paths: redraw() remakes the readouts image and tooltip when the drawn value differs,
 * and showGlyph() chooses between the animated orb and a still one. Settling, animation and the
 * countdown run as detached coroutines, each with its own cancellation flag, and the old one is
 * cancelled before a new one starts. Nothing is followed or shown until install() has obtained a
 * tray.
 */
#include "OrvaneAgentUI/MenuBarItem/MenuBarItem.h"

#include "OrvaneAgentUI/MenuBarItem/AwakeModel.h"
#include "OrvaneAgentUI/MenuBarItem/ReadoutsImage.h"
#include "OrvaneDesign/Chrome/Appearance.h"
#include "OrvaneDesign/Format/OrvaneFormat.h"
#include "OrvaneDesign/Orb/OrbPainter.h"
#include "OrvaneDesign/Orb/StillOrb.h"
#include "OrvaneMachineUI/Runs/RunModel.h"
#include "OrvaneSpec/Concurrency/Clock.h"

#include <QPainter>
#include <QPixmap>
#include <QSystemTrayIcon>

namespace orvane::agentui {

using design::OrbActivity;

namespace {

class SystemMenuBarTray final : public MenuBarTray {
public:
    SystemMenuBarTray()
    {
        // The icon is also the connection's context, so the handler cannot run after the icon is
        // gone. Reasons other than Trigger, such as a double click or the context menu, are
        // ignored.
        QObject::connect(&m_icon, &QSystemTrayIcon::activated, &m_icon,
                         [this](QSystemTrayIcon::ActivationReason reason) {
                             if (reason == QSystemTrayIcon::Trigger && onClick)
                                 onClick();
                         });
        m_icon.show();
    }

    void setIcon(const QIcon &icon) override { m_icon.setIcon(icon); }
    void setToolTip(const QString &text) override { m_icon.setToolTip(text); }
    std::optional<QRect> geometry() const override
    {
        const QRect place = m_icon.geometry();
        // An empty or invalid rectangle becomes no value, so a caller placing a pop-up never gets
        // a place without an area.
        return place.isValid() && !place.isEmpty() ? std::optional(place) : std::nullopt;
    }

private:
    QSystemTrayIcon m_icon;
};

// The orb of one animated frame on the tray's square.
QIcon menuBarFrameIcon(const design::OrbFrame &frame, const design::OrbMetrics &metrics, bool dark)
{
    const int side = design::StillOrb::height;
    QImage image(side * design::StillOrb::scale, side * design::StillOrb::scale,
                 QImage::Format_ARGB32_Premultiplied);
    // Set before the painter opens, so that painting is measured in points of `side` while the
    // image holds `scale` times as many pixels each way.
    image.setDevicePixelRatio(design::StillOrb::scale);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate((side - metrics.canvas) / 2, (side - metrics.canvas) / 2);
    design::OrbPainter::paint(painter, metrics.canvas, frame, design::OrbPalette::standard(), metrics, dark);
    painter.end();
    return QIcon(QPixmap::fromImage(image));
}

void menuBarCancel(std::optional<CancellationFlag> &flag)
{
    // The optional is emptied before cancel() runs, so code reached from within the cancelling
    // already finds no flag.
    if (flag)
        std::exchange(flag, std::nullopt)->cancel();
}

} // namespace

std::unique_ptr<MenuBarTray> MenuBarItem::systemTray()
{
    return std::make_unique<SystemMenuBarTray>();
}

MenuBarItem::MenuBarItem(machineui::RunModel &model, AwakeModel *awake, MenuBarReadouts *readouts,
                         std::function<void()> onClick, Clock &clock, TrayMaker makeTray, QObject *parent)
    : QObject(parent)
    , m_model(model)
    , m_awake(awake)
    , m_readouts(readouts)
    , m_onClick(std::move(onClick))
    , m_clock(clock)
    , m_makeTray(std::move(makeTray))
{
}

MenuBarItem::~MenuBarItem()
{
    // The coroutines are detached and would otherwise sleep on. Prewarming holds no pointer to the
    // item, so its flag is the item's one way to stop it.
    menuBarCancel(m_settling);
    menuBarCancel(m_frames);
    menuBarCancel(m_ticking);
    m_prewarming.cancel();
}

void MenuBarItem::install()
{
    if (m_tray)
        return;
    m_tray = m_makeTray();
    // A maker may return no tray. The item then stays uninstalled with nothing connected, and a
    // later install() tries again.
    if (!m_tray)
        return;
    const QPointer<MenuBarItem> self(this);
    m_tray->onClick = [self] {
        if (self && self->m_onClick)
            self->m_onClick();
    };
    // The new tray has no picture yet. With the old record kept, showStill() could take the
    // picture as already shown and leave the icon blank.
    m_showsGlyph = false;
    m_stillShown.reset();
    // The connections outlive remove(), so they are made once; making them again on a second
    // install would run each handler twice per signal.
    if (!m_following) {
        m_following = true;
        if (m_awake) {
            m_awake->follow();
            connect(m_awake, &AwakeModel::stateChanged, this, [this] {
                redraw();
                showGlyph();
            });
        }
        if (m_readouts) {
            m_readouts->follow();
            connect(m_readouts, &MenuBarReadouts::choiceChanged, this, &MenuBarItem::redraw);
            connect(m_readouts, &MenuBarReadouts::readingTaken, this, &MenuBarItem::redraw);
        }
        connect(&m_model, &machineui::RunModel::activityChanged, this, &MenuBarItem::showGlyph);
        [[maybe_unused]] QCoro::Task<> warming = prewarm(m_clock, m_prewarming);
    }
    // A new icon shows what was drawn before too.
    m_lastDrawn.reset();
    redraw();
    showGlyph();
}

// The connections and the countdown's ticks stay alive, so the tooltip text is still kept current
// without a tray, while showGlyph() returns at once until the next install.
void MenuBarItem::remove()
{
    menuBarCancel(m_settling);
    menuBarCancel(m_frames);
    m_tray.reset();
    m_showsGlyph = false;
    m_stillShown.reset();
}

void MenuBarItem::setPopupDown(bool down)
{
    if (m_popupDown == down)
        return;
    m_popupDown = down;
    // Sent after the flag is set but before the icon is updated, so a directly connected listener
    // reads the new flag with the old picture still in place.
    emit shownChanged();
    showGlyph();
}

void MenuBarItem::setWindowInSight(bool inSight)
{
    if (m_windowInSight == inSight)
        return;
    m_windowInSight = inSight;
    emit shownChanged();
    showGlyph();
}

std::optional<QRect> MenuBarItem::buttonFrame() const
{
    return m_tray ? m_tray->geometry() : std::nullopt;
}

// The countdown's width is part of the length, so the result can change with `now` while the state
// stays the same.
double MenuBarItem::length(const QDateTime &now) const
{
    return MenuBarDrawn::itemWidth(m_readouts, m_awake ? m_awake->state() : std::nullopt, now);
}

bool MenuBarItem::dark() const
{
    return design::Appearance::shared().dark();
}

QString MenuBarItem::toolTipOf(const std::optional<AwakeState> &awake, const QString &readouts,
                               const QDateTime &now, const QLocale &locale)
{
    QStringList lines { QStringLiteral("Orvane") };
    if (awake)
        lines.append(design::OrvaneFormat::joined(
            { AwakeGlyph::accessibilityLabel(*awake, locale), awake->remainingText(now) }));
    if (!readouts.isEmpty())
        lines.append(readouts);
    return lines.join(u'\n');
}

void MenuBarItem::redraw()
{
    const std::optional<AwakeState> awake = m_awake ? m_awake->state() : std::nullopt;
    MenuBarDrawn drawn = MenuBarDrawn::of(m_readouts, awake);
    // A new reading often draws the same: graph points 0.421 and 0.423 are both step 11. An equal
    // value leaves the image, the tooltip and the running countdown alone.
    if (m_lastDrawn == drawn)
        return;
    m_lastDrawn = std::move(drawn);
    ++m_drawings;
    const QDateTime now = m_clock.wallNow();
    m_readoutsImage = QImage();
    m_readoutsWords.clear();
    if (m_readouts) {
        const QColor foreground = dark() ? QColor(Qt::white) : QColor(Qt::black);
        if (const std::optional<ReadoutsImage::Drawn> image
            = ReadoutsImage::image(*m_readouts, MenuBarDrawn::readoutsOffset(awake, now), foreground)) {
            m_readoutsImage = image->image;
            m_readoutsWords = image->description;
        }
    }
    refreshToolTip();
    // The countdown moves on the glyph's 30-second ticks while there is an end to count down to.
    menuBarCancel(m_ticking);
    if (awake && awake->until) {
        // A fresh flag is needed, since the cancelled one still belongs to the loop before. A
        // state without an end starts no loop.
        m_ticking = CancellationFlag();
        [[maybe_unused]] QCoro::Task<> ticking = tickCountdown(QPointer(this), m_clock, *m_ticking);
    }
}

// Uses the readouts' words kept from the last redraw, so a countdown tick renews the text without
// making the image again.
void MenuBarItem::refreshToolTip()
{
    const std::optional<AwakeState> awake = m_awake ? m_awake->state() : std::nullopt;
    m_toolTip = toolTipOf(awake, m_readoutsWords, m_clock.wallNow(), QLocale());
    if (m_tray)
        m_tray->setToolTip(m_toolTip);
}

void MenuBarItem::showGlyph()
{
    if (!m_tray)
        return;
    const OrbActivity activity = m_model.activity();
    const bool seen = m_popupDown || m_windowInSight;
    const bool awake = m_awake && m_awake->isAwake();
    // Being kept awake takes this branch even when the agent is idle or in sight; startFrames()
    // then sets one picture instead of animating.
    if ((!seen && activity != OrbActivity::idle) || awake) {
        menuBarCancel(m_settling);
        // Forgetting the still picture makes the next one apply at once, because settling needs a
        // recorded working look to leave.
        m_stillShown.reset();
        m_showsGlyph = true;
        // The flags or the activity may have changed what the animated orb does.
        menuBarCancel(m_frames);
        startFrames();
        return;
    }
    menuBarCancel(m_frames);
    m_showsGlyph = false;
    const bool busy = activity == OrbActivity::thinking || activity == OrbActivity::working
        || activity == OrbActivity::waiting;
    // In sight, thinking and waiting share the working picture, so moving between them changes
    // nothing. Out of sight, the activity here can only be idle.
    showStill(seen && busy ? OrbActivity::working : activity);
}

void MenuBarItem::showStill(OrbActivity activity)
{
    // During settling the recorded picture is still the working one, so work that resumes within
    // the 3 seconds cancels the change and the icon never flickers.
    if (m_stillShown == activity) {
        menuBarCancel(m_settling);
        return;
    }
    menuBarCancel(m_settling);
    // Only leaving the working look in sight is delayed. A further call during the wait starts it
    // anew: idle at 0 s and a flag change at 2 s bring the new picture at 5 s.
    const bool settles = activity != OrbActivity::working && m_stillShown == OrbActivity::working
        && (m_popupDown || m_windowInSight);
    if (!settles) {
        applyStill(activity);
        return;
    }
    m_settling = CancellationFlag();
    [[maybe_unused]] QCoro::Task<> settling = settle(QPointer(this), m_clock, *m_settling, activity);
}

void MenuBarItem::applyStill(OrbActivity activity)
{
    m_stillShown = activity;
    if (m_tray)
        m_tray->setIcon(design::StillOrb::trayIcon(activity, dark()));
}

void MenuBarItem::startFrames()
{
    const OrbActivity activity = m_model.activity();
    const bool paused = activity == OrbActivity::idle || m_popupDown || m_windowInSight;
    if (paused) {
        // A paused orb does not move: its picture once.
        if (m_tray)
            m_tray->setIcon(design::StillOrb::trayIcon(activity, dark()));
        return;
    }
    // showGlyph() has cancelled the previous loop by now; replacing a live flag here would leave
    // two loops drawing.
    m_frames = CancellationFlag();
    [[maybe_unused]] QCoro::Task<> animating = animate(QPointer(this), m_clock, *m_frames);
}

void MenuBarItem::drawFrame()
{
    if (!m_tray)
        return;
    design::OrbOptions options;
    options.holdsActivityLook = true;
    options.drawnIntoPicture = true;
    const design::OrbMetrics metrics = design::OrbMetrics::make(options, design::StillOrb::orbSize);
    // Time comes from the monotonic clock, not from a frame count, so a late frame keeps the pace
    // and a change of the wall clock causes no jump.
    const double seconds = std::chrono::duration<double>(m_clock.monotonicNow().time_since_epoch()).count();
    const design::OrbFrame frame = m_orbClock.frame(
        seconds, m_model.activity(), metrics, design::OrbClock::Mode(design::OrbClock::Simple::running));
    m_tray->setIcon(menuBarFrameIcon(frame, metrics, dark()));
}

QCoro::Task<> MenuBarItem::settle(QPointer<MenuBarItem> item, Clock &clock, CancellationFlag cancel,
                                  OrbActivity activity)
{
    const bool waited = co_await clock.sleep(settlingTime, cancel);
    // The item may have been destroyed or the change called off during the wait, so both are
    // tested before the item is touched.
    if (!waited || cancel.isCancelled() || !item)
        co_return;
    // Cleared before the picture is applied, so isSettling() ends with the wait that has just
    // finished.
    item->m_settling.reset();
    item->applyStill(activity);
}

// Each wait is kept in a variable before it is tested: the compiler mishandles the waited task's
// temporary when the wait stands inside a condition.
QCoro::Task<> MenuBarItem::animate(QPointer<MenuBarItem> item, Clock &clock, CancellationFlag cancel)
{
    // Tested before each frame, as the item can go away or cancel the loop while it sleeps.
    while (item && !cancel.isCancelled()) {
        item->drawFrame();
        const bool waited = co_await clock.sleep(frameInterval, cancel);
        if (!waited)
            co_return;
    }
}

QCoro::Task<> MenuBarItem::tickCountdown(QPointer<MenuBarItem> item, Clock &clock, CancellationFlag cancel)
{
    while (true) {
        // Waits first, because redraw() has just made the tooltip. The loop does not watch for the
        // end time; it runs until a differing drawn value or the destructor cancels it.
        const bool waited = co_await clock.sleep(AwakeModel::tick, cancel);
        if (!waited || cancel.isCancelled() || !item)
            co_return;
        item->refreshToolTip();
    }
}

QCoro::Task<> MenuBarItem::prewarm(Clock &clock, CancellationFlag cancel)
{
    // A wait that ends early because the item or the clock went away ends the warming: nothing is
    // left to draw for.
    const bool started = co_await clock.sleep(prewarmDelay, cancel);
    if (!started)
        co_return;
    for (const OrbActivity activity : design::OrbActivities::allCases) {
        for (const bool dark : { true, false }) {
            design::StillOrb::image(activity, dark);
            // The pause after each picture spreads the drawing out instead of holding the main
            // thread in one stretch: two shades of four activities would take 8 steps, or 2
            // seconds.
            const bool waited = co_await clock.sleep(prewarmStep, cancel);
            if (!waited)
                co_return;
        }
    }
}

} // namespace orvane::agentui

/*
 * Turns input changes and timer ticks into frames that QML reads as vectors. A setter that sees a
 * new value stores it and ends in inputsMoved, which announces the change, starts or stops the
 * frame timer and computes a frame at once; setHost only announces. Timer ticks go straight to
 * step, which asks the clock for a frame in the current mode and packs it into two float arrays.
 * The vector getters slice those arrays, so they show the last computed frame.
 */
#include "OrvaneDesign/Orb/OrbDriver.h"

#include <QCursor>
#include <QFile>
#include <QQmlEngine>
#include <QQuickWindow>

#include <cmath>

namespace orvane::design {

namespace {

const QString glassResource = QStringLiteral(":/OrvaneDesign/shaders/orvaneOrbGlass.frag.qsb");
const QString stageResource = QStringLiteral(":/OrvaneDesign/shaders/orvaneOrbStage.frag.qsb");
constexpr int settleMilliseconds = 2400;

} // namespace

OrbShaderSupport::OrbShaderSupport()
    : m_hasFunction(QFile::exists(glassResource) && QFile::exists(stageResource))
{
}

OrbShaderSupport &OrbShaderSupport::shared()
{
    // Never deleted, so the object outlives the QML engines and static destruction at exit.
    static OrbShaderSupport *support = new OrbShaderSupport;
    return *support;
}

OrbShaderSupport *OrbShaderSupport::create(QQmlEngine *, QJSEngine *)
{
    OrbShaderSupport *support = &shared();
    // Without this an engine could delete the object it got from here while shared() still hands
    // it out.
    QQmlEngine::setObjectOwnership(support, QQmlEngine::CppOwnership);
    return support;
}

QUrl OrbShaderSupport::glass() const
{
    return QUrl(QStringLiteral("qrc") + glassResource);
}
QUrl OrbShaderSupport::stage() const
{
    return QUrl(QStringLiteral("qrc") + stageResource);
}

void OrbShaderSupport::markFailed()
{
    if (m_failed)
        return;
    m_failed = true;
    emit failedChanged();
}

OrbDriver::OrbDriver(QObject *parent)
    : QObject(parent)
{
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, [this] { step(double(m_elapsed.nsecsElapsed()) / 1e9); });
    m_settle.setSingleShot(true);
    connect(&m_settle, &QTimer::timeout, this, [this] {
        // Once the activity counts as settled, isPausedNow is true, so inputsMoved stops the frame
        // timer and computes one last frame.
        m_settled = m_activity;
        inputsMoved();
    });
    m_elapsed.start();
    // Goes from screen to window to item coordinates, then measures from the item's centre: in an
    // 88 by 88 host, local (60, 30) becomes (16, -14). A destroyed host reads as null through the
    // QPointer.
    m_clock.readPointer = [this]() -> std::optional<QPointF> {
        QQuickItem *host = m_host;
        QQuickWindow *window = host ? host->window() : nullptr;
        if (!window || !window->isActive())
            return std::nullopt;
        const QPoint inWindow = window->mapFromGlobal(QCursor::pos());
        if (!QRect(QPoint(), window->size()).contains(inWindow))
            return std::nullopt;
        const QPointF local = host->mapFromScene(QPointF(inWindow));
        return local - QPointF(host->width() / 2.0, host->height() / 2.0);
    };
    // Gives the getters a first frame. m_settled starts equal to m_activity, so a new orb is
    // already settled and needs no timer.
    step(0.0);
}

void OrbDriver::setActivity(const QString &raw)
{
    if (const auto activity = OrbActivities::fromRawValue(raw))
        setActivityValue(*activity);
}

void OrbDriver::setActivityValue(OrbActivity activity)
{
    if (activity == m_activity)
        return;
    m_activity = activity;
    activityMoved();
}

void OrbDriver::activityMoved()
{
    // Ends the previous activity's countdown. Going from working to done starts a new one; going
    // from settled idle to done and back before it ends finds m_settled still idle, so the orb is
    // settled again at once.
    m_settle.stop();
    if (!OrbActivities::isSettled(m_activity))
        m_settled.reset();
    else if (m_settled != m_activity)
        m_settle.start(settleMilliseconds);
    inputsMoved();
}

// The return leaves the setter itself, so writing an equal value emits nothing and computes no
// frame.
#define ORVANE_ORB_SETTER(name, member)                                                                      \
    if (member == name)                                                                                      \
        return;                                                                                              \
    member = name;                                                                                           \
    inputsMoved();

void OrbDriver::setSize(double size)
{
    ORVANE_ORB_SETTER(size, m_size)
}
void OrbDriver::setDark(bool dark)
{
    ORVANE_ORB_SETTER(dark, m_dark)
}
void OrbDriver::setReduceMotion(bool reduce)
{
    ORVANE_ORB_SETTER(reduce, m_reduceMotion)
}
void OrbDriver::setPaused(bool paused)
{
    ORVANE_ORB_SETTER(paused, m_options.isPaused)
}
void OrbDriver::setHoldsActivityLook(bool holds)
{
    ORVANE_ORB_SETTER(holds, m_options.holdsActivityLook)
}
void OrbDriver::setDrawsWhenHidden(bool draws)
{
    ORVANE_ORB_SETTER(draws, m_options.drawsWhenHidden)
}
void OrbDriver::setPageShown(bool shown)
{
    ORVANE_ORB_SETTER(shown, m_pageShown)
}
void OrbDriver::setOnScreen(bool onScreen)
{
    ORVANE_ORB_SETTER(onScreen, m_onScreen)
}
void OrbDriver::setScale(double scale)
{
    ORVANE_ORB_SETTER(scale, m_scale)
}
void OrbDriver::setOptions(const OrbOptions &options)
{
    ORVANE_ORB_SETTER(options, m_options)
}

#undef ORVANE_ORB_SETTER

void OrbDriver::setHost(QQuickItem *host)
{
    if (m_host == host)
        return;
    m_host = host;
    // No frame is computed: only the pointer reader uses the host, and it looks it up on each
    // call.
    emit inputsChanged();
}

void OrbDriver::setPalette(const OrbPalette &palette)
{
    if (m_palette == palette)
        return;
    m_palette = palette;
    inputsMoved();
}

bool OrbDriver::isPausedNow() const
{
    const bool external = m_options.stillPhase || m_options.clockTime;
    const bool hasSettled = OrbActivities::isSettled(m_activity) && m_settled == m_activity;
    if (external || hasSettled || m_reduceMotion || m_options.isPaused || !m_pageShown)
        return true;
    // drawsWhenHidden excuses a hidden window only; a hidden page has already paused the orb
    // above.
    if (m_onScreen)
        return false;
    return !m_options.drawsWhenHidden;
}

OrbClock::Mode OrbDriver::modeNow() const
{
    if (m_options.stillPhase)
        return OrbClock::Pinned { *m_options.stillPhase, m_options.stillBeat, m_options.stillPointer };
    // Must come before the pause check: a given clock time makes isPausedNow true, which stops the
    // timer, yet its frames still need the running mode.
    if (m_options.clockTime)
        return OrbClock::Simple::running;
    if (m_reduceMotion)
        return OrbClock::Simple::reduced;
    if (OrbActivities::isSettled(m_activity) && m_settled == m_activity)
        return OrbClock::Simple::settled;
    if (isPausedNow())
        return m_options.holdsActivityLook ? OrbClock::Simple::still : OrbClock::Simple::held;
    return OrbClock::Simple::running;
}

void OrbDriver::inputsMoved()
{
    emit inputsChanged();
    // The running property is notified by frameChanged, so the timer must change state before step
    // emits that signal.
    schedule();
    step(m_options.clockTime ? *m_options.clockTime : double(m_elapsed.nsecsElapsed()) / 1e9);
}

void OrbDriver::schedule()
{
    if (isPausedNow()) {
        m_timer.stop();
        return;
    }
    const OrbMetrics metrics = this->metrics();
    const double radius = m_options.shownSize ? *m_options.shownSize * 0.5 * 0.82 : metrics.radius;
    const int interval = int(std::lround(OrbClock::frameInterval(m_activity, radius) * 1000.0));
    // Starting an active timer restarts its wait, so an unchanged interval is left alone;
    // otherwise a stream of input changes would keep putting off the tick.
    if (!m_timer.isActive() || m_timer.interval() != interval)
        m_timer.start(interval);
}

void OrbDriver::step(double seconds)
{
    const OrbMetrics metrics = this->metrics();
    m_frame = m_clock.frame(seconds, m_activity, metrics, modeNow());
    m_blobs = blobBlock(m_frame, m_palette, m_dark);
    m_frameBlock = frameBlock(m_frame, metrics, m_dark, m_scale);
    emit frameChanged();
}

QVector4D OrbDriver::blobVector(int blob, int first) const
{
    // Each blob takes seven floats, read as four from 0 and three from 4: blob 2 with first 4
    // gives 18 to 20. Five blobs fill 0 to 34, and the base and halo values follow at 35 to 40.
    const size_t at = size_t(blob * 7 + first);
    if (first == 0)
        return { m_blobs[at], m_blobs[at + 1], m_blobs[at + 2], m_blobs[at + 3] };
    return { m_blobs[at], m_blobs[at + 1], m_blobs[at + 2], 0.0f };
}

QVector4D OrbDriver::baseHalo0() const
{
    return { m_blobs[35], m_blobs[36], m_blobs[37], 0.0f };
}
QVector4D OrbDriver::baseHalo1() const
{
    return { m_blobs[38], m_blobs[39], m_blobs[40], 0.0f };
}

QVector4D OrbDriver::frameVector(int first) const
{
    // frame3 asks for indexes 12 to 15, one past the end of the 15-float block, and gets 0 there.
    const auto at = [this](int index) { return index < 15 ? m_frameBlock[size_t(index)] : 0.0f; };
    return { at(first), at(first + 1), at(first + 2), at(first + 3) };
}

} // namespace orvane::design

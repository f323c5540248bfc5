/*
 * Turns the spring and curve constants into the durations, delays and easings that animations run
 * on. Static functions do the arithmetic in seconds and unit progress; one process-wide object
 * wraps them for QML, in whole milliseconds. That object builds its springs once and finds them by
 * object name, so a lookup computes nothing. Its reduced-motion flag swaps springs in `choose` and
 * the glide's duration, while lookups by name take the choice as an argument. Stepped curves share
 * a fixed table of slots that are never given back.
 */
#include "OrvaneDesign/Motion/Motion.h"

#include "OrvaneDesign/Motion/ContentTransition.h"
#include "OrvaneDesign/Motion/EasingSlots.h"

#include <QQmlEngine>
#include <QVariantMap>

#include <algorithm>
#include <cmath>

namespace orvane::design {

namespace {

// One coordinate of a cubic Bézier whose ends are 0 and 1; the term for the start point is zero
// and so left out. `glideCurve` calls it once with the x values and once with the y values.
double bezier(double t, double p1, double p2)
{
    const double u = 1.0 - t;
    return 3.0 * u * u * t * p1 + 3.0 * u * t * t * p2 + t * t * t;
}

// A curve held at steps: `steps` of them in a run (its duration over a step's, not a whole number).
struct SteppedCurve {
    QEasingCurve curve;
    double steps = 1;

    // Both members count: the same curve over another duration has other steps and takes a slot of
    // its own.
    bool operator==(const SteppedCurve &) const = default;
};

qreal steppedCurve(const SteppedCurve &held, qreal progress)
{
    // The end is answered before rounding: with 7.5 steps, say, the last grid point below the end
    // is 7 / 7.5, and the motion would stop short.
    if (progress >= 1.0)
        return 1.0;
    // With 12 steps, progress 0.05 gives 0.6, rounds to 1 and reads the curve at 1/12. With 7.8
    // steps, progress 0.97 rounds to 8 and 8 / 7.8 passes the end, hence the clamp.
    return held.curve.valueForProgress(std::min(1.0, std::round(progress * held.steps) / held.steps));
}

using SteppedSlots = EasingSlots<SteppedCurve, &steppedCurve>;

// The cubic Bézier from (0, 0) to (1, 1) through two control points.
QEasingCurve cubicCurve(QPointF control1, QPointF control2)
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(control1, control2, QPointF(1.0, 1.0));
    return curve;
}

} // namespace

QEasingCurve Motion::readingSteps(const QEasingCurve &curve, int durationMs)
{
    // 400 ms gives 12 steps, 250 ms gives 7.5; the fraction is kept so that steps stay 1/30 s
    // apart. A negative duration counts as 0.
    const double steps = double(std::max(durationMs, 0)) * readingStepsPerSecond / 1000.0;
    // An animation this short is drawn once or not at all anyway.
    if (steps <= 1.0)
        return curve;
    const auto function = SteppedSlots::functionFor(SteppedCurve { curve, steps });
    // Null means that all 16 slots hold other curves; the motion then runs unstepped.
    if (!function)
        return curve;
    QEasingCurve stepped;
    stepped.setCustomType(function);
    return stepped;
}

Spring Motion::choose(const Spring &spring, bool reduceMotion)
{
    return reduceMotion ? reduced : spring;
}

double Motion::delay(int index)
{
    return double(std::clamp(index, 0, 8)) * stagger;
}

double Motion::glideCurve(double x)
{
    if (x <= 0.0)
        return 0.0;
    if (x >= 1.0)
        return 1.0;
    // Solve x(t) = x by bisection (x(t) grows with t for these control points), then read y(t).
    double low = 0.0;
    double high = 1.0;
    // Each pass halves the interval, so 40 leave it narrower than 1e-11. The first midpoint, t =
    // 0.5, has x = 0.425, so progress 0.425 yields y of about 0.519.
    for (int i = 0; i < 40; ++i) {
        const double mid = (low + high) / 2.0;
        if (bezier(mid, glideControl1.x(), glideControl2.x()) < x)
            low = mid;
        else
            high = mid;
    }
    return bezier((low + high) / 2.0, glideControl1.y(), glideControl2.y());
}

std::optional<double> GlideStep::advance(double time, double duration)
{
    double step = time - previousTime;
    // A clock that stands still or runs back adds nothing, so the glide doesn't reverse.
    if (step <= 0.0)
        step = 0.0;
    else if (step > 1.0 / 60.0)
        step = 1.0 / 60.0;
    double next = elapsed + step;
    // After a stall the glide jumps to 0.1 s behind the clock: with 0.1 s elapsed and time 0.5,
    // the capped step would reach only 0.117, so it continues from 0.4.
    if (next <= time - 0.1)
        next = time - 0.1;
    next = std::min(next, duration);
    previousTime = time;
    elapsed = next;
    // A zero duration counts as finished and avoids the division.
    const double progress = duration > 0.0 ? next / duration : 1.0;
    if (progress >= 1.0)
        return std::nullopt;
    return Motion::glideCurve(progress);
}

MotionSpring::MotionSpring(Spring spring, QObject *parent)
    : QObject(parent)
    , m_spring(spring)
    , m_duration(int(std::lround(spring.settleSeconds() * 1000.0)))
    , m_easing(spring.easing())
{
}

MotionTokens::MotionTokens(QObject *parent)
    : QObject(parent)
    , m_layout(new MotionSpring(Motion::layout, this))
    , m_state(new MotionSpring(Motion::state, this))
    , m_arrival(new MotionSpring(Motion::arrival, this))
    , m_page(new MotionSpring(Motion::page, this))
    , m_reduced(new MotionSpring(Motion::reduced, this))
    , m_givesWay(new MotionSpring(Motion::givesWay, this))
    , m_disclosure(new MotionSpring(Motion::disclosure, this))
    , m_attachments(new MotionSpring(Motion::attachments, this))
{
    // `named` matches these strings, so they must agree with the names QML passes; a misspelt one
    // would silently yield `layout`.
    m_layout->setObjectName(QStringLiteral("layout"));
    m_state->setObjectName(QStringLiteral("state"));
    m_arrival->setObjectName(QStringLiteral("arrival"));
    m_page->setObjectName(QStringLiteral("page"));
    m_reduced->setObjectName(QStringLiteral("reduced"));
    m_givesWay->setObjectName(QStringLiteral("givesWay"));
    m_disclosure->setObjectName(QStringLiteral("disclosure"));
    m_attachments->setObjectName(QStringLiteral("attachments"));
}

MotionTokens &MotionTokens::shared()
{
    // Allocated once and never deleted, so it outlives every engine that uses it.
    static MotionTokens *tokens = new MotionTokens(nullptr);
    return *tokens;
}

MotionTokens *MotionTokens::create(QQmlEngine *, QJSEngine *)
{
    MotionTokens *tokens = &shared();
    // Without this an engine could delete the object that C++ and other engines still hold.
    QQmlEngine::setObjectOwnership(tokens, QQmlEngine::CppOwnership);
    return tokens;
}

void MotionTokens::setReduceMotion(bool reduce)
{
    if (m_reduceMotion == reduce)
        return;
    m_reduceMotion = reduce;
    // Also announces the new `glideDuration`, which shares this signal.
    emit reduceMotionChanged();
}

int MotionTokens::glideDuration() const
{
    return int(std::lround((m_reduceMotion ? Motion::reducedDuration : Motion::glideDuration) * 1000));
}

QEasingCurve MotionTokens::glideEasing() const
{
    return cubicCurve(Motion::glideControl1, Motion::glideControl2);
}

QEasingCurve MotionTokens::barGlideEasing() const
{
    return Motion::readingSteps(cubicCurve(Motion::barGlideControl1, Motion::barGlideControl2),
                                Motion::barGlideMs);
}

QObject *MotionTokens::choose(QObject *spring) const
{
    auto *chosen = qobject_cast<MotionSpring *>(spring);
    // Null, or an object that isn't a `MotionSpring`, also yields `reduced`.
    return m_reduceMotion || !chosen ? m_reduced : chosen;
}

MotionSpring *MotionTokens::named(const QString &name) const
{
    for (MotionSpring *spring :
         { m_layout, m_state, m_arrival, m_page, m_reduced, m_givesWay, m_disclosure, m_attachments }) {
        if (spring->objectName() == name)
            return spring;
    }
    // An unknown name falls back to `layout`, so callers never get null.
    return m_layout;
}

int MotionTokens::durationOf(const QString &name, bool reduce) const
{
    return (reduce ? m_reduced : named(name))->duration();
}

QEasingCurve MotionTokens::easingOf(const QString &name, bool reduce) const
{
    return (reduce ? m_reduced : named(name))->easing();
}

int MotionTokens::delay(int index) const
{
    // Index 3 gives 135 ms; from index 8 on it stays at 360 ms.
    return int(std::lround(Motion::delay(index) * 1000.0));
}

QEasingCurve MotionTokens::readingSteps(const QVariant &curve, int duration) const
{
    // Tested before the number, since a whole easing curve carries control points that a kind
    // alone would lose.
    if (curve.metaType() == QMetaType::fromType<QEasingCurve>())
        return Motion::readingSteps(curve.value<QEasingCurve>(), duration);
    bool named = false;
    const int type = curve.toInt(&named);
    // One of the kinds a curve is made from alone; the others need their points.
    if (!named || type < QEasingCurve::Linear || type > QEasingCurve::OutInBounce)
        return Motion::readingSteps(QEasingCurve(QEasingCurve::Linear), duration);
    return Motion::readingSteps(QEasingCurve(QEasingCurve::Type(type)), duration);
}

QString MotionTokens::leadingFigure(const QString &text) const
{
    return ContentTransition::leadingFigure(text);
}

QVariantList MotionTokens::rolledPlaces(const QString &before, const QString &after, bool reduce) const
{
    QVariantList places;
    for (const RolledPlace &place : ContentTransition::rolledPlaces(before, after, reduce))
        places.append(QVariantMap { { QStringLiteral("leaving"), place.leaving },
                                    { QStringLiteral("showing"), place.showing },
                                    { QStringLiteral("direction"), place.direction } });
    return places;
}

} // namespace orvane::design

// The shared timing of every animation: the springs, the glide of a gliding room, the list stagger, and
// the swap to a quick spring without overshoot (or a plain fade) when the desktop asks for reduced
// motion. `Motion` is the namespace C++ reads; `MotionTokens` hands the same values to QML as the
// singleton `Motion`.
#pragma once

#include "OrvaneDesign/Motion/Spring.h"

#include <QEasingCurve>
#include <QObject>
#include <QPointF>
#include <QVariantList>
#include <qqmlintegration.h>

#include <optional>

class QJSEngine;
class QQmlEngine;

namespace orvane::design {

enum class Arrival { fromAbove, fromBelow, inPlace, fade, risesAway, givesWay };

struct Motion {
    Motion() = delete;

    static constexpr Spring layout { 0.45, 1.0 };
    static constexpr Spring state { 0.3, 0.85 };
    static constexpr Spring arrival { 0.5, 0.7 };
    static constexpr Spring page { 0.3, 1.0 };
    static constexpr Spring reduced { 0.2, 1.0 };
    static constexpr Spring givesWay { 0.2, 1.0 };
    // A disclosure opening or closing: its chevron's half turn.
    static constexpr Spring disclosure { 0.25, 1.0 };
    // Files attached to a request or taken away from it.
    static constexpr Spring attachments { 0.5, 0.85 };
    static constexpr double glideDuration = 0.75;
    static constexpr double reducedDuration = 0.2;
    static constexpr double givesWaySeconds = 0.2;
    static constexpr double givesWayBlur = 8.0;
    static constexpr double stagger = 0.045;
    // The glide's unit curve: a cubic Bézier from (0, 0) to (1, 1) through these control points.
    static constexpr QPointF glideControl1 { 0.1, 0.05 };
    static constexpr QPointF glideControl2 { 0.7, 1.0 };
    // Motion that follows a reading (a figure rolling to its new value, a bar gliding to its new share)
    // comes back every few seconds for as long as its page is shown, and the software renderer draws
    // the whole window again for every step that changes anything on it. Such motion is drawn at most
    // this many times a second; what answers a person's own hand keeps every frame.
    static constexpr int readingStepsPerSecond = 30;
    // A bar's glide to the share of a new reading (a core's level, the parts of memory or a disk):
    // 0.4 s, through these control points, drawn at a reading's steps.
    static constexpr int barGlideMs = 400;
    static constexpr QPointF barGlideControl1 { 0.25, 0.1 };
    static constexpr QPointF barGlideControl2 { 0.25, 1.0 };

    // `reduced` under reduced motion, else the spring.
    static Spring choose(const Spring &spring, bool reduceMotion);
    // The delay of the item at `index` of a staggered list: clamped to 0…8, times the stagger.
    static double delay(int index);
    // The glide curve's value at progress x (0…1).
    static double glideCurve(double x);
    // `curve` for an animation of `durationMs`, held between the moments it is drawn at: every
    // 1/readingStepsPerSecond s from the animation's start, whatever its duration, so that the
    // motions a reading starts together change on the same frames (two of them each on its own grid
    // would take turns, and draw every frame between them). The value of each such moment stands
    // from halfway before it to halfway after; the last step reaches the end, exactly 1. A curve that
    // cannot be held (a rare kind beyond the few in use) is handed back as it is.
    static QEasingCurve readingSteps(const QEasingCurve &curve, int durationMs);
};

// The per-frame step of a glide: advances at most 1/60 s per frame and never lags more than 0.1 s.
struct GlideStep {
    double previousTime = 0.0;
    double elapsed = 0.0;

    // The fraction of the distance covered at `time` seconds since the glide began, or none when the
    // glide has finished.
    std::optional<double> advance(double time, double duration);
};

// One spring as QML reads it.
class MotionSpring : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Springs come from the Motion singleton.")
    Q_PROPERTY(double response READ response CONSTANT)
    Q_PROPERTY(double dampingFraction READ dampingFraction CONSTANT)
    Q_PROPERTY(double stiffness READ stiffness CONSTANT)
    Q_PROPERTY(double damping READ damping CONSTANT)
    Q_PROPERTY(int duration READ duration CONSTANT) // milliseconds until it settles
    Q_PROPERTY(QEasingCurve easing READ easing CONSTANT)

public:
    MotionSpring(Spring spring, QObject *parent);

    double response() const { return m_spring.response; }
    double dampingFraction() const { return m_spring.dampingFraction; }
    double stiffness() const { return m_spring.stiffness(); }
    double damping() const { return m_spring.damping(); }
    int duration() const { return m_duration; }
    QEasingCurve easing() const { return m_easing; }

private:
    Spring m_spring;
    int m_duration;
    QEasingCurve m_easing;
};

// The QML singleton `Motion`. Views never type a duration: they take a spring from here, passed through
// choose() so reduced motion swaps it for `reduced`.
class MotionTokens : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Motion)
    QML_SINGLETON
    Q_PROPERTY(MotionSpring *layout READ layout CONSTANT)
    Q_PROPERTY(MotionSpring *state READ state CONSTANT)
    Q_PROPERTY(MotionSpring *arrival READ arrival CONSTANT)
    Q_PROPERTY(MotionSpring *page READ page CONSTANT)
    Q_PROPERTY(MotionSpring *reduced READ reduced CONSTANT)
    Q_PROPERTY(MotionSpring *givesWay READ givesWay CONSTANT)
    Q_PROPERTY(MotionSpring *disclosure READ disclosure CONSTANT)
    Q_PROPERTY(MotionSpring *attachments READ attachments CONSTANT)
    Q_PROPERTY(bool reduceMotion READ reduceMotion NOTIFY reduceMotionChanged)
    Q_PROPERTY(int glideDuration READ glideDuration NOTIFY reduceMotionChanged)
    Q_PROPERTY(double givesWayBlur READ givesWayBlur CONSTANT)
    Q_PROPERTY(QEasingCurve glideEasing READ glideEasing CONSTANT)
    Q_PROPERTY(int barGlideDuration READ barGlideDuration CONSTANT)
    Q_PROPERTY(QEasingCurve barGlideEasing READ barGlideEasing CONSTANT)

public:
    // Not default-constructible, so that every QML engine takes the one instance of create(), which
    // follows the desktop's reduced-motion setting (Qt prefers a default constructor to create()).
    explicit MotionTokens(QObject *parent);

    static MotionTokens *create(QQmlEngine *, QJSEngine *);
    static MotionTokens &shared();

    MotionSpring *layout() const { return m_layout; }
    MotionSpring *state() const { return m_state; }
    MotionSpring *arrival() const { return m_arrival; }
    MotionSpring *page() const { return m_page; }
    MotionSpring *reduced() const { return m_reduced; }
    MotionSpring *givesWay() const { return m_givesWay; }
    MotionSpring *disclosure() const { return m_disclosure; }
    MotionSpring *attachments() const { return m_attachments; }
    bool reduceMotion() const { return m_reduceMotion; }
    void setReduceMotion(bool reduce);
    int glideDuration() const;
    double givesWayBlur() const { return Motion::givesWayBlur; }
    QEasingCurve glideEasing() const;
    int barGlideDuration() const { return Motion::barGlideMs; }
    QEasingCurve barGlideEasing() const;

    // The spring to animate with: `reduced` while reduced motion is on.
    // (Typed as QObject so that QML hands any spring object over unchanged.)
    Q_INVOKABLE QObject *choose(QObject *spring) const;
    // The duration (milliseconds) and easing of a spring by its name ("layout", "state", "arrival",
    // "page", "reduced", "givesWay", "disclosure", "attachments"), swapped for `reduced` when `reduce` is
    // true. QML passes Motion.reduceMotion so that its bindings follow the setting.
    Q_INVOKABLE int durationOf(const QString &name, bool reduce) const;
    Q_INVOKABLE QEasingCurve easingOf(const QString &name, bool reduce) const;
    MotionSpring *named(const QString &name) const;

    // Milliseconds of delay of the item at `index` of a staggered list.
    Q_INVOKABLE int delay(int index) const;

    // `curve` drawn at a reading's steps over `duration` milliseconds (Motion::readingSteps): an easing
    // curve, or a kind of curve as QML names it (Easing.Linear, Easing.OutCubic).
    Q_INVOKABLE QEasingCurve readingSteps(const QVariant &curve, int duration) const;

    // A rolling figure's change (`ContentTransition`): the figure a line starts with, and the places of
    // two figures as [{ leaving, showing, direction }] aligned from their ends.
    Q_INVOKABLE QString leadingFigure(const QString &text) const;
    Q_INVOKABLE QVariantList rolledPlaces(const QString &before, const QString &after, bool reduce) const;

signals:
    void reduceMotionChanged();

private:
    MotionSpring *m_layout;
    MotionSpring *m_state;
    MotionSpring *m_arrival;
    MotionSpring *m_page;
    MotionSpring *m_reduced;
    MotionSpring *m_givesWay;
    MotionSpring *m_disclosure;
    MotionSpring *m_attachments;
    bool m_reduceMotion = false;
};

} // namespace orvane::design

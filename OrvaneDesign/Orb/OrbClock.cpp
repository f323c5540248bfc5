/*
 * Advances the orb's motion from one call of frame() to the next and derives the values to draw.
 * Speed, look, phase, beat and pointer persist between calls; the mode decides which of them are
 * eased, pinned, frozen or set to their target. Breathing is applied to the returned frame only,
 * never to the stored look, so it does not build up.
 */
#include "OrvaneDesign/Orb/OrbClock.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orvane::design {

namespace {

long long frameCount = 0;

double toward(double from, double to, double fraction)
{
    return from + (to - from) * fraction;
}

OrbLook toward(const OrbLook &from, const OrbLook &to, double fraction)
{
    return { toward(from.glow, to.glow, fraction),
             toward(from.energy, to.energy, fraction),
             toward(from.saturation, to.saturation, fraction),
             toward(from.swirl, to.swirl, fraction),
             toward(from.pulse, to.pulse, fraction),
             toward(from.breath, to.breath, fraction) };
}

} // namespace

long long OrbDiagnostics::frames()
{
    return frameCount;
}
void OrbDiagnostics::countFrame()
{
    ++frameCount;
}

OrbFrame OrbClock::frame(double seconds, OrbActivity activity, const OrbMetrics &metrics, const Mode &mode)
{
    OrbDiagnostics::countFrame();
    const OrbLook target = OrbLook::target(activity);
    const double targetSpeed = OrbActivities::targetSpeed(activity);
    // The first frame starts at its target, with no easing in from nothing.
    if (!look) {
        speed = targetSpeed;
        look = target;
    }
    const OrbLook current = *look;
    OrbLook next = target;

    if (const auto *pinned = std::get_if<Pinned>(&mode)) {
        phase = pinned->phase;
        beat = pinned->beat;
        pointer = pinned->pointer;
        speed = targetSpeed;
        // Forgetting the last time gives the next running frame a step of 0, so time spent in
        // another mode causes no jump.
        last.reset();
    } else {
        switch (std::get<Simple>(mode)) {
        case Simple::held:
            last.reset();
            // Keeps the look reached so far, while the other modes go on from the target.
            next = current;
            break;
        case Simple::still:
            speed = targetSpeed;
            last.reset();
            break;
        case Simple::settled:
            // The look jumps to its target but the speed drops to 0, so a later running mode picks
            // up speed gradually.
            speed = 0.0;
            last.reset();
            break;
        case Simple::reduced:
            phase = 1.7;
            beat = 0.0;
            pointer = QPointF();
            speed = targetSpeed;
            last.reset();
            next.pulse = 0.0;
            next.breath = 0.0;
            break;
        case Simple::running: {
            // Time running backwards counts as 0 and a long gap as 0.1 s: after a stall of 5 s the
            // orb moves on by 0.1 s.
            const double dt = last ? std::clamp(seconds - *last, 0.0, 0.1) : 0.0;
            last = seconds;
            // The share of the remaining gap closed in this step: 0.04 for 16 ms, and 0.25 at the
            // longest step.
            const double e = std::min(2.5 * dt, 1.0);
            speed = toward(speed, targetSpeed, e);
            phase += dt * speed;
            beat += dt;
            next = toward(current, target, e);
            const QPointF aim = metrics.pointerLight ? pointerTarget(metrics.size) : QPointF();
            const double lean = std::min(4.0 * dt, 1.0);
            pointer = QPointF(toward(pointer.x(), aim.x(), lean), toward(pointer.y(), aim.y(), lean));
            break;
        }
        }
    }
    look = next;

    // One breath takes 3.4 s of beat. At a breath of 1 the glow swings by 22 % and the energy by a
    // quarter of that, 5.5 %.
    const double w = std::sin(2.0 * std::numbers::pi * beat / 3.4);
    const double k = next.breath * 0.22;
    OrbFrame frame;
    frame.phase = phase;
    frame.glow = next.glow * metrics.glow * (1.0 + w * k);
    frame.energy = next.energy * (1.0 + 0.25 * w * k);
    frame.saturation = next.saturation;
    frame.swirl = next.swirl;
    frame.pulse = next.pulse;
    frame.pulsePhase = beat / 2.6;
    frame.pointer = pointer;
    return frame;
}

QPointF OrbClock::pointerOffset(QPointF fromCentre, double size)
{
    const double d = std::hypot(fromCentre.x(), fromCentre.y());
    // Adding the distance keeps the result shorter than 1 however far the pointer is, and the
    // floor of 120 keeps the divisor above zero. For size 100 and a pointer 150 away, 150 / (150 +
    // 150) gives 0.5.
    const double q = std::max(120.0, 1.5 * size) + d;
    return { fromCentre.x() / q, fromCentre.y() / q };
}

QPointF OrbClock::pointerTarget(double size) const
{
    const std::optional<QPointF> where = readPointer ? readPointer() : std::nullopt;
    // Without a reader or a position the aim is the centre, so the light drifts back there.
    return where ? pointerOffset(*where, size) : QPointF();
}

// Picks the lowest rate that covers the motion. Radius 40 at pace 0.9 gives 22.5, so 30 frames a
// second; radius 100 at pace 1.6 gives 100, beyond the steps, so the cap applies.
double OrbClock::frameInterval(OrbActivity activity, double radius, bool lowPower)
{
    // Indexed by the activity's number, so the order and count must follow OrbActivity.
    static constexpr double pace[] = { 0.35, 0.9, 1.6, 0.35, 0.35, 0.35 };
    const double motion = radius * pace[int(activity)] * 0.5 / 0.8;
    const double cap = lowPower ? 30.0 : 60.0;
    double rate = cap;
    for (const double step : { 10.0, 15.0, 20.0, 30.0 }) {
        if (step >= motion) {
            rate = step;
            break;
        }
    }
    return 1.0 / std::min(rate, cap);
}

} // namespace orvane::design

#include "OrvaneDesign/Motion/Spring.h"

#include "OrvaneDesign/Motion/EasingSlots.h"

#include <cmath>
#include <numbers>

namespace orvane::design {

namespace {

constexpr double tolerance = 0.001;

// A spring as its easing curve runs it: over the time it takes to settle, worked out once a spring.
struct SettlingSpring {
    Spring spring;
    double seconds = 0;

    bool operator==(const SettlingSpring &other) const { return spring == other.spring; }
};

// The curve is cut where the spring stays within the tolerance of its target, 0.1 % short of it; the
// end of the curve is the target itself, so a finished animation stands exactly where it was sent.
qreal settlingCurve(const SettlingSpring &settling, qreal progress)
{
    if (progress >= 1.0)
        return 1.0;
    return settling.spring.position(progress * settling.seconds);
}

using SpringSlots = EasingSlots<SettlingSpring, &settlingCurve>;

} // namespace

double Spring::stiffness() const
{
    const double omega = 2.0 * std::numbers::pi / response;
    return omega * omega;
}

double Spring::damping() const
{
    return 4.0 * std::numbers::pi * dampingFraction / response;
}

double Spring::position(double seconds) const
{
    if (response <= 0.0 || seconds <= 0.0)
        return seconds > 0.0 ? 1.0 : 0.0;
    const double omega = 2.0 * std::numbers::pi / response;
    const double zeta = dampingFraction;
    if (zeta >= 1.0 - 1e-9 && zeta <= 1.0 + 1e-9)
        return 1.0 - std::exp(-omega * seconds) * (1.0 + omega * seconds);
    if (zeta < 1.0) {
        const double omegaD = omega * std::sqrt(1.0 - zeta * zeta);
        return 1.0
            - std::exp(-zeta * omega * seconds)
            * (std::cos(omegaD * seconds) + zeta * omega / omegaD * std::sin(omegaD * seconds));
    }
    const double root = std::sqrt(zeta * zeta - 1.0);
    const double r1 = -omega * (zeta - root);
    const double r2 = -omega * (zeta + root);
    return 1.0 - (r2 * std::exp(r1 * seconds) - r1 * std::exp(r2 * seconds)) / (r2 - r1);
}

double Spring::settleSeconds() const
{
    if (response <= 0.0)
        return 0.0;
    // Walk in small steps and remember the last moment the spring was outside the tolerance.
    const double step = response / 200.0;
    double lastOutside = 0.0;
    for (double t = 0.0; t < response * 20.0; t += step) {
        if (std::fabs(1.0 - position(t)) > tolerance)
            lastOutside = t;
    }
    return lastOutside + step;
}

QEasingCurve Spring::easing() const
{
    const auto function = SpringSlots::functionFor(SettlingSpring { *this }, [](SettlingSpring &settling) {
        settling.seconds = settling.spring.settleSeconds();
    });
    if (!function)
        return QEasingCurve(QEasingCurve::OutCubic);
    QEasingCurve curve;
    curve.setCustomType(function);
    return curve;
}

} // namespace orvane::design

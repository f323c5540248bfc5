#include "OrvaneDesign/Motion/Spring.h"

#include <QHash>
#include <QMutex>

#include <array>
#include <cmath>
#include <numbers>
#include <utility>

namespace orvane::design {

namespace {

constexpr double tolerance = 0.001;

// QEasingCurve takes a plain function of progress; the springs in use are few, so each one gets a
// slot with its own function, which reads the spring stored there.
constexpr int springSlots = 16;

struct SlotTable {
    QMutex lock;
    Spring springs[springSlots];
    double durations[springSlots] {};
    int used = 0;
};

SlotTable &slotTable()
{
    static SlotTable table;
    return table;
}

// The curve is cut where the spring stays within the tolerance of its target, 0.1 % short of it; the
// end of the curve is the target itself, so a finished animation stands exactly where it was sent.
template <int Slot> qreal slotCurve(qreal progress)
{
    if (progress >= 1.0)
        return 1.0;
    SlotTable &table = slotTable();
    return table.springs[Slot].position(progress * table.durations[Slot]);
}

template <int... Slots> constexpr auto curveTable(std::integer_sequence<int, Slots...>)
{
    return std::array<QEasingCurve::EasingFunction, sizeof...(Slots)> { &slotCurve<Slots>... };
}

constexpr auto curves = curveTable(std::make_integer_sequence<int, springSlots>());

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
    SlotTable &table = slotTable();
    QMutexLocker locker(&table.lock);
    int slot = 0;
    while (slot < table.used && !(table.springs[slot] == *this))
        ++slot;
    if (slot == table.used) {
        if (table.used == springSlots)
            return QEasingCurve(QEasingCurve::OutCubic);
        table.springs[slot] = *this;
        table.durations[slot] = settleSeconds();
        ++table.used;
    }
    QEasingCurve curve;
    curve.setCustomType(curves[size_t(slot)]);
    return curve;
}

} // namespace orvane::design

/*
 * Holds the fixed tables behind each activity, the ready-made palettes and the rules that turn a
 * size into metrics. An activity's enum value is the index into the name, speed and look tables.
 * OrbMetrics::make lets a set option override the value that the size would give.
 */
#include "OrvaneDesign/Orb/OrbValues.h"

#include "OrvaneDesign/Chrome/Appearance.h"

#include <algorithm>
#include <cmath>

namespace orvane::design {

namespace {

// These three tables follow the order of OrbActivity and are read without a range check, so a new
// activity needs an entry in each at the same place, and one in allCases for fromRawValue to find
// it.
constexpr const char *rawValues[] = { "idle", "thinking", "working", "waiting", "done", "failed" };
constexpr double speeds[] = { 0.35, 0.9, 1.6, 0.2, 0.0, 0.0 };
constexpr OrbLook looks[] = {
    { 1.0, 1.0, 1.0, 0.03, 0, 0 },    { 1.1, 1.04, 1.0, 0.042, 1, 0 }, { 1.3, 1.1, 1.04, 0.066, 0, 0 },
    { 0.85, 0.92, 0.96, 0.03, 0, 1 }, { 0.9, 1.0, 1.0, 0.03, 0, 0 },   { 0.0, 0.42, 0.1, 0.03, 0, 0 },
};

// The palettes take the system colours' dark forms, in the light appearance too (only the orb's base
// follows the appearance).
namespace named = namedColours;

} // namespace

bool OrbActivities::isSettled(OrbActivity activity)
{
    return activity == OrbActivity::idle || activity == OrbActivity::done || activity == OrbActivity::failed;
}

QString OrbActivities::rawValue(OrbActivity activity)
{
    return QString::fromLatin1(rawValues[int(activity)]);
}

std::optional<OrbActivity> OrbActivities::fromRawValue(const QString &text)
{
    for (const OrbActivity activity : allCases) {
        if (text == QLatin1String(rawValues[int(activity)]))
            return activity;
    }
    return std::nullopt;
}

double OrbActivities::targetSpeed(OrbActivity activity)
{
    return speeds[int(activity)];
}

OrbLook OrbLook::target(OrbActivity activity)
{
    return looks[int(activity)];
}

OrbPalette::OrbPalette(const std::array<std::uint32_t, 5> &colours, const std::array<double, 5> &speeds,
                       std::uint32_t halo)
    : m_colours(colours)
    , m_speeds(speeds)
    , m_halo(halo)
{
}

const OrbPalette &OrbPalette::standard()
{
    // Built on the first call and then shared, so the returned reference stays valid while the
    // program runs. Colours and speeds are matched by blob index.
    static const OrbPalette palette(
        { named::pink.dark, named::indigo.dark, named::cyan.dark, named::orange.dark, named::purple.dark },
        { 1.0, 0.8, 1.2, 0.65, 0.95 }, 0x8E7CFF);
    return palette;
}

const OrbPalette &OrbPalette::violet()
{
    static const OrbPalette palette(
        { named::purple.dark, named::pink.dark, named::indigo.dark, 0xFF7AB6, 0x7D5CFF },
        { 1.0, 0.8, 1.2, 0.65, 0.95 }, 0xB07CFF);
    return palette;
}

const OrbPalette &OrbPalette::blue()
{
    static const OrbPalette palette(
        { named::blue.dark, named::cyan.dark, named::indigo.dark, 0x30D5C8, 0x3B6CFF },
        { 1.0, 0.8, 1.2, 0.65, 0.95 }, 0x4FA3FF);
    return palette;
}

const OrbPalette &OrbPalette::warm()
{
    static const OrbPalette palette(
        { named::orange.dark, named::pink.dark, named::yellow.dark, 0xFF6B3D, 0xFF8FB1 },
        { 1.0, 0.8, 1.2, 0.65, 0.95 }, 0xFFA35C);
    return palette;
}

const OrbPalette &OrbPalette::mixed()
{
    static const OrbPalette palette(
        { named::pink.dark, named::blue.dark, named::orange.dark, named::purple.dark, named::cyan.dark },
        { 1.0, 0.85, 1.15, 0.7, 0.95 }, 0x9D8CFF);
    return palette;
}

OrbMetrics OrbMetrics::make(const OrbOptions &options, double size)
{
    // Keeps the logarithms below finite for a zero or negative size; size and radius keep the raw
    // value.
    const double c = std::max(size, 4.0);
    OrbMetrics metrics;
    metrics.size = size;
    metrics.radius = size * 0.5 * 0.82;
    if (options.glow) {
        metrics.glow = *options.glow;
    } else {
        // On a log scale, h is 0 at 18 points and 1 at 320, so glow runs from 0.2 to 1.6. Size 88
        // gives h of about 0.55 and glow of about 0.97.
        const double h = std::log(c / 18.0) / std::log(320.0 / 18.0);
        metrics.glow = h > 0 ? 0.2 + 1.4 * std::min(h, 1.0) : 0.2;
    }
    // Rises from 0 at 20 points to 1 at 120.
    metrics.detail = std::clamp(std::log(c / 20.0) / std::log(6.0), 0.0, 1.0);
    const bool contactOn = options.contactGlow.value_or(c >= 96.0);
    // Size 96 gives 0.375 and 136 or more gives 1. The 0.35 floor matters only when the option
    // turns contact on for a smaller orb.
    metrics.contact = contactOn ? std::min(std::max(0.35, (c - 72.0) / 64.0), 1.0) : 0.0;
    // Whole points of margin on each side for what reaches past the orb: size 88 with the default
    // glow needs 25, so the canvas is 138. It never gets smaller than size.
    const double m = std::ceil((0.56 * metrics.glow + 1.36) * metrics.radius - c / 2.0);
    metrics.canvas = size + 2.0 * std::max(0.0, m);
    metrics.pointerLight = options.pointerLight.value_or(c >= 96.0);
    return metrics;
}

} // namespace orvane::design

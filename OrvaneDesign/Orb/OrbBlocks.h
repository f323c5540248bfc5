// The numbers both orb layers draw from: each blob's angle and ring, the drawn radius, and the two
// float blocks the glass shader receives (41 numbers of blobs and colours, 15 of the frame).
#pragma once

#include "OrvaneDesign/Orb/OrbClock.h"

#include <array>

namespace orvane::design {

struct Oklab {
    float L = 0;
    float a = 0;
    float b = 0;
};

struct OrbGeometry {
    OrbGeometry() = delete;

    static constexpr std::array<double, 5> blobOffsets { 0.0, 2.1, 4.2, 1.05, 3.15 };

    static double angle(const OrbFrame &frame, const OrbPalette &palette, int blob);
    static double ring(const OrbFrame &frame, int blob);
    // The blob's centre relative to the orb's centre, in units of the drawn radius (y downwards).
    static QPointF blobCentre(const OrbFrame &frame, const OrbPalette &palette, int blob);
    // The blob's radius in units of the drawn radius.
    static double blobRadius(const OrbFrame &frame, int blob);
    // The metrics' radius swelling slowly by 2.5 %.
    static double drawnRadius(const OrbFrame &frame, const OrbMetrics &metrics);
    static std::uint32_t baseColour(bool dark) { return dark ? 0x1B1630 : 0xF4F1FF; }
};

Oklab oklab(std::uint32_t rgb);

std::array<float, 41> blobBlock(const OrbFrame &frame, const OrbPalette &palette, bool dark);
std::array<float, 15> frameBlock(const OrbFrame &frame, const OrbMetrics &metrics, bool dark, double scale);

} // namespace orvane::design

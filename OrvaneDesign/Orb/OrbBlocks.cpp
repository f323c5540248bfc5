/*
 * Turns a frame, a palette and the metrics into the flat float blocks for the shader. OrbGeometry
 * derives each blob's motion from the frame's phase alone plus a fixed offset per blob, so the
 * same phase gives the same picture. blobBlock() joins those positions with colours converted by
 * oklab(), and frameBlock() adds the frame's own values; the order of the floats is the contract
 * with the reader.
 */
#include "OrvaneDesign/Orb/OrbBlocks.h"

#include <cmath>
#include <numbers>

namespace orvane::design {

double OrbGeometry::angle(const OrbFrame &frame, const OrbPalette &palette, int blob)
{
    // The index is not checked: blob must be 0 to 4.
    return palette.speeds()[size_t(blob)] * frame.phase + blobOffsets[size_t(blob)];
}

double OrbGeometry::ring(const OrbFrame &frame, int blob)
{
    // Swings between 0.26 and 0.50 of the drawn radius.
    return std::sin(0.7 * frame.phase + blobOffsets[size_t(blob)]) * 0.12 + 0.38;
}

QPointF OrbGeometry::blobCentre(const OrbFrame &frame, const OrbPalette &palette, int blob)
{
    const double theta = angle(frame, palette, blob);
    const double rho = ring(frame, blob);
    // The factor 1.3 on the sine alone puts x and y out of step, so the path is not a plain
    // circle. At phase 0 blob 0 has angle 0 and ring 0.38, hence (0.38, 0).
    return { rho * std::cos(theta), rho * std::sin(1.3 * theta) };
}

double OrbGeometry::blobRadius(const OrbFrame &frame, int blob)
{
    // Stays between 0.70 and 1.00, never zero, so blobBlock() can store its reciprocal.
    return std::sin(2.0 * blobOffsets[size_t(blob)] + 1.1 * frame.phase) * 0.15 + 0.85;
}

double OrbGeometry::drawnRadius(const OrbFrame &frame, const OrbMetrics &metrics)
{
    return metrics.radius * (1.0 + 0.025 * std::sin(2.2 * frame.phase));
}

// Converts 0xRRGGBB from sRGB to Oklab: undo the transfer curve, mix into three cone responses,
// take cube roots and mix again. White gives L of about 1 with a and b about 0.
Oklab oklab(std::uint32_t rgb)
{
    const auto linear = [](std::uint32_t channel) {
        // The mask drops the higher channels left by the shift: 0xF4F1FF shifted by 8 is 0xF4F1,
        // of which 0xF1 remains.
        const double c = double(channel & 0xFF) / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    const double r = linear(rgb >> 16);
    const double g = linear(rgb >> 8);
    const double b = linear(rgb);
    const double l = std::cbrt(0.4122214708 * r + 0.5363325363 * g + 0.0514459929 * b);
    const double m = std::cbrt(0.2119034982 * r + 0.6806995451 * g + 0.1073969566 * b);
    const double s = std::cbrt(0.0883024619 * r + 0.2817188376 * g + 0.6299787005 * b);
    return { float(0.2104542553 * l + 0.7936177850 * m - 0.0040720468 * s),
             float(1.9779984951 * l - 2.4285922050 * m + 0.4505937099 * s),
             float(0.0259040371 * l + 0.7827717662 * m - 0.8086757660 * s) };
}

// Five blobs of seven floats fill 0 to 34; the base and halo colours take 35 to 37 and 38 to 40,
// which makes 41.
std::array<float, 41> blobBlock(const OrbFrame &frame, const OrbPalette &palette, bool dark)
{
    std::array<float, 41> block {};
    size_t at = 0;
    for (int blob = 0; blob < 5; ++blob) {
        const Oklab colour = oklab(palette.colours()[size_t(blob)]);
        const QPointF centre = OrbGeometry::blobCentre(frame, palette, blob);
        block[at++] = colour.L;
        block[at++] = colour.a;
        block[at++] = colour.b;
        // The chroma, the distance from grey, stored beside the colour it comes from.
        block[at++] = std::sqrt(colour.a * colour.a + colour.b * colour.b);
        block[at++] = float(centre.x());
        block[at++] = float(centre.y());
        block[at++] = float(1.0 / OrbGeometry::blobRadius(frame, blob));
    }
    for (const std::uint32_t rgb : { OrbGeometry::baseColour(dark), palette.halo() }) {
        const Oklab colour = oklab(rgb);
        block[at++] = colour.L;
        block[at++] = colour.a;
        block[at++] = colour.b;
    }
    return block;
}

// The pulse phase is sent as its fraction, so 3.25 becomes 0.25.
std::array<float, 15> frameBlock(const OrbFrame &frame, const OrbMetrics &metrics, bool dark, double scale)
{
    const double turn = 2.0 * std::numbers::pi;
    // Wrapping by a full turn leaves sines and cosines unchanged and keeps the number small enough
    // for a float as the phase grows. The product is wrapped, not the phase, because 0.9 of a turn
    // would show as a jump.
    return { float(std::fmod(0.9 * frame.phase, turn)),
             float(std::fmod(0.8 * frame.phase, turn)),
             float(scale),
             float(OrbGeometry::drawnRadius(frame, metrics)),
             dark ? 1.0f : 0.0f,
             float(frame.glow),
             float(frame.energy),
             float(frame.saturation),
             float(frame.swirl),
             float(frame.pulse),
             float(frame.pulsePhase - std::trunc(frame.pulsePhase)),
             float(frame.pointer.x()),
             float(frame.pointer.y()),
             float(metrics.contact),
             float(metrics.detail) };
}

} // namespace orvane::design

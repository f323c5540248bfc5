// The orb drawn with QPainter, for wherever the glass shader cannot run: a halo, a disc, five soft
// coloured blobs, a highlight, a rim shade, a soft arc of light and a thin outline.
#pragma once

#include "OrvaneDesign/Orb/OrbBlocks.h"

#include <QColor>
#include <QSizeF>

class QPainter;

namespace orvane::design {

struct OrbPainter {
    OrbPainter() = delete;

    // The brightness shift of a frame: darker (dark appearance) or lighter as energy falls below 1.
    static double brightness(const OrbFrame &frame, bool dark);
    // A palette colour at an opacity, after the frame's saturation and brightness.
    static QColor colour(std::uint32_t rgb, double opacity, const OrbFrame &frame, bool dark);

    // Draws into a square canvas of `side` points at the painter's origin.
    static void paint(QPainter &painter, double side, const OrbFrame &frame, const OrbPalette &palette,
                      const OrbMetrics &metrics, bool dark);

    // The stage disc behind an orb: a radial gradient of the two stage colours.
    static void paintStage(QPainter &painter, const QSizeF &size, double radius, bool dark);
};

} // namespace orvane::design

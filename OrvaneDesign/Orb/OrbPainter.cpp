/*
 * Paints the orb from back to front: the halo, then the base, blobs, highlight, rim shade and arc
 * clipped to the disc, then the outline without the clip. Positions and sizes are multiples of the
 * drawn radius, so the picture scales with it, except for the outline's fixed width. Palette and
 * base colours pass through the frame's saturation and brightness; the white and black overlays do
 * not. The stage background is painted by a separate call.
 */
#include "OrvaneDesign/Orb/OrbPainter.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <functional>

namespace orvane::design {

namespace {

struct Opacities {
    double haloPeak;
    double highlight;
    double rimShade;
    double arc;
    double outline;
};

// The dark set has the stronger halo and rim shade, the light set the stronger highlight, arc and
// outline.
constexpr Opacities darkOpacities { 0.42, 0.26, 0.3, 0.42, 0.16 };
constexpr Opacities lightOpacities { 0.24, 0.5, 0.07, 0.6, 0.55 };

QColor adjusted(double r, double g, double b, double opacity, const OrbFrame &frame, bool dark)
{
    // The saturation effect mixes each colour with its own luminance; the brightness effect shifts it.
    const double luma = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    const double s = frame.saturation;
    const double shift = OrbPainter::brightness(frame, dark);
    // A saturation of 0 gives grey and 1 keeps the colour: pure red at 0.5 without shift becomes
    // about (0.61, 0.11, 0.11). Saturation above 1 or the shift can leave the range 0 to 1, hence
    // the clamp.
    const auto channel = [&](double c) { return std::clamp(luma + (c - luma) * s + shift, 0.0, 1.0); };
    return QColor::fromRgbF(float(channel(r)), float(channel(g)), float(channel(b)),
                            float(std::clamp(opacity, 0.0, 1.0)));
}

// Nine stops at 0, 0.125, …, 1 with opacity peak × (1 − t)^power.
void addStops(QGradient &gradient, const std::function<QColor(double)> &make, double peak, double power)
{
    for (int i = 0; i <= 8; ++i) {
        const double t = i * 0.125;
        // The last stop is fully transparent, so a shape as large as its gradient shows no edge.
        // With peak 0.92 and power 1.1, the middle stop is about 0.43.
        gradient.setColorAt(t, make(peak * std::pow(1.0 - t, power)));
    }
}

} // namespace

double OrbPainter::brightness(const OrbFrame &frame, bool dark)
{
    // Energy 0.42 gives about -0.13 in dark and +0.06 in light; energy of 1 or more gives no
    // shift.
    return (1.0 - std::min(frame.energy, 1.0)) * (dark ? -0.22 : 0.1);
}

QColor OrbPainter::colour(std::uint32_t rgb, double opacity, const OrbFrame &frame, bool dark)
{
    return adjusted(double((rgb >> 16) & 0xFF) / 255.0, double((rgb >> 8) & 0xFF) / 255.0,
                    double(rgb & 0xFF) / 255.0, opacity, frame, dark);
}

void OrbPainter::paint(QPainter &painter, double side, const OrbFrame &frame, const OrbPalette &palette,
                       const OrbMetrics &metrics, bool dark)
{
    const Opacities &o = dark ? darkOpacities : lightOpacities;
    const QPointF centre(side / 2.0, side / 2.0);
    const double R = OrbGeometry::drawnRadius(frame, metrics);
    // Leaves before h, a multiple of R, is used as a divisor.
    if (R <= 0.0)
        return;
    const double g = frame.glow;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);

    // Halo: a gradient starting at 0.7 R, so the inner stops sit under the disc.
    const double h = (0.22 * g + 1.25) * R;
    {
        QRadialGradient halo(centre, h);
        // With glow 1, h is 1.47 R and start is about 0.48. The stop at 0 repeats the peak, so the
        // halo is flat up to start and fades from there. Glow above 1.5 still widens the halo but
        // no longer strengthens it.
        const double start = 0.7 * R / h;
        const double peak = std::min(g, 1.5) * o.haloPeak * 0.6;
        for (int i = 0; i <= 8; ++i) {
            const double t = i * 0.125;
            halo.setColorAt(start + (1.0 - start) * t,
                            colour(palette.halo(), peak * std::pow(1.0 - t, 1.6), frame, dark));
        }
        halo.setColorAt(0.0, colour(palette.halo(), peak, frame, dark));
        painter.setBrush(halo);
        painter.drawEllipse(centre, h, h);
    }

    painter.save();
    QPainterPath disc;
    disc.addEllipse(centre, R, R);
    painter.setClipPath(disc);

    painter.setBrush(colour(OrbGeometry::baseColour(dark), 1.0, frame, dark));
    painter.drawEllipse(centre, R, R);

    for (int blob = 0; blob < 5; ++blob) {
        const QPointF offset = OrbGeometry::blobCentre(frame, palette, blob);
        const QPointF at(centre.x() + offset.x() * R, centre.y() + offset.y() * R);
        const double radius = OrbGeometry::blobRadius(frame, blob) * R;
        QRadialGradient gradient(at, radius);
        const std::uint32_t rgb = palette.colours()[size_t(blob)];
        addStops(
            gradient, [&](double opacity) { return colour(rgb, opacity, frame, dark); }, 0.92, 1.1);
        painter.setBrush(gradient);
        painter.drawEllipse(at, radius, radius);
    }

    {
        // Centred up and to the left, about 0.71 R from the middle, so its 1.5 R reach fades out
        // before the disc's lower right edge.
        QRadialGradient highlight(QPointF(centre.x() - 0.45 * R, centre.y() - 0.55 * R), 1.5 * R);
        addStops(
            highlight, [](double opacity) { return QColor::fromRgbF(1, 1, 1, float(opacity)); }, o.highlight,
            1.3);
        painter.setBrush(highlight);
        painter.drawEllipse(centre, R, R);
    }
    {
        QRadialGradient rim(centre, R);
        rim.setColorAt(0.0, QColor::fromRgbF(0, 0, 0, 0));
        rim.setColorAt(0.7, QColor::fromRgbF(0, 0, 0, 0));
        rim.setColorAt(1.0, QColor::fromRgbF(0, 0, 0, float(o.rimShade)));
        painter.setBrush(rim);
        painter.drawEllipse(centre, R, R);
    }

    // The arc of light, from 188° to 262° (y downwards), softened by drawing it widening and fainter
    // in place of a blur.
    {
        const QRectF arcBox(centre.x() - 0.8 * R, centre.y() - 0.8 * R, 1.6 * R, 1.6 * R);
        const double width = 0.075 * R;
        const double blur = 0.045 * R;
        painter.setBrush(Qt::NoBrush);
        // Widest and faintest first: from 0.21 R at arc / 4.6 down to 0.075 R at full arc opacity,
        // so the strokes build up towards the middle. The widest ends near 0.9 R, inside the disc.
        // Angles are in sixteenths of a degree.
        for (int pass = 3; pass >= 0; --pass) {
            QPen pen(QColor::fromRgbF(1, 1, 1, float(o.arc / (1.0 + pass * 1.2))));
            pen.setWidthF(width + pass * blur);
            pen.setCapStyle(Qt::RoundCap);
            pen.setJoinStyle(Qt::MiterJoin);
            painter.setPen(pen);
            // Qt counts angles counter-clockwise with y upwards: 188°…262° downwards is -188°…-262°.
            painter.drawArc(arcBox, int(-188 * 16), int(-74 * 16));
        }
        painter.setPen(Qt::NoPen);
    }
    painter.restore();

    QPen outline(QColor::fromRgbF(1, 1, 1, float(o.outline)));
    outline.setWidthF(1.0);
    painter.setPen(outline);
    // restore brought back the halo brush that was set before save, and it would fill the whole
    // orb here.
    painter.setBrush(Qt::NoBrush);
    // Half the one-point pen lies outside the path, so the outline's outer edge falls on R.
    painter.drawEllipse(centre, R - 0.5, R - 0.5);
}

void OrbPainter::paintStage(QPainter &painter, const QSizeF &size, double radius, bool dark)
{
    const QColor c1 = dark ? QColor(18, 18, 20) : QColor(245, 245, 247);
    const QColor c2 = dark ? QColor(0, 0, 0) : QColor(230, 230, 234);
    // The floor keeps the gradient's radius above zero; past the radius the fill stays at c2.
    QRadialGradient gradient(QPointF(size.width() / 2, size.height() / 2), std::max(radius, 0.01));
    gradient.setColorAt(0, c1);
    gradient.setColorAt(1, c2);
    painter.fillRect(QRectF(QPointF(), size), gradient);
}

} // namespace orvane::design

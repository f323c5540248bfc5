/*
 * Draws the resting orb once per activity and look and builds icons from that picture. A request
 * goes through image, which answers from a cache held by the process or has renderStillOrb paint a
 * new picture. The wide icon and the square tray icon both start from image, so they share the
 * cached pictures.
 */
#include "OrvaneDesign/Orb/StillOrb.h"

#include "OrvaneDesign/Orb/OrbClock.h"
#include "OrvaneDesign/Orb/OrbPainter.h"

#include <QHash>
#include <QPainter>
#include <QPixmap>

namespace orvane::design {

namespace {

struct StillOrbCache {
    QHash<QString, QImage> images;
    // Counts renders, including one that gave a null image; such an image is not kept, so the next
    // request renders again.
    int rendered = 0;
};

StillOrbCache &stillOrbCache()
{
    static StillOrbCache cache;
    return cache;
}

QImage renderStillOrb(OrbActivity activity, bool dark)
{
    OrbOptions options;
    options.isPaused = true;
    options.holdsActivityLook = true;
    options.drawnIntoPicture = true;
    const OrbMetrics metrics = OrbMetrics::make(options, StillOrb::orbSize);
    OrbClock clock;
    // The frame is taken at time 0 in still mode, whatever the moment of the call.
    const OrbFrame frame = clock.frame(0, activity, metrics, OrbClock::Mode(OrbClock::Simple::still));

    // The image is sized in pixels, 30 × 2 by 22 × 2, so 60 × 44. The pixel ratio set before the
    // painter opens lets the drawing below count in points.
    QImage image(StillOrb::width * StillOrb::scale, StillOrb::height * StillOrb::scale,
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(StillOrb::scale);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate((StillOrb::width - metrics.canvas) / 2, (StillOrb::height - metrics.canvas) / 2);
    OrbPainter::paint(painter, metrics.canvas, frame, OrbPalette::standard(), metrics, dark);
    painter.end();
    return image;
}

} // namespace

QString StillOrb::key(OrbActivity activity, bool dark)
{
    return OrbActivities::rawValue(activity) + u'-'
        + (dark ? QStringLiteral("true") : QStringLiteral("false"));
}

QImage StillOrb::image(OrbActivity activity, bool dark)
{
    StillOrbCache &cache = stillOrbCache();
    const QString name = key(activity, dark);
    // QImage shares its data until written to, so a caller that changes its copy leaves the cached
    // picture as it was.
    if (const auto found = cache.images.constFind(name); found != cache.images.cend())
        return *found;
    QImage made = renderStillOrb(activity, dark);
    ++cache.rendered;
    if (!made.isNull())
        cache.images.insert(name, made);
    return made;
}

int StillOrb::rendered()
{
    return stillOrbCache().rendered;
}

QImage StillOrb::icon(OrbActivity activity, bool dark, const std::optional<QImage> &beside)
{
    // Both looks are fetched though one is drawn, so a later change of look finds its picture
    // ready.
    const QImage darkPicture = image(activity, true);
    const QImage lightPicture = image(activity, false);
    const QImage &picture = dark ? darkPicture : lightPicture;
    const double besideWidth = beside ? beside->deviceIndependentSize().width() : 0;
    // The image beside starts at 32, two points after the orb's 30. One that is 40 points wide
    // gives an icon of 72 points, or 144 pixels.
    const int iconWidth = beside ? int(besideWidth) + 32 : width;

    QImage icon(iconWidth * scale, height * scale, QImage::Format_ARGB32_Premultiplied);
    icon.setDevicePixelRatio(scale);
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!picture.isNull()) {
        const QSizeF size = picture.deviceIndependentSize();
        painter.drawImage(QPointF((width - size.width()) / 2, (height - size.height()) / 2), picture);
    }
    if (beside)
        painter.drawImage(QRectF(32, 0, besideWidth, height), *beside);
    painter.end();
    return icon;
}

QString StillOrb::description(const std::optional<QString> &beside)
{
    if (!beside)
        return QStringLiteral("Orvane");
    return QStringLiteral("Orvane. ") + *beside;
}

QIcon StillOrb::trayIcon(OrbActivity activity, bool dark)
{
    // The middle 22 points of the 30-point picture hold the whole orb.
    const int inset = (width - height) / 2 * scale;
    // copy counts in pixels: the inset is (30 - 22) / 2 × 2 = 8, so a 44 × 44 square is cut from x
    // = 8 of the 60-pixel picture.
    QImage square = image(activity, dark).copy(inset, 0, height * scale, height * scale);
    square.setDevicePixelRatio(scale);
    QIcon icon;
    icon.addPixmap(QPixmap::fromImage(square));
    icon.addPixmap(
        QPixmap::fromImage(square.scaled(height, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
    return icon;
}

} // namespace orvane::design

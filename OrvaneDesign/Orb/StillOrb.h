// The orb drawn still, as small pictures for the tray icon and the menu bar panel's header: one
// picture per activity and look (dark or light), rendered once at twice the point size and kept for
// the life of the process.
#pragma once

#include "OrvaneDesign/Orb/OrbValues.h"

#include <QIcon>
#include <QImage>
#include <QString>

#include <optional>

namespace orvane::design {

struct StillOrb {
    StillOrb() = delete;

    static constexpr int width = 30; // points
    static constexpr int height = 22;
    static constexpr int orbSize = 18;
    static constexpr int scale = 2;

    // The picture of `activity` in one look: 30 × 22 points at scale 2, the orb centred. Rendered on
    // the first request, then the very same picture. Main thread only.
    static QImage image(OrbActivity activity, bool dark);
    // The key of a picture in the cache ("thinking-true" is the thinking orb's dark picture).
    static QString key(OrbActivity activity, bool dark);
    // How many pictures have been rendered (each at most once).
    static int rendered();

    // The icon: the orb in the first 30 points and, when given, an image beside it from 32 points on,
    // drawn 22 points high. The dark picture is taken first, then the light one; `dark` picks which
    // one is drawn.
    static QImage icon(OrbActivity activity, bool dark, const std::optional<QImage> &beside = {});
    // What the icon says to assistive technology, with the description of the image beside it.
    static QString description(const std::optional<QString> &beside);

    // A tray icon is square: the orb alone on 22 × 22 points, in the look of the desktop.
    static QIcon trayIcon(OrbActivity activity, bool dark);
};

} // namespace orvane::design

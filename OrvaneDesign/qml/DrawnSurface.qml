import QtQuick
import OrvaneDesign

// The drawn surface: a glass look made of a translucent fill, a fine inner border and a soft shadow,
// drawn by the application itself, not by a blur of the desktop behind the window; light and dark
// have their own values. One item draws it all.
SurfaceShape {
    radius: CornerRadius.card
    color: Appearance.drawnFill
    borderWidth: 0.75
    borderColor: Appearance.drawnBorder
    shadowColor: Appearance.drawnShadow
    shadowBlur: Appearance.drawnShadowRadius
    shadowOffsetY: 2
}

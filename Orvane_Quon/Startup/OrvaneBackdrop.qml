pragma ComponentBehavior: Bound

import QtQuick
import OrvaneDesign

// The soft grey behind every window's content: a vertical gradient of the backdrop's four row greys,
// which follows the light or dark appearance.
Rectangle {
    id: backdrop

    // Kept for callers that need a plain backdrop; the gradient is already the plain form.
    property bool forcesPlain: false

    gradient: Gradient {
        GradientStop { position: 0.0; color: Appearance.backdropRows[0] }
        GradientStop { position: 1 / 3; color: Appearance.backdropRows[1] }
        GradientStop { position: 2 / 3; color: Appearance.backdropRows[2] }
        GradientStop { position: 1.0; color: Appearance.backdropRows[3] }
    }
}

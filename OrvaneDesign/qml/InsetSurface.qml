pragma ComponentBehavior: Bound

import QtQuick
import OrvaneDesign

// A soft sunken fill; under increased contrast it gains a 1-point separator border.
Rectangle {
    id: inset

    radius: CornerRadius.inset
    color: Qt.rgba(Appearance.quaternaryFill.r, Appearance.quaternaryFill.g,
                   Appearance.quaternaryFill.b, Appearance.quaternaryFill.a * 0.7)
    border.width: Appearance.increasedContrast ? 1 : 0
    border.color: Appearance.separator
}

pragma ComponentBehavior: Bound

import QtQuick
import OrvaneDesign
import OrvaneMachineUI

// A share bar's key: one row per part with its dot, title and size.
Column {
    id: shareKey

    property var parts: []

    spacing: Spacing.close

    Repeater {
        model: shareKey.parts

        HealthKey {
            required property var modelData

            dot: HealthColors.named(modelData.id).a > 0 ? HealthColors.named(modelData.id) : Appearance.quaternaryFill
            title: modelData.title
            value: modelData.size
            widest: "888.88 GB"
        }
    }
}

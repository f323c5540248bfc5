pragma ComponentBehavior: Bound

import QtQuick
import OrvaneDesign

// A settings section: its header (the title only), then a card whose rows are stacked without spacing,
// each after the first under a divider inset 52 points from the leading edge.
Column {
    id: section

    property string title
    property string detail
    default property alias rows: stack.data

    spacing: Spacing.section

    SectionHeader {
        width: parent.width
        title: section.title
        detail: section.detail
    }

    Item {
        width: parent.width
        implicitHeight: stack.implicitHeight

        DrawnSurface {
            anchors.fill: parent
            radius: 20
        }

        Column {
            id: stack

            width: parent.width
        }
    }
}

pragma ComponentBehavior: Bound

import QtQuick
import OrvaneDesign

// An inset panel (radius 12) behind a section when `enabled`, nothing otherwise; its content is padded
// by `padding` inside it.
Item {
    id: section

    property bool enabled: true
    property real padding: 12
    default property alias content: holder.data

    implicitWidth: holder.childrenRect.width + 2 * section.padding
    implicitHeight: holder.childrenRect.height + 2 * section.padding

    InsetSurface {
        anchors.fill: parent
        visible: section.enabled
        radius: CornerRadius.inset
    }

    Item {
        id: holder

        x: section.padding
        y: section.padding
        width: section.width - 2 * section.padding
        height: childrenRect.height
    }
}

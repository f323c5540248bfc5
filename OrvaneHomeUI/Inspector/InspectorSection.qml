pragma ComponentBehavior: Bound

import QtQuick
import OrvaneDesign

// A titled part of the inspector: the title as a small heading, then its content.
Column {
    id: section

    property string title: ""
    default property alias content: holder.data

    spacing: Spacing.standard

    Text {
        text: section.title
        font.family: Appearance.fontFamily
        font.pixelSize: TextStyle.subheadline
        font.weight: Font.DemiBold
        color: Appearance.secondaryText
        Accessible.role: Accessible.Heading
    }

    Column {
        id: holder
        width: section.width
    }
}

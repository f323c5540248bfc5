pragma ComponentBehavior: Bound

import QtQuick
import OrvaneDesign

// A section's title with an optional detail line under it and an optional "See all" at the trailing edge.
Item {
    id: header

    property string title
    property string detail
    property bool seeAll: false

    signal seeAllClicked()

    implicitHeight: Math.max(titles.implicitHeight, 24)
    implicitWidth: 320

    Column {
        id: titles
        anchors.left: parent.left
        anchors.right: seeAllButton.visible ? seeAllButton.left : parent.right
        anchors.rightMargin: Spacing.standard
        spacing: Spacing.line

        Text {
            width: parent.width
            text: header.title
            font.family: Appearance.fontFamily
            font.pixelSize: TextStyle.title2
            font.weight: Font.DemiBold
            color: Appearance.text
            elide: Text.ElideRight
            Accessible.role: Accessible.Heading
            Accessible.name: header.title
        }

        Text {
            width: parent.width
            visible: header.detail.length > 0
            text: header.detail
            font.family: Appearance.fontFamily
            font.pixelSize: TextStyle.subheadline
            color: Appearance.secondaryText
            elide: Text.ElideRight
        }
    }

    SurfaceButton {
        id: seeAllButton
        anchors.right: parent.right
        anchors.top: parent.top
        visible: header.seeAll
        text: qsTr("See all")
        onClicked: header.seeAllClicked()
    }
}

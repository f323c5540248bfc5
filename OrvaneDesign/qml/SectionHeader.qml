pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import OrvaneDesign

// The head of a page's section: a title, an optional count in a capsule, an optional detail and an
// optional "See all" button.
Item {
    id: header

    property string title: ""
    property var count: undefined
    property string detail: ""
    // Whether the section offers "See all", which sends `seeAll`.
    property bool hasSeeAll: false

    signal seeAll

    implicitHeight: Math.max(titleText.implicitHeight, 24)
    implicitWidth: 400

    Row {
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8

        Text {
            id: titleText

            anchors.verticalCenter: parent.verticalCenter
            text: header.title
            font.family: Appearance.fontFamily
            font.pixelSize: TextStyle.title2
            font.weight: Font.DemiBold
            color: Appearance.text
            Accessible.role: Accessible.Heading
        }

        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            visible: header.count !== undefined && header.count !== null
            width: countText.width + 14
            height: countText.height + 2
            radius: height / 2
            color: Appearance.quaternaryFill

            RollingText {
                id: countText

                anchors.centerIn: parent
                text: visible ? FileBlocks.count(header.count) : ""
                font: Qt.font({ family: Appearance.fontFamily, pixelSize: TextStyle.callout, weight: Font.Medium })
                color: Appearance.secondaryText
            }
        }

        Text {
            anchors.verticalCenter: parent.verticalCenter
            visible: header.detail.length > 0
            text: header.detail
            font.family: Appearance.fontFamily
            font.pixelSize: TextStyle.callout
            color: Appearance.secondaryText
        }
    }

    AbstractButton {
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        visible: header.hasSeeAll
        Accessible.name: qsTr("See all %1").arg(header.title)
        onClicked: header.seeAll()

        contentItem: Row {
            spacing: 3

            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("See all")
                font.family: Appearance.fontFamily
                font.pixelSize: TextStyle.callout
                color: Appearance.secondaryText
            }

            SymbolImage {
                anchors.verticalCenter: parent.verticalCenter
                width: 9
                height: 9
                name: "chevron.right"
                color: Appearance.secondaryText
            }
        }
    }
}

pragma ComponentBehavior: Bound

import QtQuick
import OrvaneDesign
import OrvaneHomeUI

// The clean-up offers: a card per smart list with something to free and the rebuildable space.
Column {
    id: section

    property HomePageState home

    spacing: 12
    HomeSectionHeader {
        width: parent.width
        title: qsTr("Clean up")
        detail: section.home ? section.home.cleanUpDetail : ""
    }
    Row {
        objectName: "nothingToClean"
        visible: section.home ? section.home.nothingToClean : false
        spacing: Spacing.standard
        SymbolImage {
            name: "checkmark.circle"
            pointSize: 15
            color: Appearance.secondaryText
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            text: qsTr("Nothing to clean up right now.")
            font.family: Appearance.fontFamily
            font.pixelSize: TextStyle.body
            color: Appearance.secondaryText
            anchors.verticalCenter: parent.verticalCenter
        }
    }
    CardRows {
        visible: section.home ? !section.home.nothingToClean : true
        width: parent.width
        minimum: 260
        maximum: 6
        spacing: 12
        keepsRows: false
        key: 0
        Repeater {
            model: section.home ? section.home.cleanUpCells : []
            CleanUpCell {
                home: section.home
            }
        }
    }
}

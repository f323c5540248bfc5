pragma ComponentBehavior: Bound

import QtQuick
import OrvaneDesign

// One understood part of a search: its label in the secondary style, its value in medium weight, and
// a remove button when the row was given a remove action.
Item {
    id: chipView

    required property string label
    required property string value
    property bool removable: false

    signal removeRequested()

    implicitWidth: row.implicitWidth + 20
    implicitHeight: row.implicitHeight + 10
    Accessible.role: Accessible.StaticText
    Accessible.name: label + " " + value

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: Appearance.quaternaryFill
        opacity: 0.7
    }

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 5

        Text {
            text: chipView.label
            font.family: Appearance.fontFamily
            font.pixelSize: TextStyle.callout
            color: Appearance.secondaryText
            anchors.verticalCenter: parent.verticalCenter
        }

        Text {
            text: chipView.value
            font.family: Appearance.fontFamily
            font.pixelSize: TextStyle.callout
            font.weight: Font.Medium
            color: Appearance.text
            elide: Text.ElideRight
            maximumLineCount: 1
            anchors.verticalCenter: parent.verticalCenter
        }

        SymbolImage {
            visible: chipView.removable
            name: "xmark.circle.fill"
            pointSize: TextStyle.callout
            color: Appearance.tertiaryText
            width: 14
            height: 14
            anchors.verticalCenter: parent.verticalCenter
            Accessible.role: Accessible.Button
            Accessible.name: "Remove " + chipView.label

            TapHandler {
                onTapped: chipView.removeRequested()
            }
        }
    }
}

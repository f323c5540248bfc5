pragma ComponentBehavior: Bound

import QtQuick
import OrvaneDesign

// The screen shown while the live services are being made: the orb and one line, centred in all the
// room it is given.
Item {
    id: starting

    Accessible.role: Accessible.Pane
    Accessible.name: message.text

    Column {
        anchors.centerIn: parent
        spacing: Spacing.wide

        OrbView {
            anchors.horizontalCenter: parent.horizontalCenter
            size: 88
            activity: "idle"
        }

        Text {
            id: message

            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("Getting Orvane Quon ready")
            font.family: Appearance.fontFamily
            font.pixelSize: TextStyle.title3
            color: Appearance.secondaryText
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }
}

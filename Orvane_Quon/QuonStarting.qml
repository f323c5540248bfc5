pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The screen shown while the live services are being made: a progress indicator and one line of text,
// centred in all the room it is given.
Item {
    id: starting

    Accessible.role: Accessible.Pane
    Accessible.name: message.text

    ColumnLayout {
        anchors.centerIn: parent
        spacing: 18

        // Stands where the orb will go, at the orb's size.
        BusyIndicator {
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: 88
            Layout.preferredHeight: 88
            running: true
            Accessible.name: qsTr("Starting")
        }

        Label {
            id: message

            Layout.alignment: Qt.AlignHCenter
            text: qsTr("Getting Orvane Quon ready")
            // The title-3 size, in the secondary (half-strength) colour of the window's text.
            font.pixelSize: 20
            color: Qt.rgba(starting.palette.windowText.r, starting.palette.windowText.g,
                           starting.palette.windowText.b, 0.55)
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }
}

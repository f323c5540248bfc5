import QtQuick
import OrvaneDesign

// One attached file in the quick bar's capsule: its icon, its name (cut in the middle) and a button
// that removes it.
Rectangle {
    id: chip

    required property string path
    readonly property string name: chip.path.split("/").pop()

    signal remove

    implicitWidth: content.implicitWidth + 10
    implicitHeight: 24
    radius: 12
    color: Appearance.dark ? Qt.rgba(1, 1, 1, 0.06) : Qt.rgba(0, 0, 0, 0.04)
    border.width: 0.5
    border.color: Appearance.dark ? Qt.rgba(1, 1, 1, 0.11) : Qt.rgba(0, 0, 0, 0.08)

    Row {
        id: content

        x: 6
        anchors.verticalCenter: parent.verticalCenter
        spacing: 5

        FileThumbnail {
            anchors.verticalCenter: parent.verticalCenter
            width: 16
            height: 16
            size: 16
            style: "icon"
            path: chip.path
        }

        Text {
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, 120)
            text: chip.name
            textFormat: Text.PlainText
            elide: Text.ElideMiddle
            color: Appearance.text
            font.pixelSize: 12
        }

        Item {
            anchors.verticalCenter: parent.verticalCenter
            width: 14
            height: 14

            SymbolImage {
                anchors.centerIn: parent
                width: 8
                height: 8
                name: "xmark"
                color: Appearance.secondaryText
            }

            MouseArea {
                anchors.fill: parent
                onClicked: chip.remove()
            }

            Accessible.role: Accessible.Button
            Accessible.name: "Remove " + chip.name
        }
    }
}

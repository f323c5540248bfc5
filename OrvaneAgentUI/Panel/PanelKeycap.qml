import QtQuick
import OrvaneDesign

// One key of a shortcut on a small raised cap.
Rectangle {
    id: cap

    property string key: ""
    property real minWidth: 22

    implicitWidth: Math.max(cap.minWidth, label.implicitWidth + 10)
    implicitHeight: 17
    radius: 4.5
    color: PanelInk.raised
    border.width: 0.5
    border.color: PanelInk.keyEdge
    Accessible.ignored: true

    Text {
        id: label

        anchors.centerIn: parent
        text: cap.key
        textFormat: Text.PlainText
        color: Appearance.secondaryText
        font.pixelSize: 11
        font.weight: Font.Medium
    }
}

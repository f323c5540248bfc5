pragma ComponentBehavior: Bound

import QtQuick
import OrvaneDesign
import OrvaneMachineUI

// The icon of one process: its app's icon when it belongs to an app, otherwise a symbol on a rounded
// tile, "applelogo" for a part of the system and "terminal.fill" for the user's own program.
Item {
    id: icon

    required property ProcessLook look
    required property int pid
    required property string name
    property string started: ""
    property real size: 20

    readonly property var found: icon.look.look(icon.pid, icon.name, icon.started)

    implicitWidth: icon.size
    implicitHeight: icon.size
    width: icon.size
    height: icon.size

    Image {
        anchors.fill: parent
        visible: icon.found.source !== ""
        source: icon.found.source
        sourceSize.width: icon.size * 2
        sourceSize.height: icon.size * 2
        fillMode: Image.PreserveAspectFit
        smooth: true
    }

    Rectangle {
        anchors.fill: parent
        visible: icon.found.source === ""
        radius: 6
        color: Appearance.quaternaryFill

        SymbolImage {
            anchors.centerIn: parent
            width: 13
            height: 13
            name: icon.found.symbol
            color: Appearance.secondaryText
        }
    }
}

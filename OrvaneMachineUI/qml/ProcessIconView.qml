pragma ComponentBehavior: Bound

import QtQuick
import OrvaneDesign
import OrvaneMachineUI

// The icon of one process in the activity lists: "gearshape" for a part of the system (never looked
// up), else the icon of its app (by the app's name when it has one), else "terminal".
Item {
    id: processIcon

    required property ProcessLook look
    required property int pid
    required property string name
    property string app: ""
    // "app", "background" or "system".
    property string kind: "background"
    property real size: 16

    readonly property string found: processIcon.kind === "system"
                                    ? "" : processIcon.look.appIcon(processIcon.pid, processIcon.app !== ""
                                                                                     ? processIcon.app : processIcon.name)
    // The app's icon, when the theme can draw it.
    readonly property string source: SystemIcons.drawable(processIcon.found) ? processIcon.found : ""
    readonly property string symbol: processIcon.kind === "system" ? "gearshape" : "terminal"

    implicitWidth: processIcon.size
    implicitHeight: processIcon.size
    width: processIcon.size
    height: processIcon.size

    Image {
        anchors.fill: parent
        visible: processIcon.source !== ""
        source: processIcon.source
        sourceSize.width: processIcon.size * 2
        sourceSize.height: processIcon.size * 2
        smooth: true
    }

    SymbolImage {
        anchors.centerIn: parent
        width: processIcon.size * 0.8
        height: processIcon.size * 0.8
        visible: processIcon.source === ""
        name: processIcon.symbol
        color: Appearance.secondaryText
    }
}

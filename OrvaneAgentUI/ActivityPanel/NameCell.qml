pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import OrvaneDesign
import OrvaneAgentUI

// The first cell of a line of the process table: the icon, the name (an app's as it is, another
// process's display name), and, for a line with lines folded under it, their count on a capsule.
RowLayout {
    id: cell

    required property ProcessLook look
    required property int pid
    required property string name
    property string app: ""
    property string kind: "background"
    // The number of lines folded under the line; -1 for a line of one process.
    property int childCount: -1

    spacing: 7

    ProcessIconView {
        look: cell.look
        pid: cell.pid
        name: cell.name
        app: cell.app
        kind: cell.kind
        size: 16
    }

    Text {
        objectName: "name"
        Layout.fillWidth: true
        text: cell.kind === "app" ? cell.name : cell.look.displayName(cell.name)
        textFormat: Text.PlainText
        font.family: Appearance.fontFamily
        font.pixelSize: TextStyle.body
        color: Appearance.text
        elide: Text.ElideMiddle
        maximumLineCount: 1
    }

    Rectangle {
        objectName: "badge"
        visible: cell.childCount >= 0
        Layout.preferredWidth: badgeText.implicitWidth + 10
        Layout.preferredHeight: badgeText.implicitHeight + 2
        radius: height / 2
        color: Appearance.quaternaryFill

        RollingText {
            id: badgeText

            anchors.centerIn: parent
            // Nothing to lay out while the badge is hidden (a process without a group).
            text: cell.childCount >= 0 ? cell.childCount.toString() : ""
            font: Qt.font({ family: Appearance.fontFamily, pixelSize: TextStyle.caption })
            color: Appearance.secondaryText
        }
    }
}

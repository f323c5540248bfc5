pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import OrvaneDesign
import OrvaneMachineUI

// The first cell of a line of the process table: the icon, the name (an app's as it is, another
// process's display name), and, for a line with lines folded under it, their count on a capsule.
RowLayout {
    id: cell

    required property ProcessLook look
    required property int pid
    required property string name
    property string app: ""
    property string kind: "background"
    // The lines folded under the line, as {line, count}: the line's id and their number; undefined for
    // a line of one process. The two come as one value, so that a cell that takes another line is told
    // of its line and its count at once.
    property var badge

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

    // Made only for a line with lines folded under it: a hidden badge of a line of one process was
    // still listed by the renderer at every frame, its capsule and each digit of its count.
    Repeater {
        model: cell.badge ? 1 : 0

        Rectangle {
            id: badge

            // The line whose count the badge shows: a count rolls only when it changes for the same
            // line (a reused cell that takes another group shows that group's count as it is).
            property string shownLine: ""

            function show() {
                const line = cell.badge ? cell.badge.line : ""
                badgeText.rolls = line === badge.shownLine
                badgeText.text = cell.badge ? cell.badge.count.toString() : ""
                badgeText.rolls = true
                badge.shownLine = line
            }

            objectName: "badge"
            Layout.preferredWidth: badgeText.implicitWidth + 10
            Layout.preferredHeight: badgeText.implicitHeight + 2
            radius: height / 2
            color: Appearance.quaternaryFill
            Component.onCompleted: badge.show()

            Connections {
                target: cell

                function onBadgeChanged() { badge.show() }
            }

            RollingText {
                id: badgeText

                anchors.centerIn: parent
                // Set by show().
                font: Qt.font({ family: Appearance.fontFamily, pixelSize: TextStyle.caption })
                color: Appearance.secondaryText
            }
        }
    }
}

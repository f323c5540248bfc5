pragma ComponentBehavior: Bound

import QtQuick
import OrvaneDesign

// Grey placeholder rows with a sheen that sweeps across them while a run has nothing to show yet.
Column {
    id: rows

    property int count: 3

    readonly property var firstWidths: [150, 190, 120, 170, 140, 180]
    readonly property var secondWidths: [220, 170, 200, 150, 210, 160]
    readonly property color shade: Appearance.dark ? Qt.rgba(1, 1, 1, 0.08) : Qt.rgba(0, 0, 0, 0.07)

    leftPadding: 10
    rightPadding: 10
    Accessible.ignored: true

    Repeater {
        model: rows.count

        delegate: Item {
            id: row

            required property int index

            width: rows.width - 20
            height: 42

            Rectangle {
                id: tile

                x: 10
                anchors.verticalCenter: parent.verticalCenter
                width: 26
                height: 26
                radius: 6
                color: rows.shade
            }

            Column {
                anchors.left: tile.right
                anchors.leftMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                spacing: 6

                Rectangle {
                    width: rows.firstWidths[row.index % 6]
                    height: 8
                    radius: 4
                    color: rows.shade
                }

                Rectangle {
                    width: rows.secondWidths[row.index % 6]
                    height: 6
                    radius: 3
                    color: rows.shade
                    opacity: 0.6
                }
            }

            Rectangle {
                anchors.right: parent.right
                anchors.rightMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                width: 44
                height: 8
                radius: 4
                color: rows.shade
            }
        }
    }
}

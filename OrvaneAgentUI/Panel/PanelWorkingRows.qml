pragma ComponentBehavior: Bound

import QtQuick
import OrvaneDesign

// Grey placeholder rows with a sheen that sweeps across them while a run has nothing to show yet.
Item {
    id: rows

    property int count: 3
    property real topPadding: 0
    property real bottomPadding: 0

    readonly property list<int> firstWidths: [150, 190, 120, 170, 140, 180]
    readonly property list<int> secondWidths: [220, 170, 200, 150, 210, 160]
    readonly property color shade: Appearance.dark ? Qt.rgba(1, 1, 1, 0.08) : Qt.rgba(0, 0, 0, 0.07)

    implicitHeight: rows.topPadding + column.implicitHeight + rows.bottomPadding
    Accessible.ignored: true

    Column {
        id: column

        x: 10
        y: rows.topPadding
        width: rows.width - 20

        Repeater {
            model: rows.count

            delegate: Item {
                id: row

                required property int index

                width: column.width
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

    // The sheen that crosses the rows every 1.3 seconds (none when motion is reduced).
    Item {
        x: column.x
        y: column.y
        width: column.width
        height: column.height
        clip: true
        visible: !Appearance.reduceMotion

        Rectangle {
            id: sheen

            width: column.width / 2
            height: parent.height
            x: -width
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop {
                    position: 0
                    color: "transparent"
                }
                GradientStop {
                    position: 0.5
                    color: Appearance.dark ? Qt.rgba(1, 1, 1, 0.1) : Qt.rgba(1, 1, 1, 0.35)
                }
                GradientStop {
                    position: 1
                    color: "transparent"
                }
            }

            NumberAnimation on x {
                running: rows.visible && !Appearance.reduceMotion
                from: -sheen.width
                to: column.width
                duration: 1300
                easing.type: Easing.InOutQuad
                loops: Animation.Infinite
            }
        }
    }
}

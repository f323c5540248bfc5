pragma ComponentBehavior: Bound

import QtQuick
import OrvaneDesign

// One bar per processor core, grouped by the kind of core with a title under each group; each bar's
// level glides to the core's load. `groups`: [{title, loads, label, value}] as the figures give them.
Item {
    id: bars

    property var groups: []
    property real barHeight: 64
    property real minimumWidth: 0

    implicitWidth: minimumWidth
    implicitHeight: barHeight + 6 + titleMeasure.implicitHeight

    Text {
        id: titleMeasure

        visible: false
        text: " "
        font.family: Appearance.fontFamily
        font.pixelSize: TextStyle.caption
    }

    Row {
        id: groupRow

        readonly property int cores: {
            let count = 0
            for (const group of bars.groups)
                count += group.loads.length
            return count
        }
        // Every bar takes an equal share of what the gaps leave, at least 10 points.
        readonly property real barWidth: cores > 0
            ? Math.max(10, (bars.width - 24 * Math.max(0, bars.groups.length - 1) - 6 * (cores - bars.groups.length)) / cores)
            : 10

        spacing: 24

        // Counts, not the lists: the bars stay from one reading to the next, so their fills glide.
        Repeater {
            model: bars.groups.length

            Column {
                id: group

                required property int index
                readonly property var modelData: bars.groups[index]

                spacing: Spacing.close
                Accessible.role: Accessible.StaticText
                Accessible.name: group.modelData.label
                Accessible.description: group.modelData.value

                Row {
                    spacing: Spacing.close

                    Repeater {
                        model: group.modelData.loads.length

                        Rectangle {
                            id: core

                            required property int index
                            readonly property real modelData: group.modelData.loads[index]

                            width: groupRow.barWidth
                            height: bars.barHeight
                            radius: 4
                            color: Appearance.quaternaryFill

                            GlidingFill {
                                anchors.fill: parent
                                radius: 4
                                share: core.modelData
                            }
                        }
                    }
                }

                Text {
                    width: Math.max(implicitWidth, parent.width)
                    text: group.modelData.title
                    elide: Text.ElideRight
                    font.family: Appearance.fontFamily
                    font.pixelSize: TextStyle.caption
                    color: Appearance.secondaryText
                }
            }
        }
    }
}

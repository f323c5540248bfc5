pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import OrvaneDesign

// The run's one-line steps line: a glyph, what the run is doing and a live count; once the run has
// ended, the number of steps and a chevron, the whole line a button that opens "How it was done", and
// the Undo button beside it.
Item {
    id: stepsLine

    property var line: ({})
    property bool compact: false
    property bool expanded: false
    signal toggled()
    signal undo()

    readonly property bool finished: stepsLine.line.finished ?? false
    readonly property real rowHeight: stepsLine.compact ? 30 : 36

    implicitHeight: stepsLine.rowHeight
    implicitWidth: row.implicitWidth

    Rectangle {
        anchors.fill: parent
        radius: 14
        color: Appearance.quaternaryFill
        visible: !stepsLine.finished && (stepsLine.line.running ?? false)
    }

    RowLayout {
        id: row

        anchors.fill: parent
        spacing: Spacing.standard

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            RowLayout {
                id: content

                anchors.fill: parent
                anchors.leftMargin: Spacing.section
                anchors.rightMargin: Spacing.section
                spacing: Spacing.row

                StepGlyph {
                    kind: stepsLine.line
                }
                Text {
                    objectName: "stepsLineText"
                    // Shrinks and is cut short before the count and the chevron are.
                    Layout.preferredWidth: Math.min(implicitWidth, Math.max(40, content.width - 22 - stepsCount.implicitWidth
                        - liveCount.implicitWidth - 11 - 8 - 5 * content.spacing))
                    text: stepsLine.line.text ?? ""
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    color: (stepsLine.line.muted ?? false) ? Appearance.secondaryText : Appearance.text
                    font.pixelSize: stepsLine.compact ? TextStyle.callout : TextStyle.body
                }
                Text {
                    id: stepsCount

                    visible: text.length > 0
                    text: stepsLine.line.steps ?? ""
                    color: Appearance.tertiaryText
                    font.pixelSize: stepsLine.compact ? TextStyle.caption : TextStyle.callout
                }
                Item {
                    Layout.fillWidth: true
                    Layout.minimumWidth: 8
                }
                CountingFigure {
                    id: liveCount

                    objectName: "stepsLineCount"
                    visible: stepsLine.line.done !== undefined
                    value: stepsLine.line.done ?? 0
                    unit: stepsLine.line.unit ?? ""
                }
                SymbolImage {
                    visible: stepsLine.finished
                    Layout.preferredWidth: 11
                    Layout.preferredHeight: 11
                    name: "chevron.right"
                    color: Appearance.secondaryText
                    rotation: stepsLine.expanded ? 90 : 0
                    Behavior on rotation { NumberAnimation { duration: Motion.reduceMotion ? 0 : 200 } }
                }
            }

            MouseArea {
                anchors.fill: parent
                enabled: stepsLine.finished
                cursorShape: stepsLine.finished ? Qt.PointingHandCursor : Qt.ArrowCursor
                onClicked: stepsLine.toggled()
            }
            Accessible.role: stepsLine.finished ? Accessible.Button : Accessible.StaticText
            Accessible.name: stepsLine.line.text ?? ""
            Accessible.description: stepsLine.finished
                ? (stepsLine.expanded ? "Hides how it was done" : "Shows how it was done") : ""
        }

        SurfaceButton {
            objectName: "undoButton"
            visible: stepsLine.finished && (stepsLine.line.undoTitle ?? "").length > 0
            text: stepsLine.line.undoTitle ?? ""
            symbol: "arrow.uturn.backward"
            onClicked: stepsLine.undo()
        }
    }
}

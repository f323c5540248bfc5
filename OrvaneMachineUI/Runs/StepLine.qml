pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import OrvaneDesign

// One line of "How it was done": a group of steps with its mark, its title, a short detail, and
// "Asks first" before a step that changes something for good, or its live count while it runs.
Item {
    id: stepLine

    property var step: ({})
    property bool compact: false

    implicitHeight: row.implicitHeight + 16
    implicitWidth: row.implicitWidth + 20

    Rectangle {
        anchors.fill: parent
        radius: 14
        color: Appearance.quaternaryFill
        visible: stepLine.step.highlighted ?? false
    }

    RowLayout {
        id: row

        anchors.fill: parent
        anchors.leftMargin: Spacing.section
        anchors.rightMargin: Spacing.section
        anchors.topMargin: Spacing.standard
        anchors.bottomMargin: Spacing.standard
        spacing: Spacing.row

        StepGlyph {
            Layout.alignment: Qt.AlignTop
            kind: stepLine.step
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 3

            Text {
                Layout.fillWidth: true
                text: stepLine.step.title ?? ""
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                color: (stepLine.step.muted ?? false) ? Appearance.secondaryText : Appearance.text
                font.pixelSize: stepLine.compact ? TextStyle.callout : TextStyle.body
            }
            Text {
                Layout.fillWidth: true
                visible: text.length > 0
                text: stepLine.step.detail ?? ""
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                color: Appearance.secondaryText
                font.pixelSize: stepLine.compact ? TextStyle.caption : TextStyle.subheadline
            }
            // How far a running group of several steps has come.
            Rectangle {
                objectName: "stepProgress"
                Layout.fillWidth: true
                Layout.topMargin: 3
                visible: (stepLine.step.total ?? 0) >= 2
                implicitHeight: 4
                radius: 2
                color: Appearance.quaternaryFill

                Rectangle {
                    width: parent.width * Math.min(1, (stepLine.step.done ?? 0) / Math.max(1, stepLine.step.total ?? 1))
                    height: parent.height
                    radius: 2
                    color: Appearance.accent
                }
            }
        }
        RowLayout {
            Layout.alignment: Qt.AlignTop
            visible: stepLine.step.asksFirst ?? false
            spacing: Spacing.tight

            SymbolImage {
                Layout.preferredWidth: 11
                Layout.preferredHeight: 11
                name: "hand.raised"
                color: Appearance.secondaryText
            }
            Text {
                text: "Asks first"
                color: Appearance.secondaryText
                font.pixelSize: TextStyle.caption
            }
        }
        CountingFigure {
            Layout.alignment: Qt.AlignTop
            visible: !(stepLine.step.asksFirst ?? false) && stepLine.step.done !== undefined
            value: stepLine.step.done ?? 0
            unit: stepLine.step.unit ?? ""
        }
    }
}

pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import OrvaneDesign
import OrvaneAgentUI
import OrvaneMachineUI

// One card of the Activity page: the status symbol, the request's words and the line under them, the
// answer, the put-back sentence, the put-back and show buttons, what the run changed and, once it ended,
// how it was done.
ColumnLayout {
    id: row

    // A row of ActivityPageState.rows.
    required property var run
    property RunModel model: null
    property bool offersShow: false

    signal putBack
    signal show

    spacing: 12

    RowLayout {
        Layout.fillWidth: true
        spacing: 12

        Item {
            Layout.preferredWidth: 28
            Layout.preferredHeight: 28
            Layout.alignment: Qt.AlignTop

            SymbolImage {
                objectName: "activity.status"
                anchors.centerIn: parent
                visible: !row.run.spins
                name: row.run.symbol
                pointSize: TextStyle.title2
                color: Appearance.colours[row.run.color] ?? Appearance.secondaryText
                Accessible.role: Accessible.Graphic
                Accessible.name: row.run.label
            }
            BusyMark {
                anchors.centerIn: parent
                visible: row.run.spins
                running: visible
                implicitWidth: 18
                implicitHeight: 18
                Accessible.name: row.run.label
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop
            spacing: 3

            Text {
                objectName: "activity.request"
                Layout.fillWidth: true
                text: row.run.request
                wrapMode: Text.Wrap
                font.family: Appearance.fontFamily
                font.pixelSize: TextStyle.headline
                font.weight: Font.DemiBold
                color: Appearance.text
            }
            Text {
                objectName: "activity.line"
                Layout.fillWidth: true
                text: row.run.line
                wrapMode: Text.Wrap
                font.family: Appearance.fontFamily
                font.pixelSize: TextStyle.subheadline
                color: Appearance.secondaryText
            }
            Text {
                objectName: "activity.answer"
                Layout.fillWidth: true
                Layout.topMargin: 4
                visible: row.run.answer.length > 0
                text: row.run.answer
                wrapMode: Text.Wrap
                maximumLineCount: 3
                elide: Text.ElideRight
                font.family: Appearance.fontFamily
                font.pixelSize: TextStyle.callout
                color: Appearance.text
            }
            RowLayout {
                objectName: "activity.putBack"
                Layout.fillWidth: true
                visible: row.run.putBackSentence.length > 0
                spacing: 5

                SymbolImage {
                    Layout.preferredWidth: 13
                    Layout.preferredHeight: 13
                    name: "arrow.uturn.backward.circle"
                    color: Appearance.secondaryText
                }
                Text {
                    Layout.fillWidth: true
                    text: row.run.putBackSentence
                    wrapMode: Text.Wrap
                    font.family: Appearance.fontFamily
                    font.pixelSize: TextStyle.callout
                    color: Appearance.secondaryText
                }
            }
        }

        SurfaceButton {
            objectName: "activity.undo"
            Layout.alignment: Qt.AlignTop
            visible: row.run.undoTitle.length > 0
            text: row.run.undoTitle
            symbol: "arrow.uturn.backward"
            onClicked: row.putBack()
        }

        ToolButton {
            objectName: "activity.show"
            Layout.alignment: Qt.AlignTop
            visible: row.offersShow
            flat: true
            implicitWidth: 28
            implicitHeight: 28
            PageHelp.text: qsTr("Show this request in the conversation")
            ToolTip.visible: hovered && PageHelp.shown.length > 0
            ToolTip.delay: 800
            ToolTip.text: PageHelp.shown
            Accessible.name: qsTr("Show")
            onClicked: row.show()

            contentItem: SymbolImage {
                name: "arrow.up.forward"
                color: Appearance.secondaryText
            }
        }
    }

    // Read only for a run whose changes are listed.
    RunCard {
        id: card

        model: row.run.showsChanges ? row.model : null
        runID: row.run.runId
    }

    // Nothing in it reads as put back: the put-back sentence above tells that.
    ChangeList {
        objectName: "activity.changes"
        Layout.fillWidth: true
        visible: row.run.showsChanges
        gallery: card.heldChanges
        restorable: card.restorableIDs
        limit: 6
        total: card.changeCount
        collapsible: false
    }

    RunDetails {
        objectName: "activity.details"
        Layout.fillWidth: true
        visible: row.run.showsDetails
        model: row.model
        runID: row.run.runId
    }
}

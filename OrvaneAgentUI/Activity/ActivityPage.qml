pragma ComponentBehavior: Bound

import QtQuick
import OrvaneDesign
import OrvaneAgentUI
import OrvaneMachineUI

// The Activity page: every request since the application started, newest first, one card each with what
// it changed and what left this computer, a button to put its changes back and one to show it in the
// conversation. The cards arrive one after another from above.
Item {
    id: page

    required property ActivityPageState state
    property bool pageScrolls: true

    PageColumn {
        anchors.fill: parent
        maxWidth: 2000
        spacing: 22
        pageScrolls: page.pageScrolls

        heading: PageHeading {
            title: qsTr("Activity")
            line: page.state.headingLine
        }

        EmptyState {
            objectName: "activity.empty"
            visible: !page.state.hasRows
            width: parent ? parent.width : 0
            height: Math.max(280, implicitHeight)
            title: qsTr("Nothing yet")
            symbol: "clock"
            message: qsTr("Each request shows here with what changed, what left this computer and a way to undo it.")
        }

        CardRows {
            objectName: "activity.runs"
            visible: page.state.hasRows
            width: parent ? parent.width : 0
            minimum: 520
            maximum: 3
            spacing: 16
            keepsRows: false

            // One card per run; a run that moves on changes its card's words, not the card.
            Repeater {
                visible: false
                model: page.state.rows

                // The card's place is laid out at once; only what it shows arrives.
                Item {
                    id: place

                    // The run's row: its roles, each told when it changes.
                    required property var model

                    objectName: place.model.frameName
                    implicitHeight: row.implicitHeight + 2 * card.padding

                    Arrival {
                        width: place.width
                        height: place.height
                        kind: "fromAbove"
                        delay: place.model.delay
                        shown: false
                        Component.onCompleted: shown = true

                        // As high as its own content, not the row's tallest card.
                        PageCard {
                            id: card

                            width: place.width
                            padding: 18

                            ActivityRowView {
                                id: row

                                width: parent.width
                                run: place.model
                                model: page.state.model
                                offersShow: page.state.offersShow
                                onPutBack: page.state.putBack(place.model.runId)
                                onShow: page.state.show(place.model.runId)
                            }
                        }
                    }
                }
            }
        }
    }
}

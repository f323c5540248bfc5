pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import OrvaneDesign
import OrvaneAgentUI
import OrvaneMachineUI

// The routines page: a new routine typed as one sentence, the routines with when they run next and how
// their last run went, and the recent runs of all of them.
Item {
    id: page

    required property RoutinesPageState state
    property bool pageScrolls: true

    Component.onCompleted: page.state.appear()
    Component.onDestruction: page.state.disappear()

    component RoutinesSymbol: Item {
        id: routineSymbol

        property bool isArrival
        property bool isPaused

        width: 36
        height: 36

        Rectangle {
            anchors.fill: parent
            radius: 10
            color: routineSymbol.isPaused ? Appearance.quaternaryFill : Qt.alpha(Appearance.accent, 0.14)
        }

        SymbolImage {
            anchors.centerIn: parent
            name: routineSymbol.isArrival ? "folder" : "clock"
            pointSize: TextStyle.title3
            color: routineSymbol.isPaused ? Appearance.secondaryText : Appearance.accent
        }
    }

    PageColumn {
        anchors.fill: parent
        maxWidth: 760
        spacing: 22
        pageScrolls: page.pageScrolls

        heading: PageHeading {
            title: qsTr("Routines")
            line: page.state.headingLine
        }

        Column {
            objectName: "routines.new"
            width: parent ? parent.width : 0
            spacing: 10

            SectionHeader {
                width: parent.width
                title: qsTr("New routine")
            }

            Item {
                width: parent.width
                implicitHeight: newCard.implicitHeight + 28

                DrawnSurface {
                    anchors.fill: parent
                    radius: 20
                }

                Column {
                    id: newCard

                    x: 14
                    y: 14
                    width: parent.width - 28
                    spacing: 10

                    Row {
                        width: parent.width
                        spacing: 10

                        ScrollView {
                            width: parent.width - makeButton.width - 10
                            height: Math.min(Math.max(field.implicitHeight, 28), 3 * field.font.pixelSize * 1.3 + 12)
                            anchors.verticalCenter: parent.verticalCenter

                            TextArea {
                                id: field

                                objectName: "routines.sentence"
                                text: page.state.sentence
                                placeholderText: page.state.placeholder
                                wrapMode: TextArea.Wrap
                                font.family: Appearance.fontFamily
                                font.pixelSize: TextStyle.body
                                color: Appearance.text
                                placeholderTextColor: Appearance.tertiaryText
                                background: null
                                Accessible.name: qsTr("New routine")
                                onTextChanged: page.state.sentence = text
                                Keys.onReturnPressed: event => {
                                    if (event.modifiers & Qt.ShiftModifier) {
                                        event.accepted = false
                                        return
                                    }
                                    page.state.make()
                                }
                            }
                        }

                        SurfaceButton {
                            id: makeButton

                            objectName: "routines.make"
                            anchors.verticalCenter: parent.verticalCenter
                            text: qsTr("Make Routine")
                            prominent: true
                            enabled: page.state.canMake
                            onClicked: page.state.make()
                        }
                    }

                    Row {
                        objectName: "routines.hint"
                        width: parent.width
                        spacing: 6
                        height: hintText.font.pixelSize * 2.6

                        SymbolImage {
                            name: page.state.hintSymbol
                            pointSize: TextStyle.callout
                            color: Appearance.secondaryText
                        }

                        Text {
                            id: hintText

                            width: parent.width - 24
                            text: page.state.hintText
                            wrapMode: Text.Wrap
                            maximumLineCount: 2
                            elide: Text.ElideRight
                            font.family: Appearance.fontFamily
                            font.pixelSize: TextStyle.callout
                            color: Appearance.secondaryText
                        }
                    }
                }
            }
        }

        Column {
            objectName: "routines.list"
            width: parent ? parent.width : 0
            spacing: 10

            SectionHeader {
                width: parent.width
                title: qsTr("Your routines")
            }

            Item {
                width: parent.width
                implicitHeight: routineStack.implicitHeight

                DrawnSurface {
                    anchors.fill: parent
                    radius: 20
                }

                Column {
                    id: routineStack

                    width: parent.width

                    Text {
                        objectName: "routines.empty"
                        visible: page.state.routineRows.length === 0
                        width: parent.width
                        padding: 14
                        text: page.state.emptyText
                        wrapMode: Text.Wrap
                        font.family: Appearance.fontFamily
                        font.pixelSize: TextStyle.callout
                        color: Appearance.secondaryText
                    }

                    Repeater {
                        model: page.state.routineRows

                        Column {
                            id: routineRow

                            required property var modelData
                            required property int index

                            width: parent ? parent.width : 0

                            Item {
                                visible: routineRow.index > 0
                                width: parent.width
                                height: 1

                                Rectangle {
                                    x: 62
                                    width: parent.width - 62
                                    height: 1
                                    color: Appearance.separator
                                }
                            }

                            Item {
                                objectName: "routines.row." + routineRow.index
                                width: parent.width
                                implicitHeight: Math.max(texts.implicitHeight, 36) + 28

                                RoutinesSymbol {
                                    x: 14
                                    y: 14
                                    isArrival: routineRow.modelData.isArrival
                                    isPaused: routineRow.modelData.paused
                                }

                                Column {
                                    id: texts

                                    x: 14 + 36 + 12
                                    y: 14
                                    width: parent.width - x - 12 - buttons.width - 14
                                    spacing: 3

                                    Text {
                                        width: parent.width
                                        text: routineRow.modelData.when
                                        wrapMode: Text.Wrap
                                        font.family: Appearance.fontFamily
                                        font.pixelSize: TextStyle.headline
                                        font.weight: Font.DemiBold
                                        color: Appearance.text
                                    }

                                    Text {
                                        width: parent.width
                                        text: routineRow.modelData.work
                                        wrapMode: Text.Wrap
                                        font.family: Appearance.fontFamily
                                        font.pixelSize: TextStyle.body
                                        color: Appearance.text
                                    }

                                    Text {
                                        width: parent.width
                                        text: routineRow.modelData.next
                                        font.family: Appearance.fontFamily
                                        font.pixelSize: TextStyle.subheadline + 1
                                        color: Appearance.secondaryText
                                    }

                                    Row {
                                        visible: routineRow.modelData.lastRun.length > 0
                                        width: parent.width
                                        spacing: 5

                                        SymbolImage {
                                            name: routineRow.modelData.lastSymbol
                                            pointSize: TextStyle.subheadline
                                            color: Appearance.secondaryText
                                        }

                                        Text {
                                            width: parent.width - 20
                                            text: routineRow.modelData.lastRun
                                            wrapMode: Text.Wrap
                                            maximumLineCount: 3
                                            elide: Text.ElideRight
                                            font.family: Appearance.fontFamily
                                            font.pixelSize: TextStyle.subheadline + 1
                                            color: Appearance.secondaryText
                                        }
                                    }

                                    SurfaceButton {
                                        objectName: "routines.doItNow"
                                        visible: routineRow.modelData.waiting
                                        text: qsTr("Do It Now")
                                        ToolTip.visible: hovered
                                        ToolTip.delay: 800
                                        ToolTip.text: qsTr("Asks Orvane to do it now, while you're here to answer")
                                        onClicked: page.state.doItNow(routineRow.index)
                                    }
                                }

                                Row {
                                    id: buttons

                                    anchors.right: parent.right
                                    anchors.rightMargin: 14
                                    y: 14
                                    spacing: 8

                                    SurfaceButton {
                                        objectName: "routines.pause"
                                        text: routineRow.modelData.paused ? qsTr("Resume") : qsTr("Pause")
                                        onClicked: page.state.togglePause(routineRow.index)
                                    }

                                    SurfaceButton {
                                        objectName: "routines.delete"
                                        text: qsTr("Delete…")
                                        destructive: true
                                        onClicked: page.state.askToDelete(routineRow.index)
                                    }
                                }
                            }
                        }
                    }
                }
            }

            Row {
                objectName: "routines.note"
                leftPadding: 4
                rightPadding: 4
                width: parent.width
                spacing: 6

                SymbolImage {
                    name: page.state.noteSymbol
                    pointSize: TextStyle.callout
                    color: Appearance.secondaryText
                }

                Text {
                    width: parent.width - 30
                    text: page.state.note
                    wrapMode: Text.Wrap
                    font.family: Appearance.fontFamily
                    font.pixelSize: TextStyle.callout
                    color: Appearance.secondaryText
                }
            }
        }

        Column {
            objectName: "routines.runs"
            width: parent ? parent.width : 0
            visible: page.state.runRows.length > 0
            spacing: 10

            SectionHeader {
                width: parent.width
                title: qsTr("Recent runs")
            }

            Item {
                width: parent.width
                implicitHeight: runStack.implicitHeight

                DrawnSurface {
                    anchors.fill: parent
                    radius: 20
                }

                Column {
                    id: runStack

                    width: parent.width

                    Repeater {
                        model: page.state.runRows

                        Column {
                            id: runRow

                            required property var modelData
                            required property int index

                            width: parent ? parent.width : 0

                            SettingsDivider { visible: runRow.index > 0 }

                            Item {
                                width: parent.width
                                implicitHeight: runTexts.implicitHeight + 28

                                SymbolImage {
                                    x: 14 + (28 - width) / 2
                                    y: 14
                                    name: runRow.modelData.symbol
                                    pointSize: TextStyle.title3
                                    color: Appearance.secondaryText
                                }

                                Column {
                                    id: runTexts

                                    x: 14 + 28 + 12
                                    y: 14
                                    width: parent.width - x - 14
                                    spacing: 2

                                    Text {
                                        width: parent.width
                                        text: runRow.modelData.title
                                        wrapMode: Text.Wrap
                                        font.family: Appearance.fontFamily
                                        font.pixelSize: TextStyle.subheadline + 1
                                        font.weight: Font.DemiBold
                                        color: Appearance.text
                                    }

                                    Text {
                                        width: parent.width
                                        text: runRow.modelData.text
                                        wrapMode: Text.Wrap
                                        maximumLineCount: 3
                                        elide: Text.ElideRight
                                        font.family: Appearance.fontFamily
                                        font.pixelSize: TextStyle.subheadline + 1
                                        color: Appearance.secondaryText
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
    }

    Dialog {
        id: confirm

        objectName: "routines.confirmDelete"
        x: Math.round((page.width - width) / 2)
        y: Math.round((page.height - height) / 3)
        width: Math.min(420, page.width - 40)
        modal: true
        visible: page.state.asksToDelete
        title: page.state.deleteTitle
        onRejected: page.state.cancelDelete()

        Label {
            width: Math.min(420, page.width - 40) - confirm.leftPadding - confirm.rightPadding
            text: page.state.deleteMessage
            wrapMode: Label.Wrap
            font.family: Appearance.fontFamily
            font.pixelSize: TextStyle.body
            color: Appearance.text
        }

        footer: Row {
            layoutDirection: Qt.RightToLeft
            spacing: 8
            padding: 14

            SurfaceButton {
                objectName: "routines.confirmDelete.delete"
                text: qsTr("Delete")
                prominent: true
                destructive: true
                onClicked: page.state.confirmDelete()
            }

            SurfaceButton {
                text: qsTr("Cancel")
                onClicked: page.state.cancelDelete()
            }
        }
    }
}

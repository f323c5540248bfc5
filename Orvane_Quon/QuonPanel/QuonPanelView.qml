pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import OrvaneDesign
import OrvaneMachineUI
import OrvaneQuon

// The menu bar panel's content: a header with the orb, the name and the status line; four reading
// tiles; what is busy right now; the Balance the Load card; the file search and the file list. Its
// implicit height is its content's, which the panel window follows.
Item {
    id: view

    required property PanelModel model

    implicitWidth: 400
    implicitHeight: column.implicitHeight + 32

    Keys.onEscapePressed: view.model.close()

    // The panel's own rounded surface, tinted for the look; square where nothing blends the window's
    // transparent corners with what lies behind them.
    Rectangle {
        anchors.fill: parent
        radius: Appearance.composited ? 24 : 0
        color: Appearance.window
        border.width: 0.75
        border.color: Appearance.drawnBorder
        Rectangle {
            anchors.fill: parent
            radius: Appearance.composited ? 24 : 0
            color: Appearance.dark ? Qt.rgba(0, 0, 0, 0.22) : Qt.rgba(1, 1, 1, 0.12)
        }
    }

    Column {
        id: column

        x: 16
        y: 16
        width: view.width - 32
        spacing: Spacing.card

        // Header.
        Row {
            width: column.width
            height: 32
            spacing: Spacing.standard

            Image {
                width: 32
                height: 32
                anchors.verticalCenter: parent.verticalCenter
                // The look is part of the address, so that the orb is drawn again when it changes;
                // the picture is small and made at once, so none is kept after the panel closes.
                source: "image://stillorb/idle/" + (Appearance.dark ? "dark" : "light")
                cache: false
                fillMode: Image.PreserveAspectFit
            }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                width: column.width - 32 - 20 - 24
                Text {
                    text: "Orvane Quon"
                    font.family: Appearance.fontFamily
                    font.pixelSize: TextStyle.headline
                    font.weight: Font.DemiBold
                    color: Appearance.text
                }
                Text {
                    width: parent.width
                    text: view.model.statusLine
                    font.family: Appearance.fontFamily
                    font.pixelSize: TextStyle.subheadline
                    color: Appearance.secondaryText
                    elide: Text.ElideRight
                }
            }
            RoundButton {
                width: 24
                height: 24
                anchors.verticalCenter: parent.verticalCenter
                flat: true
                Accessible.name: "Open Orvane Quon"
                ToolTip.visible: hovered
                ToolTip.text: "Open Orvane Quon"
                onClicked: view.model.openMainWindow()
                contentItem: SymbolImage {
                    name: "arrow.up.forward.app"
                    color: Appearance.text
                    pointSize: 13
                }

                FocusRing {
                    controlRadius: 12
                }
            }
        }

        // Reading tiles.
        Row {
            id: tiles

            width: column.width
            spacing: Spacing.standard

            Repeater {
                model: view.model.tiles

                delegate: Item {
                    id: tile

                    required property var modelData

                    width: (tiles.width - 3 * tiles.spacing) / 4
                    height: 44

                    DrawnSurface {
                        anchors.fill: parent
                        radius: 12
                    }
                    Row {
                        x: 8
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: Spacing.close

                        PanelGauge {
                            id: gauge

                            anchors.verticalCenter: parent.verticalCenter
                            visible: tile.modelData.gauge
                            share: tile.modelData.share
                            level: tile.modelData.level
                            dots: tile.modelData.dots
                        }
                        Column {
                            anchors.verticalCenter: parent.verticalCenter
                            width: tile.width - 16 - (gauge.visible ? 22 : 0)
                            Text {
                                width: parent.width
                                text: tile.modelData.value
                                font.family: Appearance.fontFamily
                                font.pixelSize: TextStyle.callout
                                font.weight: Font.DemiBold
                                color: Appearance.text
                                fontSizeMode: Text.HorizontalFit
                                minimumPixelSize: Math.round(TextStyle.callout * 0.75)
                                elide: Text.ElideRight
                            }
                            Text {
                                text: tile.modelData.title
                                font.family: Appearance.fontFamily
                                font.pixelSize: TextStyle.caption - 1
                                color: Appearance.secondaryText
                            }
                        }
                    }
                }
            }
        }

        // Busy right now.
        Column {
            width: column.width
            spacing: Spacing.standard

            PanelTitle {
                text: "Busy right now"
            }
            Item {
                width: column.width
                height: busy.implicitHeight + 8

                DrawnSurface {
                    anchors.fill: parent
                    radius: 16
                }
                Column {
                    id: busy

                    y: 4
                    width: parent.width

                    PanelPlaceholder {
                        visible: view.model.busyRows.length === 0
                        width: busy.width
                        text: view.model.busyPlaceholder
                    }
                    Repeater {
                        model: view.model.busyRows

                        delegate: UsingRow {
                            required property var modelData
                            required property int index

                            width: busy.width
                            row: modelData
                            first: index === 0
                            look: view.model.look
                            onChosen: action => view.model.runAction(modelData.pid, action)
                        }
                    }
                }
            }
        }

        // Balance the Load.
        Item {
            width: column.width
            height: balance.implicitHeight + 16

            DrawnSurface {
                anchors.fill: parent
                radius: 16
            }
            BalanceView {
                id: balance

                x: 12
                y: 8
                width: parent.width - 24
                model: view.model.balance
                look: view.model.look
                compact: true
            }
        }

        // Search field.
        Item {
            width: column.width
            height: 36

            DrawnSurface {
                anchors.fill: parent
                radius: 18
            }
            SymbolImage {
                x: 12
                anchors.verticalCenter: parent.verticalCenter
                width: 14
                height: 14
                name: "magnifyingglass"
                color: Appearance.secondaryText
            }
            TextField {
                id: field

                x: 34
                width: parent.width - 34 - (clear.visible ? 32 : 12)
                anchors.verticalCenter: parent.verticalCenter
                placeholderText: "Search files by name"
                placeholderTextColor: Appearance.tertiaryText
                color: Appearance.text
                font.family: Appearance.fontFamily
                font.pixelSize: TextStyle.body
                background: null
                focus: true
                text: view.model.searchText
                onTextEdited: view.model.searchText = text
                Keys.onReturnPressed: event => {
                    event.accepted = view.model.pressReturn((event.modifiers & Qt.ControlModifier) !== 0,
                                                            (event.modifiers & Qt.AltModifier) !== 0)
                }
                Keys.onEnterPressed: event => {
                    event.accepted = view.model.pressReturn((event.modifiers & Qt.ControlModifier) !== 0,
                                                            (event.modifiers & Qt.AltModifier) !== 0)
                }
                Keys.onDownPressed: view.model.down()
                Keys.onUpPressed: view.model.up()
                Keys.onEscapePressed: view.model.close()
            }
            MouseArea {
                id: clear

                visible: field.text.length > 0
                width: 24
                height: 24
                anchors.right: parent.right
                anchors.rightMargin: Spacing.standard
                anchors.verticalCenter: parent.verticalCenter
                Accessible.name: "Clear"
                Accessible.role: Accessible.Button
                onClicked: view.model.searchText = ""
                SymbolImage {
                    anchors.centerIn: parent
                    width: 14
                    height: 14
                    name: "xmark.circle.fill"
                    color: Appearance.secondaryText
                }
            }
        }

        // Files.
        Column {
            width: column.width
            spacing: Spacing.standard

            PanelTitle {
                text: view.model.filesTitle
            }
            Item {
                width: column.width
                height: files.implicitHeight + 8

                DrawnSurface {
                    anchors.fill: parent
                    radius: 16
                }
                Column {
                    id: files

                    x: 4
                    y: 4
                    width: parent.width - 8

                    PanelPlaceholder {
                        visible: view.model.files.length === 0
                        width: files.width
                        text: view.model.filesPlaceholder
                    }
                    Repeater {
                        model: view.model.files

                        delegate: PanelFileRow {
                            required property var modelData
                            required property int index

                            width: files.width
                            file: modelData
                            selected: index === view.model.selected
                            onHovered: view.model.selected = index
                            onOpened: modifiers => view.model.openAt(index, (modifiers & Qt.ControlModifier) !== 0,
                                                                     (modifiers & Qt.AltModifier) !== 0)
                        }
                    }
                }
            }
        }
    }

    // The question before an app is asked to quit, over the panel; closing it in any other way than
    // its Quit button answers no.
    QuonQuestion {
        question: Object.keys(view.model.quitAsk).length > 0 ? view.model.quitAsk : null
        onAnswered: confirmed => view.model.answerQuit(confirmed)
    }
}

pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import OrvaneDesign
import OrvaneMachineUI

// One process in full: who it is, its live figures, what it is for and why it may be busy, where its
// program lives, and the two ways to quit it, each of which only asks; up while the model shows a
// process in detail.
Dialog {
    id: sheet

    required property ActivityPanelState state
    property ProcessLook look: null
    // Whether the panel that holds it is on screen; a hidden panel keeps its process for later.
    property bool shown: true

    objectName: "activity.sheet"
    x: Math.round(((parent ? parent.width : 0) - width) / 2)
    y: Math.round(((parent ? parent.height : 0) - height) / 2)
    width: 560
    height: Math.min(560, parent ? parent.height - 40 : 560)
    modal: true
    padding: Spacing.page
    visible: sheet.shown && sheet.state.hasDetail
    closePolicy: Popup.CloseOnEscape
    // Every closing by the user clears the model's process, which is what keeps the sheet up.
    onClosed: if (sheet.shown) sheet.state.closeDetail()
    // Opaque: the table under the sheet must not show through its figures.
    background: SolidSurface { radius: 16 }

    Column {
        width: sheet.availableWidth
        height: sheet.availableHeight
        spacing: Spacing.card
        focus: true
        Keys.onReturnPressed: sheet.close()
        Keys.onEnterPressed: sheet.close()

        Item {
            width: parent.width
            height: Math.max(40, titles.implicitHeight)

            // Made only with a look (a 0/1 repeater, since this Qt's Loader cannot make a bound component).
            Repeater {
                model: sheet.look !== null ? 1 : 0

                ProcessIconView {
                    look: sheet.look as ProcessLook
                    pid: sheet.state.detailPid
                    name: sheet.state.detailTitle
                    app: sheet.state.detailApp
                    kind: sheet.state.detailKind
                    size: 40
                }
            }

            Column {
                id: titles

                x: 52
                width: parent.width - 52 - done.width - 12
                spacing: 3

                Text {
                    width: parent.width
                    elide: Text.ElideRight
                    text: sheet.state.detailTitle
                    textFormat: Text.PlainText
                    font.family: Appearance.fontFamily
                    font.pixelSize: TextStyle.title2
                    font.weight: Font.DemiBold
                    color: Appearance.text
                }

                Text {
                    objectName: "sheet.subtitle"
                    width: parent.width
                    wrapMode: Text.Wrap
                    text: sheet.state.detailSubtitle
                    textFormat: Text.PlainText
                    font.family: Appearance.fontFamily
                    font.pixelSize: TextStyle.callout
                    color: Appearance.secondaryText
                }
            }

            SurfaceButton {
                id: done

                objectName: "sheet.done"
                anchors.right: parent.right
                text: qsTr("Done")
                onClicked: sheet.close()
            }
        }

        BusyMark {
            visible: !sheet.state.detailLoaded
            running: visible
            implicitWidth: 18
            implicitHeight: 18
        }

        Column {
            visible: sheet.state.detailLoaded
            width: parent.width
            spacing: Spacing.close

            Text {
                width: parent.width
                wrapMode: Text.Wrap
                text: sheet.state.detailAbout
                textFormat: Text.PlainText
                font.family: Appearance.fontFamily
                font.pixelSize: TextStyle.body
                color: Appearance.text
            }

            Text {
                visible: text.length > 0
                width: parent.width
                wrapMode: Text.Wrap
                text: sheet.state.detailBusy
                textFormat: Text.PlainText
                font.family: Appearance.fontFamily
                font.pixelSize: TextStyle.callout
                color: Appearance.secondaryText
            }
        }

        Column {
            objectName: "sheet.figures"
            width: parent.width
            spacing: 7

            Repeater {
                model: sheet.state.detailFigures

                Row {
                    id: figure

                    required property var modelData

                    spacing: Spacing.wide

                    Text {
                        width: 80
                        text: figure.modelData.label
                        font.family: Appearance.fontFamily
                        font.pixelSize: TextStyle.callout
                        color: Appearance.secondaryText
                    }

                    Text {
                        width: sheet.availableWidth - 98
                        wrapMode: Text.Wrap
                        text: figure.modelData.value
                        textFormat: Text.PlainText
                        font.family: Appearance.fontFamily
                        font.pixelSize: TextStyle.callout
                        color: Appearance.text
                    }
                }
            }
        }

        Row {
            visible: sheet.state.detailPath.length > 0
            width: parent.width
            spacing: Spacing.wide

            Text {
                id: whereLabel

                width: 80
                text: qsTr("Where")
                font.family: Appearance.fontFamily
                font.pixelSize: TextStyle.callout
                color: Appearance.secondaryText
            }

            Text {
                width: parent.width - whereLabel.width - reveal.width - 36
                text: sheet.state.detailPath
                textFormat: Text.PlainText
                elide: Text.ElideMiddle
                maximumLineCount: 2
                wrapMode: Text.WrapAnywhere
                font.family: Appearance.fontFamily
                font.pixelSize: TextStyle.callout
                color: Appearance.text
            }

            SurfaceButton {
                id: reveal

                text: qsTr("Show in File Manager")
                onClicked: sheet.state.revealDetail()
            }
        }
    }

    footer: Item {
        implicitHeight: 54

        Row {
            x: 22
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 44 - quitButtons.width - 12
            spacing: Spacing.close
            visible: sheet.state.detailReason.length > 0

            SymbolImage {
                width: 14
                height: 14
                name: "lock"
                color: Appearance.secondaryText
            }

            Text {
                objectName: "sheet.reason"
                width: parent.width - 20
                wrapMode: Text.Wrap
                text: sheet.state.detailReason
                textFormat: Text.PlainText
                font.family: Appearance.fontFamily
                font.pixelSize: TextStyle.callout
                color: Appearance.secondaryText
            }
        }

        Row {
            id: quitButtons

            anchors.right: parent.right
            anchors.rightMargin: Spacing.page
            anchors.verticalCenter: parent.verticalCenter
            spacing: Spacing.standard

            SurfaceButton {
                objectName: "sheet.forceQuit"
                text: qsTr("Force Quit\u2026")
                enabled: !sheet.state.detailRefused
                onClicked: sheet.state.askToQuitDetail(true)
            }

            SurfaceButton {
                objectName: "sheet.quit"
                text: qsTr("Quit\u2026")
                prominent: true
                enabled: !sheet.state.detailRefused
                onClicked: sheet.state.askToQuitDetail(false)
            }
        }
    }
}

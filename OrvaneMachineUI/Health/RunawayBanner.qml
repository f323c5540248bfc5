pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import OrvaneDesign
import OrvaneMachineUI

// The card about a runaway app above the gauges: its icon (an orange warning without one), what ran away,
// what it uses now, a way to ask it to quit after a confirmation that names it, and "Done", which only
// dismisses the alert. The quit request asks the app to close its windows, so it can ask to save first.
PageCard {
    id: banner

    required property RunawaySpotlight spotlight
    // Draws the app's icon, when the host gives it.
    property ProcessLook look: null
    readonly property string foundIcon: banner.look !== null ? banner.look.appIcon(banner.spotlight.pid,
                                                                                    banner.spotlight.app) : ""
    // The app's icon, when the theme can draw it; else the warning symbol.
    readonly property string iconSource: SystemIcons.drawable(banner.foundIcon) ? banner.foundIcon : ""

    padding: Spacing.wide

    Item {
        width: parent.width
        implicitHeight: Math.max(picture.height, texts.implicitHeight, buttons.implicitHeight)

        Item {
            id: picture

            width: 36
            height: 36
            anchors.verticalCenter: parent.verticalCenter

            Image {
                anchors.fill: parent
                visible: banner.iconSource !== ""
                source: banner.iconSource
                sourceSize.width: 72
                sourceSize.height: 72
                fillMode: Image.PreserveAspectFit
            }

            SymbolImage {
                anchors.centerIn: parent
                visible: banner.iconSource === ""
                name: "exclamationmark.triangle"
                color: HealthColors.orange
                pointSize: TextStyle.title2
            }
        }

        Column {
            id: texts

            anchors.left: picture.right
            anchors.leftMargin: Spacing.group
            anchors.right: buttons.left
            anchors.rightMargin: Spacing.row
            anchors.verticalCenter: parent.verticalCenter
            spacing: 3

            Text {
                objectName: "spotlight.title"
                width: parent.width
                text: banner.spotlight.title
                elide: Text.ElideRight
                font.family: Appearance.fontFamily
                font.pixelSize: TextStyle.headline
                font.weight: Font.DemiBold
                color: Appearance.text
            }

            Text {
                objectName: "spotlight.line"
                width: parent.width
                text: banner.spotlight.line
                wrapMode: Text.Wrap
                font.family: Appearance.fontFamily
                font.pixelSize: TextStyle.subheadline
                color: Appearance.secondaryText
            }
        }

        Row {
            id: buttons

            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: Spacing.standard

            SurfaceButton {
                objectName: "spotlight.quit"
                visible: banner.spotlight.canQuit
                text: banner.spotlight.quitButton
                onClicked: confirm.open()
            }

            SurfaceButton {
                objectName: "spotlight.done"
                text: "Done"
                onClicked: banner.spotlight.done()
            }
        }
    }

    Dialog {
        id: confirm

        objectName: "spotlight.confirm"
        parent: Overlay.overlay
        x: parent ? Math.round((parent.width - width) / 2) : 0
        y: parent ? Math.round((parent.height - height) / 3) : 0
        width: 400
        modal: true
        title: banner.spotlight.confirmTitle

        Label {
            width: parent.width
            text: banner.spotlight.confirmMessage
            wrapMode: Label.Wrap
            font.family: Appearance.fontFamily
            font.pixelSize: TextStyle.body
            color: Appearance.text
        }

        footer: Row {
            layoutDirection: Qt.RightToLeft
            spacing: Spacing.standard
            padding: Spacing.group

            SurfaceButton {
                objectName: "spotlight.confirm.quit"
                text: "Quit"
                prominent: true
                destructive: true
                onClicked: {
                    confirm.close()
                    banner.spotlight.quit()
                }
            }

            SurfaceButton {
                text: "Cancel"
                onClicked: confirm.close()
            }
        }
    }
}

pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import OrvaneDesign
import OrvaneMachineUI

// One finding: the icon of the app it concerns, its title (with "Important" when it needs attention),
// its detail, "Why it matters" with the explanation in a popover, and its action's button.
Item {
    id: row

    property var finding: ({})

    signal perform

    implicitHeight: Math.max(text.implicitHeight, 30) + 28

    AppIcon {
        x: 18
        y: 14
        width: 30
        height: 30
        app: row.finding.icon ?? ""
        fallbackSymbol: row.finding.symbol ?? "gearshape"
    }

    Column {
        id: text

        x: 62
        y: 14
        width: row.width - x - 18 - (action.visible ? action.width + 12 : 0)
        spacing: 3

        Row {
            spacing: Spacing.close

            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: row.finding.title ?? ""
                font.family: Appearance.fontFamily
                font.pixelSize: TextStyle.headline
                font.weight: Font.DemiBold
                color: Appearance.text
            }

            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                visible: row.finding.important === true
                width: important.implicitWidth + 12
                height: important.implicitHeight + 2
                radius: height / 2
                color: Qt.alpha(Appearance.orange, 0.18)

                Text {
                    id: important

                    anchors.centerIn: parent
                    text: qsTr("Important")
                    font.family: Appearance.fontFamily
                    font.pixelSize: TextStyle.caption
                    font.weight: Font.DemiBold
                    color: Appearance.orange
                }
            }
        }

        Text {
            width: parent.width
            text: row.finding.detail ?? ""
            wrapMode: Text.Wrap
            font.family: Appearance.fontFamily
            font.pixelSize: TextStyle.callout
            color: Appearance.secondaryText
        }

        LinkText {
            text: qsTr("Why it matters")
            onClicked: why.opened ? why.close() : why.open()

            Popup {
                id: why

                objectName: "finding.why"
                // The keys come into it, so Escape closes it (a popup without them never sees Escape).
                focus: true
                y: -height - 6
                width: 300
                padding: Spacing.group

                // Opaque: the words under it must not show through its own.
                background: SolidSurface { radius: 12 }

                Text {
                    width: 272
                    text: row.finding.why ?? ""
                    wrapMode: Text.Wrap
                    font.family: Appearance.fontFamily
                    font.pixelSize: TextStyle.callout
                    color: Appearance.text
                }
            }
        }
    }

    SurfaceButton {
        id: action

        anchors.right: parent.right
        anchors.rightMargin: Spacing.wide
        y: 14
        large: true
        visible: row.finding.actionLabel !== undefined && row.finding.actionLabel !== null
        prominent: row.finding.important === true
        text: row.finding.actionLabel ?? ""
        onClicked: row.perform()
    }
}

import QtQuick
import OrvaneDesign
import OrvaneAgentUI

// Why the agent cannot run, that files can still be found by typing, and the settings that can change
// it; the button goes under the texts when both do not fit on one line.
Item {
    id: line

    property var line: ({})

    signal settingsRequested(string address)

    readonly property bool hasButton: (line.line.button ?? "").length > 0
    readonly property bool wide: texts.implicitWidth + 38 + (line.hasButton ? button.implicitWidth + 18 : 0) <= line.width - 36

    implicitHeight: Math.max(28, texts.height + (line.wide || !line.hasButton ? 0 : button.height + 8)) + 14 + 2

    Rectangle {
        id: badge

        x: 18
        y: 14
        width: 28
        height: 28
        radius: 7
        gradient: Gradient {
            GradientStop {
                position: 0
                color: Qt.lighter(Appearance.gray, 1.15)
            }
            GradientStop {
                position: 1
                color: Appearance.gray
            }
        }
        Accessible.ignored: true

        SymbolImage {
            anchors.centerIn: parent
            width: 13
            height: 13
            name: "sparkles"
            color: "white"
        }
    }

    Column {
        id: texts

        anchors.left: badge.right
        anchors.leftMargin: 10
        y: 14
        width: line.wide ? implicitWidth : line.width - 18 - 38 - 18
        spacing: 1

        Text {
            objectName: "unavailableSentence"
            width: line.wide ? implicitWidth : parent.width
            text: line.line.sentence ?? ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Appearance.text
            font.pixelSize: 13
        }

        Text {
            objectName: "unavailableDetail"
            width: line.wide ? implicitWidth : parent.width
            text: line.line.detail ?? ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Appearance.secondaryText
            font.pixelSize: 11
        }
    }

    PanelPillButton {
        id: button

        objectName: "unavailableSettings"
        visible: line.hasButton
        x: line.wide ? line.width - 18 - width : texts.x
        y: line.wide ? badge.y + (texts.height - height) / 2 : texts.y + texts.height + 8
        title: line.line.button ?? ""
        style: "quiet"
        onClicked: line.settingsRequested(line.line.address ?? "")
    }
}

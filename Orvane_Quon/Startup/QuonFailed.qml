pragma ComponentBehavior: Bound

import QtQuick
import OrvaneDesign
import OrvaneQuon

// A start-up that failed: the orange triangle, the fixed title, the failure's own sentence and the one
// way on, Quit.
Item {
    id: failed

    property string sentence

    Accessible.role: Accessible.Pane
    Accessible.name: title.text

    Column {
        anchors.centerIn: parent
        width: Math.min(460, failed.width - 2 * Spacing.margin)
        spacing: Spacing.group

        SymbolImage {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "exclamationmark.triangle"
            pointSize: 40
            color: Appearance.orange
        }

        Text {
            id: title

            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: qsTr("Orvane Quon could not start")
            font.family: Appearance.fontFamily
            font.pixelSize: TextStyle.title2
            font.weight: Font.DemiBold
            color: Appearance.text
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }

        Text {
            objectName: "failure-sentence"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            text: failed.sentence
            font.family: Appearance.fontFamily
            font.pixelSize: TextStyle.body
            color: Appearance.secondaryText
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }

        Item {
            width: 1
            height: Spacing.tight
        }

        SurfaceButton {
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("Quit Orvane Quon")
            large: true
            onClicked: QuonApp.quit()
        }
    }
}

import QtQuick
import OrvaneDesign

// One line of the settings card: the setting's symbol on a soft square, its title with a quieter line
// under it, and the value at the right.
Item {
    id: settingLine

    property string symbol
    property string title
    property string line
    property string value

    implicitWidth: 36 + 12 + texts.implicitWidth + 8 + valueText.implicitWidth
    implicitHeight: Math.max(36, texts.implicitHeight, valueText.implicitHeight)

    Rectangle {
        id: badge

        anchors.verticalCenter: parent.verticalCenter
        width: 36
        height: 36
        radius: 9
        color: Qt.rgba(Appearance.quaternaryFill.r, Appearance.quaternaryFill.g, Appearance.quaternaryFill.b,
                       Appearance.quaternaryFill.a * 0.6)
        Accessible.ignored: true

        SymbolImage {
            anchors.centerIn: parent
            width: TextStyle.title3
            height: TextStyle.title3
            name: settingLine.symbol
            color: Appearance.secondaryText
        }
    }

    Column {
        id: texts

        anchors.left: badge.right
        anchors.leftMargin: Spacing.row
        anchors.right: valueText.left
        anchors.rightMargin: Spacing.standard
        anchors.verticalCenter: parent.verticalCenter
        spacing: Spacing.line

        Text {
            width: parent.width
            text: settingLine.title
            elide: Text.ElideRight
            font.family: Appearance.fontFamily
            font.pixelSize: TextStyle.headline
            font.weight: Font.DemiBold
            color: Appearance.text
        }
        Text {
            visible: settingLine.line.length > 0
            width: parent.width
            text: settingLine.line
            wrapMode: Text.Wrap
            font.family: Appearance.fontFamily
            font.pixelSize: TextStyle.subheadline
            color: Appearance.secondaryText
        }
    }

    Text {
        id: valueText

        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: Math.min(implicitWidth, settingLine.width * 0.45)
        text: settingLine.value
        horizontalAlignment: Text.AlignRight
        wrapMode: Text.Wrap
        maximumLineCount: 2
        elide: Text.ElideRight
        font.family: Appearance.fontFamily
        font.pixelSize: TextStyle.callout
        font.weight: Font.DemiBold
        color: Appearance.text
    }
}

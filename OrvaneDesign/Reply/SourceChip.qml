import QtQuick
import QtQuick.Controls
import OrvaneDesign

// One source of an answer as a capsule: its symbol, its name and a quieter detail. Its help is the
// source's address, and its context menu copies that address ("Copy Link"); without one the menu has
// nothing to offer. A card that lets the chip open its page puts it inside a button of its own.
Item {
    id: chip

    property string symbol
    property string source
    property string detail
    property string link

    implicitWidth: row.implicitWidth + 20
    implicitHeight: row.implicitHeight + 10


    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: Qt.rgba(Appearance.quaternaryFill.r, Appearance.quaternaryFill.g, Appearance.quaternaryFill.b,
                       Appearance.quaternaryFill.a * 0.7)
    }

    Row {
        id: row

        x: 10
        anchors.verticalCenter: parent.verticalCenter
        spacing: Spacing.close

        SymbolImage {
            anchors.verticalCenter: parent.verticalCenter
            width: TextStyle.callout
            height: TextStyle.callout
            name: chip.symbol
            color: Appearance.secondaryText
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: chip.source
            font.family: Appearance.fontFamily
            font.pixelSize: TextStyle.callout
            font.weight: Font.Medium
            color: Appearance.text
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            visible: chip.detail.length > 0
            text: chip.detail
            maximumLineCount: 1
            font.family: Appearance.fontFamily
            font.pixelSize: TextStyle.callout
            color: Appearance.secondaryText
        }
    }

    HoverHandler { id: hover }
    // The linter of this Qt version cannot see this module's own attached types.
    // qmllint disable
    PageHelp.text: chip.link
    ToolTip.visible: hover.hovered && chip.PageHelp.shown.length > 0
    ToolTip.text: chip.PageHelp.shown
    // qmllint enable
    ToolTip.delay: 600

    CopyMenu {
        text: chip.link
        hasText: chip.link.length > 0
        entryTitle: "Copy Link"
        entrySymbol: "link"
    }

    Accessible.role: Accessible.StaticText
    Accessible.name: chip.detail.length > 0 ? chip.source + ", " + chip.detail : chip.source
}

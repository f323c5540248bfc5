pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import OrvaneDesign

// A choice among a few words: the drawn field with the chosen word and a chevron, and its list in the
// window's colour, all in the appearance's colours. Every choice box of the application is this one, so
// none keeps the stock light field in dark mode. Entries are words, or objects whose `textRole` holds them.
ComboBox {
    id: box

    implicitWidth: Math.max(implicitBackgroundWidth, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: 26
    implicitContentWidthPolicy: ComboBox.WidestText
    leftPadding: 10
    rightPadding: 26
    font.family: Appearance.fontFamily
    font.pixelSize: TextStyle.callout

    background: Rectangle {
        implicitWidth: 112
        radius: 7
        color: box.down ? Appearance.quaternaryFill : Appearance.drawnFill
        border.width: 0.75
        border.color: box.visualFocus ? Appearance.accent : Appearance.drawnBorder
    }

    contentItem: Text {
        verticalAlignment: Text.AlignVCenter
        text: box.displayText
        elide: Text.ElideRight
        font: box.font
        color: box.enabled ? Appearance.text : Appearance.tertiaryText
    }

    indicator: SymbolImage {
        x: box.width - width - 9
        y: (box.height - height) / 2
        width: 10
        height: 10
        name: "chevron.down"
        color: Appearance.secondaryText
    }

    delegate: ItemDelegate {
        id: choice

        required property var modelData
        required property int index

        width: box.popup.availableWidth
        implicitHeight: 26
        leftPadding: 8
        highlighted: box.highlightedIndex === choice.index
        text: box.textRole.length > 0 ? choice.modelData[box.textRole] : choice.modelData
        contentItem: Text {
            verticalAlignment: Text.AlignVCenter
            text: choice.text
            elide: Text.ElideRight
            font: box.font
            color: choice.highlighted ? Appearance.accentText : Appearance.text
        }
        background: Rectangle {
            radius: 5
            color: choice.highlighted ? Appearance.accent : "transparent"
        }
    }

    popup: Popup {
        y: box.height + 4
        width: box.width
        padding: 4

        contentItem: ListView {
            clip: true
            implicitHeight: Math.min(contentHeight, 320)
            // The box's own model of its delegates, whose presses choose; its type is not exposed to the lint.
            // qmllint disable
            model: box.popup.visible ? box.delegateModel : null
            // qmllint enable
            currentIndex: box.highlightedIndex
        }

        background: Rectangle {
            radius: 8
            color: Appearance.window
            border.width: 0.75
            border.color: Appearance.drawnBorder
        }
    }
}

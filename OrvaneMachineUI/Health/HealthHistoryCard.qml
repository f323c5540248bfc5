pragma ComponentBehavior: Bound

import QtQuick
import OrvaneDesign
import OrvaneMachineUI

// The stored record over the past hour, day, week or month: a chart of the processor and memory in
// use, the span picker, a legend and a sentence of at most two lines that sums the span up. While the
// card is on screen it asks the model to read the record at once and then every 60 seconds.
PageCard {
    id: card

    property HealthHistoryModel history
    // Whether the card reads the record by itself (the screenshot program reads it once instead).
    property bool reads: true

    padding: Spacing.card
    fillsHeight: true
    objectName: "history"
    // The chart counts 144 points here; it takes whatever more height the row gives the card.
    implicitHeight: 2 * padding + titleRow.height + 144 + legend.height + summary.height + 3 * 12

    Component.onCompleted: if (card.reads && card.history) card.history.startLoad()

    Timer {
        interval: 60000
        repeat: true
        running: card.reads && card.history !== null && card.visible
        onTriggered: card.history.startLoad()
    }

    component LegendItem: Row {
        property string word
        property color tint

        spacing: Spacing.close

        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: 7
            height: 7
            radius: 3.5
            color: parent.tint
        }

        Text {
            text: parent.word
            font.family: Appearance.fontFamily
            font.pixelSize: TextStyle.caption
            color: Appearance.secondaryText
        }
    }

    Item {
        id: titleRow

        objectName: "history.title"
        width: parent.width
        implicitHeight: Math.max(heading.implicitHeight, picker.implicitHeight)

        Row {
            id: heading

            anchors.verticalCenter: parent.verticalCenter
            spacing: Spacing.close

            SymbolImage {
                anchors.verticalCenter: parent.verticalCenter
                name: "chart.xyaxis.line"
                pointSize: TextStyle.headline
            }

            Text {
                text: "History"
                font.family: Appearance.fontFamily
                font.pixelSize: TextStyle.headline
                font.weight: Font.DemiBold
                color: Appearance.text
            }
        }

        SegmentedPicker {
            id: picker

            objectName: "history.span"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(260, parent.width - heading.width - 8)
            label: "Span"
            titles: card.history ? [card.history.spanTitle(0), card.history.spanTitle(1), card.history.spanTitle(2),
                card.history.spanTitle(3)] : []
            currentIndex: card.history ? card.history.span : 1
            onCurrentIndexChanged: if (card.history && currentIndex !== card.history.span) card.history.span = currentIndex
        }
    }

    HistoryChart {
        objectName: "history.chart"
        width: parent.width
        history: card.history
        // At least 144 points; more when the row gives the card more height.
        height: Math.max(144, card.height - card.implicitHeight + 144)
    }

    Row {
        id: legend

        spacing: Spacing.group

        LegendItem { word: "Processor"; tint: HealthColors.blue }
        LegendItem { word: "Memory in use"; tint: HealthColors.purple }
    }

    Item {
        id: summary

        objectName: "history.summary"
        width: parent.width
        implicitHeight: twoLines.implicitHeight

        Text {
            id: twoLines

            visible: false
            text: " \n "
            font.family: Appearance.fontFamily
            font.pixelSize: TextStyle.callout
        }

        Text {
            width: parent.width
            text: card.history ? card.history.sentence : ""
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            font.family: Appearance.fontFamily
            font.pixelSize: TextStyle.callout
            color: Appearance.secondaryText
        }
    }
}

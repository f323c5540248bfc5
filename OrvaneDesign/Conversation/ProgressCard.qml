pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import OrvaneDesign

// How far a piece of work has come: a titled symbol (pulsing until the work is finished, still under
// reduced motion), the figure with its unit in rolling digits, a progress bar (moving while the end is
// open) and an optional line of detail. A `total` below 0 means the end is open. One element.
Item {
    id: card

    property string symbol: ""
    property string title: ""
    property real value: 0
    property real total: -1
    property string unit: ""
    property int decimals: 0
    // Empty: no line.
    property string line: ""

    readonly property bool open: card.total < 0
    readonly property bool finished: !card.open && card.value >= card.total
    readonly property string figureText: ConversationWords.figure(card.value, card.decimals)

    implicitWidth: 380
    implicitHeight: stack.implicitHeight + 36
    Accessible.role: Accessible.ProgressBar
    Accessible.name: card.title
    Accessible.description: card.figureText + " " + card.unit + (card.line.length > 0 ? ", " + card.line : "")

    DrawnSurface {
        anchors.fill: parent
        radius: CornerRadius.card
    }

    Column {
        id: stack

        x: 18
        y: 18
        width: card.width - 36
        spacing: Spacing.row

        Item {
            width: parent.width
            height: Math.max(heading.implicitHeight, figure.implicitHeight)

            Row {
                id: heading

                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, parent.width - figure.width - 8)
                spacing: Spacing.close

                PulsingSymbol {
                    anchors.verticalCenter: parent.verticalCenter
                    width: TextStyle.headline + 3
                    height: width
                    pointSize: TextStyle.headline + 3
                    name: card.symbol
                    color: Appearance.text
                    pulses: !card.finished
                }

                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.min(implicitWidth, heading.width - TextStyle.headline - 9)
                    text: card.title
                    elide: Text.ElideRight
                    font.family: Appearance.fontFamily
                    font.pixelSize: TextStyle.headline
                    font.weight: Font.DemiBold
                    color: Appearance.text
                }
            }

            Row {
                id: figure

                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: Spacing.tight

                RollingText {
                    objectName: "progressFigure"
                    anchors.verticalCenter: parent.verticalCenter
                    text: card.figureText
                    font.family: Appearance.fontFamily
                    font.pixelSize: TextStyle.callout
                    font.weight: Font.DemiBold
                }

                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: card.unit
                    font.family: Appearance.fontFamily
                    font.pixelSize: TextStyle.callout
                    font.weight: Font.DemiBold
                    color: Appearance.secondaryText
                }
            }
        }

        ProgressBar {
            id: bar

            objectName: "progressBar"
            width: parent.width
            height: 6
            indeterminate: card.open
            from: 0
            to: card.open || card.total <= 0 ? 1 : card.total
            value: card.open || card.total <= 0 ? 0 : Math.min(card.value, card.total)

            background: Rectangle {
                implicitHeight: 6
                radius: 3
                color: Appearance.quaternaryFill
            }

            // A filled share of the track; while the end is open, a short piece that runs along it (still
            // under reduced motion).
            contentItem: Item {
                implicitHeight: 6
                clip: true

                Rectangle {
                    visible: !bar.indeterminate
                    width: parent.width * bar.position
                    height: parent.height
                    radius: 3
                    color: Appearance.accent

                    Behavior on width {
                        NumberAnimation {
                            duration: Motion.durationOf("state", Motion.reduceMotion)
                            easing: Motion.easingOf("state", Motion.reduceMotion)
                        }
                    }
                }

                Rectangle {
                    visible: bar.indeterminate
                    width: parent.width * 0.3
                    height: parent.height
                    radius: 3
                    color: Appearance.accent
                    x: (parent.width - width) / 2

                    NumberAnimation on x {
                        running: bar.indeterminate && !Motion.reduceMotion
                        loops: Animation.Infinite
                        from: -bar.width * 0.3
                        to: bar.width
                        duration: 1400
                        easing.type: Easing.InOutQuad
                    }
                }
            }
        }

        Text {
            width: parent.width
            visible: card.line.length > 0
            text: card.line
            elide: Text.ElideRight
            maximumLineCount: 1
            font.family: Appearance.fontFamily
            font.pixelSize: TextStyle.subheadline
            color: Appearance.secondaryText
        }
    }
}

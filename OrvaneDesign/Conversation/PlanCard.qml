pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import OrvaneDesign

// The steps a run means to take: a title with a clipboard symbol (pulsing while the card arrives), then
// one row per step with its mark (a circled number up to 50 while it has no state, the number as text
// beyond, or the mark of its state), its sentence and, for a step that asks before it changes anything,
// an "Asks first" badge. `steps` holds { id, text, state ("" for none), asksFirst }; `sentences` makes
// plain steps.
Item {
    id: card

    property string title: ""
    property var steps: []
    property bool isArriving: false

    // Plain sentences become steps numbered from 0, with no state.
    function stepsOf(sentences: var): var {
        return sentences.map((text, index) => ({ "id": index, "text": text, "state": "", "asksFirst": false }))
    }

    implicitWidth: 420
    implicitHeight: stack.implicitHeight + 36

    DrawnSurface {
        anchors.fill: parent
        radius: CornerRadius.card
    }

    Column {
        id: stack

        x: 18
        y: 18
        width: card.width - 36
        spacing: Spacing.section

        Behavior on height {
            NumberAnimation {
                duration: Motion.durationOf("layout", Motion.reduceMotion)
                easing: Motion.easingOf("layout", Motion.reduceMotion)
            }
        }

        Row {
            spacing: Spacing.close

            PulsingSymbol {
                anchors.verticalCenter: parent.verticalCenter
                width: TextStyle.headline + 3
                height: width
                pointSize: TextStyle.headline + 3
                name: "list.bullet.clipboard"
                color: Appearance.text
                pulses: card.isArriving
                Accessible.ignored: true
            }

            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: card.title
                font.family: Appearance.fontFamily
                font.pixelSize: TextStyle.headline
                font.weight: Font.DemiBold
                color: Appearance.text
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
        }

        Repeater {
            model: card.steps

            Item {
                id: step

                required property var modelData
                required property int index
                readonly property int position: step.index + 1
                readonly property string state: step.modelData.state || ""
                readonly property string mark: ConversationWords.planMark(step.position, step.state)

                objectName: "planStep"
                width: stack.width
                height: Math.max(24, sentence.implicitHeight)
                Accessible.role: Accessible.ListItem
                Accessible.name: step.state.length > 0
                                 ? step.modelData.text + ", " + ConversationWords.stepWords(step.state)
                                 : step.modelData.text

                // Each row arrives with a fade.
                opacity: 0
                Component.onCompleted: step.opacity = 1
                Behavior on opacity {
                    NumberAnimation { duration: Motion.durationOf("layout", Motion.reduceMotion) }
                }

                Item {
                    id: markBox

                    anchors.verticalCenter: parent.verticalCenter
                    width: 24
                    height: 24
                    Accessible.ignored: true

                    CircledNumber {
                        objectName: "circledNumber"
                        anchors.centerIn: parent
                        visible: step.mark === "circled" || step.mark === "quietCircled"
                        number: step.position
                        pointSize: 22
                        color: step.mark === "circled" ? Appearance.text : Appearance.secondaryText
                    }

                    Text {
                        objectName: "stepNumber"
                        anchors.centerIn: parent
                        visible: step.mark === "quietNumber"
                        text: ConversationWords.count(step.position)
                        font.family: Appearance.fontFamily
                        font.pixelSize: TextStyle.callout
                        font.weight: Font.DemiBold
                        color: Appearance.secondaryText
                    }

                    BusyMark {
                        anchors.centerIn: parent
                        width: 16
                        height: 16
                        visible: step.mark === "progress"
                        running: visible
                    }

                    SymbolImage {
                        id: stateSymbol

                        anchors.centerIn: parent
                        width: 22
                        height: 22
                        pointSize: 22
                        visible: step.mark === "check" || step.mark === "cross"
                        name: step.mark === "check" ? "checkmark.circle.fill" : "xmark.circle.fill"
                        color: step.mark === "check" ? Appearance.green : Appearance.red

                        // The check fades in as it arrives; a cross shows at once.
                        onVisibleChanged: {
                            if (stateSymbol.visible && step.mark === "check")
                                checkArrives.restart()
                        }

                        NumberAnimation {
                            id: checkArrives

                            target: stateSymbol
                            property: "opacity"
                            from: 0
                            to: 1
                            duration: Motion.durationOf("state", Motion.reduceMotion)
                        }
                    }
                }

                Text {
                    id: sentence

                    anchors.left: markBox.right
                    anchors.leftMargin: Spacing.row
                    anchors.right: badge.visible ? badge.left : parent.right
                    anchors.rightMargin: badge.visible ? 8 : 0
                    anchors.verticalCenter: parent.verticalCenter
                    wrapMode: Text.Wrap
                    text: step.modelData.text
                    font.family: Appearance.fontFamily
                    font.pixelSize: TextStyle.body
                    color: step.state === "skipped" ? Appearance.secondaryText : Appearance.text
                }

                Row {
                    id: badge

                    objectName: "asksFirst"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    visible: step.modelData.asksFirst === true
                    spacing: Spacing.tight
                    // The linter of this Qt version does not see the attached help of this module.
                    // qmllint disable
                    PageHelp.text: "Orvane stops and asks before this step changes anything."
                    ToolTip.visible: badgeHover.hovered && PageHelp.shown.length > 0
                    ToolTip.delay: 600
                    ToolTip.text: PageHelp.shown
                    // qmllint enable

                    HoverHandler {
                        id: badgeHover
                    }

                    SymbolImage {
                        anchors.verticalCenter: parent.verticalCenter
                        width: TextStyle.caption + 2
                        height: width
                        pointSize: TextStyle.caption + 2
                        name: "hand.raised"
                        color: Appearance.secondaryText
                    }

                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: "Asks first"
                        font.family: Appearance.fontFamily
                        font.pixelSize: TextStyle.caption
                        color: Appearance.secondaryText
                    }
                }
            }
        }
    }
}

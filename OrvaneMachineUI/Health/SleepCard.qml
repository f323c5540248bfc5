import QtQuick
import OrvaneMachineUI

// The sleep card: whether the machine can sleep, what keeps it awake (three rows at most) or when it
// sleeps by its settings, and where those settings are.
HealthCard {
    id: card

    property Figure source
    property Figure footers
    property bool live: true

    readonly property var sleep: reading.value

    FigureReading {
        id: reading

        figure: card.source
        live: card.live
    }

    FigureReading {
        id: room

        figure: card.footers
        live: card.live
    }

    visible: sleep !== undefined && sleep !== null
    name: "sleep"
    title: "Sleep"
    symbol: "moon.zzz"
    figureIsWord: true
    figure: sleep ? sleep.word : ""
    widest: "Never sleeps"
    line: sleep ? sleep.line : ""
    hasFooter: true
    footer: sleep ? sleep.footer : ""
    footerRoom: room.value ?? []
    pictureHeight: 86
    // The picture is made by the card frame's loader, so it reaches this card by id without being bound
    // to it; the linter of this Qt version reports that as unqualified access.
    // qmllint disable unqualified
    picture: Item {
        Column {
            width: parent.width
            visible: card.sleep !== undefined && card.sleep !== null && card.sleep.holders.length > 0
            spacing: 7

            Repeater {
                model: card.sleep ? card.sleep.holders : []

                AwakeRow {
                    required property var modelData

                    width: parent.width
                    holder: modelData
                }
            }
        }

        SleepTimes {
            visible: !card.sleep || card.sleep.holders.length === 0
            sleepText: card.sleep ? card.sleep.sleepText : ""
            displayText: card.sleep ? card.sleep.displayText : ""
        }
    }
    // qmllint enable unqualified
}

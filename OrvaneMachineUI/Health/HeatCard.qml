import QtQuick
import OrvaneMachineUI

// The heat card: the level as a word, its sentence, and the four-step scale with the level lit.
HealthCard {
    id: card

    property Figure source
    property bool live: true

    readonly property var heat: reading.value

    FigureReading {
        id: reading

        figure: card.source
        live: card.live
    }

    name: "heat"
    title: "Heat"
    symbol: "thermometer.medium"
    figureIsWord: true
    figure: heat ? heat.word : ""
    widest: "Very hot"
    line: heat ? heat.sentence : ""
    // The picture is made by the card frame's loader, so it reaches this card by id without being bound
    // to it; the linter of this Qt version reports that as unqualified access.
    // qmllint disable unqualified
    picture: HeatScale {
        level: card.heat ? card.heat.level : 0
    }
    // qmllint enable unqualified
}

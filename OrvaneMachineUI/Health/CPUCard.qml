import QtQuick
import OrvaneMachineUI

// The processor card: the share of the whole machine, the cores, and a bar per core.
HealthCard {
    id: card

    property Figure source
    property bool live: true

    readonly property var cpu: reading.value

    FigureReading {
        id: reading

        figure: card.source
        live: card.live
    }

    visible: cpu !== undefined && cpu !== null
    name: "cpu"
    title: "CPU"
    symbol: "cpu"
    figure: cpu ? cpu.figure : ""
    unit: "%"
    widest: "100"
    line: cpu ? cpu.line : ""
    // The picture is made by the card frame's loader, so it reaches this card by id without being bound
    // to it; the linter of this Qt version reports that as unqualified access.
    // qmllint disable unqualified
    picture: CoreBars {
        groups: card.cpu ? card.cpu.groups : []
        minimumWidth: card.cpu ? card.cpu.minimumWidth : 0
        barHeight: 64
    }
    // qmllint enable unqualified
}

import QtQuick
import OrvaneMachineUI

// The network card: the total rate, down and up, and the lines of the last readings.
HealthCard {
    id: card

    property Figure source
    property bool live: true

    readonly property var network: reading.value

    FigureReading {
        id: reading

        figure: card.source
        live: card.live
    }

    visible: network !== undefined && network !== null
    name: "network"
    title: "Network"
    symbol: "network"
    figure: network ? network.figure : ""
    unit: network ? network.unit : ""
    widest: "888.8"
    widestUnit: "bytes/s"
    line: network ? "Down " + network.down + ", up " + network.up : ""
    Accessible.name: network ? "Network: " + network.down + " down, " + network.up + " up" : ""
    // The picture is made by the card frame's loader, so it reaches this card by id without being bound
    // to it; the linter of this Qt version reports that as unqualified access.
    // qmllint disable unqualified
    picture: NetworkHistory {
        downs: card.network ? card.network.downs : []
        ups: card.network ? card.network.ups : []
        topValue: card.network ? card.network.top : 1024
    }
    // qmllint enable unqualified
}

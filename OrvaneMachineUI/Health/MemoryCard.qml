import QtQuick
import OrvaneDesign
import OrvaneMachineUI

// The memory card: the share in use, the bar of apps, kept and compressed memory with its key and the
// swap, and the pressure under a coloured dot.
HealthCard {
    id: card

    property Figure source
    property Figure footers
    property bool live: true

    readonly property var memory: reading.value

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

    visible: memory !== undefined && memory !== null
    name: "memory"
    title: "Memory"
    symbol: "memorychip"
    figure: memory ? memory.figure : ""
    unit: "%"
    widest: "100"
    line: memory ? memory.line : ""
    hasFooter: true
    footer: memory ? memory.footer : ""
    footerTitle: memory ? memory.footerTitle : ""
    footerDot: memory ? HealthColors.named(memory.dot) : "transparent"
    footerRoom: room.value ?? []
    // The picture is made by the card frame's loader, so it reaches this card by id without being bound
    // to it; the linter of this Qt version reports that as unqualified access.
    // qmllint disable unqualified
    picture: Column {
        spacing: Spacing.row

        ShareBar {
            objectName: "memory.bar"
            width: parent.width
            height: 12
            places: card.memory ? card.memory.places : []
            readOut: card.memory ? card.memory.readOut : ""
            colorOf: id => HealthColors.named(id)
        }

        MemoryKey {
            objectName: "memory.key"
            parts: card.memory ? card.memory.parts : []
            swap: card.memory ? card.memory.swap : ""
        }
    }
    // qmllint enable unqualified
}

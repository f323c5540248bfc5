import QtQuick
import OrvaneDesign
import OrvaneMachineUI

// The storage card: the space available, the used part on its bar, and the key of used and available.
HealthCard {
    id: card

    property Figure source
    property Figure footers
    property bool live: true

    readonly property var disk: reading.value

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

    visible: disk !== undefined && disk !== null
    name: "disk"
    title: "Storage"
    symbol: "internaldrive"
    figure: disk ? disk.figure : ""
    unit: disk ? disk.unit : ""
    widest: "888.8"
    widestUnit: "MB"
    line: disk ? disk.line : ""
    hasFooter: true
    footer: "The space your account can use now, as the file manager counts it."
    footerRoom: room.value ?? []
    // The picture is made by the card frame's loader, so it reaches this card by id without being bound
    // to it; the linter of this Qt version reports that as unqualified access.
    // qmllint disable unqualified
    picture: Column {
        spacing: Spacing.row

        ShareBar {
            objectName: "disk.bar"
            width: parent.width
            height: 12
            places: card.disk ? card.disk.places : []
            readOut: card.disk ? card.disk.readOut : ""
            colorOf: id => HealthColors.named(id)
        }

        ShareKey {
            parts: card.disk ? card.disk.parts : []
        }
    }
    // qmllint enable unqualified
}

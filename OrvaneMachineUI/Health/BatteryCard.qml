import QtQuick
import OrvaneDesign
import OrvaneMachineUI

// The battery card: the charge, whether it charges, the charge as a bar, the battery's facts, and how
// its health is counted.
HealthCard {
    id: card

    property Figure source
    property Figure footers
    property bool live: true

    readonly property var battery: reading.value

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

    visible: battery !== undefined && battery !== null && battery.hasCharge
    name: "battery"
    title: "Battery"
    symbol: battery ? battery.symbol : "battery.100percent"
    figure: battery ? battery.figure : ""
    unit: "%"
    widest: "100"
    line: battery ? battery.state : ""
    hasFooter: true
    footer: battery ? battery.healthNote : ""
    footerRoom: room.value ?? []
    // The picture is made by the card frame's loader, so it reaches this card by id without being bound
    // to it; the linter of this Qt version reports that as unqualified access.
    // qmllint disable unqualified
    picture: Column {
        spacing: Spacing.row

        ShareBar {
            objectName: "battery.bar"
            width: parent.width
            height: 12
            places: card.battery ? card.battery.places : []
            readOut: card.battery ? card.battery.readOut : ""
            colorOf: id => HealthColors.named(id)
        }

        BatteryKey {
            objectName: "battery.key"
            battery: card.battery ?? ({})
        }
    }
    // qmllint enable unqualified
}

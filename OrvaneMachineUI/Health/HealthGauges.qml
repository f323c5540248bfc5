import QtQuick
import OrvaneDesign
import OrvaneMachineUI

// How the machine is doing now and over time: the runaway alert put forward, then the reading cards in
// rows (processor, heat, network, memory, storage, sleep and battery), the apps using the most and the
// history, and a note when the machine has no battery. Until the first reading it says it is reading.
// A hidden page (`live` false) keeps drawing the last values it drew.
Column {
    id: gauges

    property VitalsModel vitals
    property HealthHistoryModel history
    property bool live: true
    // The making step the page has reached (undefined: fully made); later cards wait for theirs.
    property var making: undefined
    // Height the bottom cards fill (a host page may stretch them to the window).
    property real bottomRoom: 0
    // Whether the history card reads the record by itself.
    property bool historyReads: true
    // Draws the apps' icons, when the shell gives it.
    property ProcessLook look: null
    // The runaway alert the vitals model puts forward, when the host follows one.
    property RunawaySpotlight spotlight: null

    readonly property HealthFigures figures: vitals ? vitals.figures : null
    readonly property var shape: shapeReading.value
    // The first row of cards' height, which a host page takes away from the room of the bottom cards.
    readonly property real firstRowHeight: firstRow.visible ? firstRow.height : 0

    spacing: Spacing.card

    FigureReading {
        id: shapeReading

        figure: gauges.figures ? gauges.figures.shape : null
        live: gauges.live
    }

    // qmllint disable unqualified
    Loader {
        objectName: "spotlight"
        width: parent.width
        active: gauges.spotlight !== null && gauges.spotlight.shown
        visible: active
        sourceComponent: RunawayBanner {
            spotlight: gauges.spotlight
            look: gauges.look
        }
    }
    // qmllint enable unqualified

    Item {
        objectName: "reading"
        width: parent.width
        height: 240
        visible: gauges.shape === undefined || gauges.shape === null

        Column {
            anchors.centerIn: parent
            spacing: Spacing.section

            BusyMark {
                anchors.horizontalCenter: parent.horizontalCenter
                running: parent.visible
            }

            Text {
                text: "Reading this computer"
                font.family: Appearance.fontFamily
                font.pixelSize: TextStyle.callout
                color: Appearance.secondaryText
            }
        }
    }

    // The later cards are made by loaders of the design module, so they reach these gauges by id without
    // being bound to them; the linter of this Qt version reports that as unqualified access.
    // qmllint disable unqualified
    CardRows {
        id: firstRow

        width: parent.width
        visible: gauges.shape !== undefined && gauges.shape !== null
        minimum: gauges.shape ? gauges.shape.minimum : 372
        maximum: 3
        spacing: Spacing.card
        keepsRows: true
        key: 0

        CPUCard { source: gauges.figures ? gauges.figures.cpu : null; live: gauges.live }
        HeatCard { source: gauges.figures ? gauges.figures.heat : null; live: gauges.live }
        MadeWhenShown {
            making: gauges.making
            step: 1
            sourceComponent: NetworkCard { source: gauges.figures ? gauges.figures.network : null; live: gauges.live }
        }
        MadeWhenShown {
            making: gauges.making
            step: 1
            sourceComponent: MemoryCard {
                source: gauges.figures ? gauges.figures.memory : null
                footers: gauges.figures ? gauges.figures.footers : null
                live: gauges.live
            }
        }
        MadeWhenShown {
            making: gauges.making
            step: 1
            sourceComponent: DiskCard {
                source: gauges.figures ? gauges.figures.disk : null
                footers: gauges.figures ? gauges.figures.footers : null
                live: gauges.live
            }
        }
        MadeWhenShown {
            making: gauges.making
            step: 2
            sourceComponent: SleepCard {
                source: gauges.figures ? gauges.figures.sleep : null
                footers: gauges.figures ? gauges.figures.footers : null
                live: gauges.live
            }
        }
        MadeWhenShown {
            making: gauges.making
            step: 2
            visible: active && gauges.shape !== undefined && gauges.shape !== null && gauges.shape.showsBattery
            sourceComponent: BatteryCard {
                source: gauges.figures ? gauges.figures.battery : null
                footers: gauges.figures ? gauges.figures.footers : null
                live: gauges.live
            }
        }
    }

    CardRows {
        width: parent.width
        visible: firstRow.visible
        minimum: 520
        maximum: 2
        spacing: Spacing.card
        keepsRows: true
        key: gauges.bottomRoom

        MadeWhenShown {
            making: gauges.making
            step: 2
            // At least as tall as the room a host page gives the bottom cards.
            sourceComponent: Item {
                implicitWidth: usingCard.implicitWidth
                implicitHeight: Math.max(usingCard.implicitHeight, gauges.bottomRoom)

                UsingTheMostCard {
                    id: usingCard

                    anchors.fill: parent
                    vitals: gauges.vitals
                    source: gauges.figures ? gauges.figures.using : null
                    look: gauges.look
                    live: gauges.live
                }
            }
        }
        MadeWhenShown {
            making: gauges.making
            step: 2
            visible: active && gauges.history !== null
            sourceComponent: Item {
                implicitWidth: historyCard.implicitWidth
                implicitHeight: Math.max(historyCard.implicitHeight, gauges.bottomRoom)

                HealthHistoryCard {
                    id: historyCard

                    anchors.fill: parent
                    history: gauges.history
                    reads: gauges.historyReads
                }
            }
        }
    }

    // qmllint enable unqualified

    Row {
        objectName: "nobattery"
        width: parent.width
        visible: firstRow.visible && !gauges.shape.hasBattery
        spacing: Spacing.close

        SymbolImage {
            anchors.verticalCenter: parent.verticalCenter
            name: "powerplug"
            color: Appearance.secondaryText
            pointSize: TextStyle.callout
        }

        Text {
            text: HealthWords.noBattery()
            font.family: Appearance.fontFamily
            font.pixelSize: TextStyle.callout
            color: Appearance.secondaryText
        }
    }
}

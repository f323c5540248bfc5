pragma ComponentBehavior: Bound

import QtQuick
import OrvaneDesign
import OrvaneMachineUI

// The Privacy page: every request that left the computer, by day, with exactly what it carried. A card
// counts the requests and explains what can leave at all; it is drawn as a placeholder until the ledger
// is loaded. Each day is a section of cards that arrive one after another.
Item {
    id: page

    required property PrivacyPageState state
    property bool pageScrolls: true

    Component.onCompleted: page.state.appear()

    // A text that shows as a rounded bar of its size while the page waits for the ledger.
    component Redacted: Text {
        id: redacted

        property bool hidden: false
        property color shownColor: Appearance.text

        color: hidden ? "transparent" : shownColor

        Rectangle {
            visible: redacted.hidden
            width: Math.min(redacted.implicitWidth, redacted.width)
            height: redacted.height
            radius: 4
            color: Appearance.quaternaryFill
        }
    }

    PageColumn {
        anchors.fill: parent
        maxWidth: 2000
        spacing: Spacing.page
        pageScrolls: page.pageScrolls

        heading: PageHeading {
            title: qsTr("Privacy")
            line: qsTr("Every request that leaves this computer, with exactly what it carried")
        }

        PageCard {
            objectName: "privacy.statement"
            width: parent ? parent.width : 0
            padding: Spacing.wide

            Row {
                width: parent.width
                spacing: Spacing.card

                Item {
                    width: 44
                    height: 44
                    anchors.verticalCenter: parent.verticalCenter

                    SymbolImage {
                        id: shield

                        anchors.centerIn: parent
                        objectName: "privacy.symbol"
                        name: page.state.count > 0 ? "network" : "checkmark.shield"
                        pointSize: 34
                        color: !page.state.isLoaded ? Appearance.quaternaryFill
                               : page.state.count > 0 ? Appearance.secondaryText : StorageColors.green

                        // One bounce each time the count changes.
                        SequentialAnimation {
                            id: bounce

                            NumberAnimation { target: shield; property: "scale"; to: 1.18; duration: 120; easing.type: Easing.OutQuad }
                            NumberAnimation { target: shield; property: "scale"; to: 1; duration: 260; easing.type: Easing.OutBack }
                        }

                        Connections {
                            target: page.state

                            function onCountChanged() {
                                if (!Appearance.reduceMotion)
                                    bounce.restart()
                            }
                        }
                    }
                }

                Column {
                    width: parent.width - 44 - 16
                    spacing: Spacing.tight

                    // Its digits roll when the count changes.
                    RollingText {
                        id: countLine

                        property bool hidden: !page.state.isLoaded

                        objectName: "privacy.countLine"
                        width: parent.width
                        text: page.state.countLine
                        equalDigits: false
                        font.family: Appearance.fontFamily
                        font.pixelSize: TextStyle.title2
                        font.weight: Font.DemiBold
                        color: countLine.hidden ? "transparent" : Appearance.text

                        Rectangle {
                            visible: countLine.hidden
                            width: Math.min(countLine.implicitWidth, countLine.width)
                            height: countLine.height
                            radius: 4
                            color: Appearance.quaternaryFill
                        }
                    }

                    CardRows {
                        objectName: "privacy.explanation"
                        width: parent.width
                        minimum: 560
                        maximum: 2
                        spacing: Spacing.card
                        keepsRows: false

                        // Hidden so that the rows do not count it as a card; what it makes is shown.
                        Repeater {
                            visible: false
                            model: page.state.explanation

                            Redacted {
                                required property string modelData

                                hidden: !page.state.isLoaded
                                text: modelData
                                wrapMode: Text.Wrap
                                verticalAlignment: Text.AlignTop
                                font.family: Appearance.fontFamily
                                font.pixelSize: TextStyle.body
                                shownColor: Appearance.secondaryText
                            }
                        }
                    }
                }
            }
        }

        Repeater {
            model: page.state.days

            Column {
                id: daySection

                required property var modelData

                objectName: "privacy.day." + modelData.key
                width: parent ? parent.width : 0
                spacing: Spacing.section

                SectionHeader {
                    width: parent.width
                    title: daySection.modelData.title
                    count: daySection.modelData.count
                }

                CardRows {
                    width: parent.width
                    minimum: 372
                    maximum: 3
                    spacing: Spacing.card
                    keepsRows: false

                    Repeater {
                        visible: false
                        model: daySection.modelData.entries

                        // The card's place is laid out at once; only what it shows arrives, so the rows
                        // measure every card whether or not it has arrived yet.
                        Item {
                            id: place

                            required property var modelData

                            objectName: modelData.frameName
                            readonly property int delay: Math.round(modelData.delay * 1000)
                            implicitHeight: ledgerRow.neededHeight + 2 * card.padding

                            Arrival {
                                id: arrival

                                width: place.width
                                height: place.height
                                kind: "fromAbove"
                                delay: place.delay
                                shown: false
                                Component.onCompleted: shown = true

                                PageCard {
                                    id: card

                                    width: place.width
                                    height: place.height
                                    padding: Spacing.card
                                    fillsHeight: true

                                    LedgerRow {
                                        id: ledgerRow

                                        width: parent.width
                                        entry: place.modelData
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}

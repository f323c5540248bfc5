pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import OrvaneDesign
import OrvaneMachineUI

// The apps that use the most of the machine right now, ranked by processor, memory, energy or disk:
// five rows in their order (an empty slot keeps its room, unseen), two figures each in columns of fixed
// width, and a note on how the figures are counted.
PageCard {
    id: card

    property VitalsModel vitals
    property Figure source
    property bool live: true
    // Draws the apps' icons, when the shell gives it.
    property ProcessLook look: null

    readonly property int ranking: vitals ? vitals.ranking : 0
    readonly property var using: reading.value ?? ({ "rows": [], "note": "", "empty": "" })
    padding: Spacing.card
    fillsHeight: true
    objectName: "processes"

    FigureReading {
        id: reading

        figure: card.source
        live: card.live
    }

    // Whether any of `item` lies in the window and inside every clipping item above it.
    function inSight(item: Item): bool {
        const window = item.Window.window
        if (!window)
            return false
        const overlaps = (r, width, height) => r.x < width && r.y < height && r.x + r.width > 0 && r.y + r.height > 0
        if (!overlaps(item.mapToItem(null, 0, 0, item.width, item.height), window.width, window.height))
            return false
        for (let above = item.parent; above; above = above.parent) {
            if (above.clip && !overlaps(item.mapToItem(above, 0, 0, item.width, item.height), above.width, above.height))
                return false
        }
        return true
    }

    // Whether the card is in sight; the model asks for the processes' footprints only while it is (the
    // kernel walks each process's page tables for one), and the resident sizes serve meanwhile. Looked at
    // again as the view above scrolls or changes its height, as the card is shown or hidden, and at each
    // reading, which may have moved it in the page.
    property bool inView: false
    readonly property Item scroller: {
        for (let above = card.parent; above; above = above.parent) {
            if (above.contentItem !== undefined && above.contentY !== undefined)
                return above
        }
        return null
    }

    function lookAgain(): void {
        card.inView = card.visible && card.inSight(card)
    }

    onVisibleChanged: card.lookAgain()
    onInViewChanged: if (card.vitals) card.vitals.appsInSight = card.inView
    Component.onCompleted: {
        card.lookAgain()
        if (card.vitals)
            card.vitals.appsInSight = card.inView
    }
    Component.onDestruction: if (card.vitals) card.vitals.appsInSight = false

    Connections {
        target: card.scroller

        function onContentYChanged() { card.lookAgain() }
        function onHeightChanged() { card.lookAgain() }
    }

    Connections {
        target: card.vitals

        function onReceivedChanged() { card.lookAgain() }
    }

    component Figure84: Text {
        width: 84
        horizontalAlignment: Text.AlignRight
        elide: Text.ElideLeft
        font.family: Appearance.fontFamily
        font.pixelSize: TextStyle.body
    }

    Item {
        objectName: "processes.title"
        width: parent.width
        implicitHeight: Math.max(heading.implicitHeight, picker.implicitHeight)

        Row {
            id: heading

            anchors.verticalCenter: parent.verticalCenter
            spacing: Spacing.close

            SymbolImage {
                anchors.verticalCenter: parent.verticalCenter
                name: "list.bullet"
                pointSize: TextStyle.headline
            }

            Text {
                text: "Using the most"
                font.family: Appearance.fontFamily
                font.pixelSize: TextStyle.headline
                font.weight: Font.DemiBold
                color: Appearance.text
            }
        }

        SegmentedPicker {
            id: picker

            objectName: "processes.ranking"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(330, parent.width - heading.width - 8)
            label: "Rank by"
            titles: [HealthWords.rankingTitle(0), HealthWords.rankingTitle(1), HealthWords.rankingTitle(2),
                HealthWords.rankingTitle(3)]
            currentIndex: card.ranking
            onCurrentIndexChanged: if (card.vitals && currentIndex !== card.vitals.ranking) card.vitals.ranking = currentIndex
        }
    }

    Row {
        anchors.right: parent.right
        spacing: Spacing.section
        Accessible.ignored: true

        Figure84 { text: HealthWords.firstHead(card.ranking); font.pixelSize: TextStyle.callout; color: Appearance.secondaryText }
        Figure84 { text: HealthWords.secondHead(card.ranking); font.pixelSize: TextStyle.callout; color: Appearance.secondaryText }
    }

    // The shown slots, one row per app, so that an app keeps its row when it changes places. A new
    // ranking starts the rows afresh.
    UsingTheMostState {
        id: slots

        reading: card.using
    }

    Item {
        width: parent.width
        implicitHeight: rows.implicitHeight

        Item {
            id: rows

            readonly property int pitch: 24 + 8

            width: parent.width
            implicitHeight: slotRows.count > 0 ? slotRows.count * rows.pitch - 8 : 0

            Repeater {
                id: slotRows

                model: slots.rows

                Item {
                    id: row

                    required property int index
                    required property bool present
                    required property string name
                    required property int pid
                    required property string iconName
                    required property string first
                    required property string second
                    required property bool resident
                    required property string help

                    objectName: "processes.row" + row.index
                    y: row.index * rows.pitch
                    width: rows.width
                    height: 24
                    opacity: row.present ? 1 : 0
                    Accessible.ignored: !row.present

                    // A row that changes places (an app entered, left or passed another) leaves its old
                    // place at once and fades in at its new one, so that no two rows are ever drawn over
                    // each other on their way, as two rows that swap would be if they slid. Where the
                    // row cannot be seen (an empty slot, or scrolled out of the page's view) it stands
                    // at its new place at once: a fade nobody sees would still draw the window at every
                    // step.
                    onYChanged: {
                        if (row.present && card.inSight(row)) {
                            arrival.restart()
                        } else {
                            arrival.stop()
                            face.opacity = 1
                        }
                    }

                    NumberAnimation {
                        id: arrival

                        target: face
                        property: "opacity"
                        from: 0
                        to: 1
                        duration: Motion.durationOf("layout", Motion.reduceMotion)
                        // The apps change places with the readings: drawn at a reading's steps.
                        easing: Motion.readingSteps(Motion.easingOf("layout", Motion.reduceMotion),
                                                    Motion.durationOf("layout", Motion.reduceMotion))
                    }

                    readonly property string foundIcon: row.present && card.look !== null
                                                        ? card.look.appIcon(row.pid, row.iconName) : ""
                    // The app's icon when there is one the theme can draw, else "gearshape".
                    readonly property string iconSource: SystemIcons.drawable(row.foundIcon) ? row.foundIcon : ""

                    Item {
                        id: face

                        objectName: "processes.face" + row.index
                        anchors.fill: parent

                        Item {
                            id: icon

                            objectName: "processes.icon" + row.index
                            anchors.verticalCenter: parent.verticalCenter
                            width: 24
                            height: 24

                            Image {
                                anchors.fill: parent
                                visible: row.iconSource.length > 0
                                source: row.iconSource
                                sourceSize.width: 48
                                sourceSize.height: 48
                                fillMode: Image.PreserveAspectFit
                                smooth: true
                            }

                            SymbolImage {
                                anchors.fill: parent
                                visible: row.iconSource.length === 0
                                name: "gearshape"
                                color: Appearance.secondaryText
                                pointSize: 18
                            }
                        }

                        Text {
                            anchors.left: icon.right
                            anchors.leftMargin: Spacing.section
                            anchors.right: figures.left
                            anchors.rightMargin: Spacing.standard
                            anchors.verticalCenter: parent.verticalCenter
                            text: row.name
                            elide: Text.ElideRight
                            font.family: Appearance.fontFamily
                            font.pixelSize: TextStyle.body
                            color: Appearance.text
                        }

                        Row {
                            id: figures

                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: Spacing.section

                            Figure84 { text: row.first; color: Appearance.text }
                            Figure84 {
                                text: row.second
                                color: row.resident ? Appearance.tertiaryText : Appearance.secondaryText
                                ToolTip.visible: row.help.length > 0 && hover.hovered && card.live
                                ToolTip.text: row.help

                                HoverHandler { id: hover }
                            }
                        }
                    }
                }
            }
        }

        Text {
            height: 24
            visible: slots.allEmpty
            verticalAlignment: Text.AlignVCenter
            text: card.using.empty
            font.family: Appearance.fontFamily
            font.pixelSize: TextStyle.body
            color: Appearance.secondaryText
        }
    }

    Text {
        objectName: "processes.note"
        width: parent.width
        text: card.using.note
        elide: Text.ElideRight
        maximumLineCount: 1
        font.family: Appearance.fontFamily
        font.pixelSize: TextStyle.callout
        color: Appearance.secondaryText
    }
}

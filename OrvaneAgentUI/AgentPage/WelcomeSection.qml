pragma ComponentBehavior: Bound

import QtQuick
import OrvaneDesign
import OrvaneAgentUI

// One section of the welcome: its header, then its tiles in three columns (placeholders while the
// suggestions are not read), each starter fading in after its delay; the note over an empty grid.
Column {
    id: section

    property string header: ""
    property var places: []
    property string note: ""

    signal asked(int index)

    spacing: 10

    Text {
        leftPadding: 4
        text: section.header
        font.family: Appearance.fontFamily
        font.pixelSize: TextStyle.subheadline
        font.weight: Font.DemiBold
        color: Appearance.secondaryText
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }

    Item {
        width: section.width
        height: Math.max(128, grid.implicitHeight)

        Grid {
            id: grid
            width: parent.width
            columns: 3
            columnSpacing: 12
            rowSpacing: 12
            readonly property real cell: (width - 2 * columnSpacing) / 3

            Repeater {
                model: section.places

                delegate: Item {
                    id: place

                    required property var modelData

                    width: grid.cell
                    height: 128

                    StarterPlaceholder {
                        anchors.fill: parent
                        visible: place.modelData.placeholder
                    }

                    Item {
                        anchors.fill: parent
                        visible: !place.modelData.placeholder

                        Arrival {
                            id: tileArrival
                            anchors.fill: parent
                            kind: "fade"
                            delay: place.modelData.delay ?? 0
                            shown: false
                            Component.onCompleted: tileArrival.shown = true

                            StarterTile {
                                objectName: "starterTile"
                                anchors.fill: parent
                                title: place.modelData.title ?? ""
                                line: place.modelData.line ?? ""
                                request: place.modelData.request ?? ""
                                symbol: place.modelData.symbol ?? ""
                                onClicked: section.asked(place.modelData.index)
                            }
                        }
                    }
                }
            }
        }

        Text {
            objectName: "sectionNote"
            visible: section.note.length > 0
            leftPadding: 4
            text: section.note
            font.family: Appearance.fontFamily
            font.pixelSize: TextStyle.subheadline
            color: Appearance.secondaryText
        }
    }
}

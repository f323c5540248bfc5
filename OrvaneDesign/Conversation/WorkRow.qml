pragma ComponentBehavior: Bound

import QtQuick
import OrvaneDesign

// A selectable row of work: a symbol (pulsing while selected, still under reduced motion), a title over
// one line of detail, and trailing content given as children of `trailing`. One accessibility element.
Item {
    id: row

    property string symbol: ""
    property string title: ""
    property string line: ""
    property bool selected: false
    default property alias trailing: trailingSlot.data

    implicitWidth: content.implicitWidth + 28
    implicitHeight: content.implicitHeight + 20
    Accessible.role: Accessible.ListItem
    Accessible.name: row.line.length > 0 ? row.title + ", " + row.line : row.title
    Accessible.selected: row.selected

    SelectionFill {
        anchors.fill: parent
        radius: CornerRadius.row
        selected: row.selected

        Behavior on color {
            ColorAnimation {
                duration: Motion.durationOf("state", Motion.reduceMotion)
                easing: Motion.easingOf("state", Motion.reduceMotion)
            }
        }
    }

    Row {
        id: content

        x: 14
        anchors.verticalCenter: parent.verticalCenter
        width: row.width - 28
        spacing: Spacing.row

        Item {
            anchors.verticalCenter: parent.verticalCenter
            width: 34
            height: TextStyle.title2 + 6

            PulsingSymbol {
                anchors.centerIn: parent
                width: TextStyle.title2 + 2
                height: width
                pointSize: TextStyle.title2 + 2
                name: row.symbol
                color: Appearance.text
                pulses: row.selected
                Accessible.ignored: true
            }
        }

        Column {
            anchors.verticalCenter: parent.verticalCenter
            width: Math.max(0, content.width - 34 - 36 - 8 - trailingSlot.width)
            spacing: 1

            Text {
                width: parent.width
                text: row.title
                elide: Text.ElideRight
                maximumLineCount: 1
                font.family: Appearance.fontFamily
                font.pixelSize: TextStyle.headline
                font.weight: Font.DemiBold
                color: Appearance.text
            }

            Text {
                id: lineText

                width: parent.width
                text: row.line
                elide: Text.ElideRight
                maximumLineCount: 1
                font.family: Appearance.fontFamily
                font.pixelSize: TextStyle.subheadline
                color: Appearance.secondaryText

                Behavior on text {
                    SequentialAnimation {
                        NumberAnimation { target: lineText; property: "opacity"; to: 0; duration: Motion.durationOf("state", Motion.reduceMotion) / 2 }
                        PropertyAction {}
                        NumberAnimation { target: lineText; property: "opacity"; to: 1; duration: Motion.durationOf("state", Motion.reduceMotion) / 2 }
                    }
                }
            }
        }

        Item {
            width: 8
            height: 1
        }

        Item {
            id: trailingSlot

            anchors.verticalCenter: parent.verticalCenter
            width: childrenRect.width
            height: childrenRect.height
        }
    }
}

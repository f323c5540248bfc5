pragma ComponentBehavior: Bound

import QtQuick
import OrvaneDesign

// A ready-made request on the agent's page: a symbol in a circle, a short title (at most two lines,
// travelling as the request's words when it is sent) and one line of what it does, on a button 128
// points high that answers anywhere inside its rounded shape (`symbol` names the circle's symbol).
// Pressing it emits `clicked`; the caller sends `request`.
SurfaceButton {
    id: tile

    property string title: ""
    property string line: ""
    property string request: ""

    implicitWidth: 220
    implicitHeight: 128
    radius: CornerRadius.card
    padding: 16
    leftPadding: 16
    rightPadding: 16
    text: tile.title
    Accessible.name: tile.line.length > 0 ? tile.title + ", " + tile.line : tile.title
    Accessible.description: tile.line

    // Clicks count inside the rounded shape only, its padding included.
    containmentMask: QtObject {
        function contains(point: point): bool {
            const r = tile.radius
            const x = Math.min(point.x, tile.width - point.x)
            const y = Math.min(point.y, tile.height - point.y)
            if (x < 0 || y < 0)
                return false
            if (x >= r || y >= r)
                return true
            return (r - x) * (r - x) + (r - y) * (r - y) <= r * r
        }
    }

    // The circle at the top; the words at the bottom, at least 10 points below it.
    contentItem: Item {
        implicitHeight: 34 + 10 + 14 * 2 + 3 + TextStyle.callout + 4

        Rectangle {
            width: 34
            height: 34
            radius: 17
            color: Appearance.quaternaryFill

            SymbolImage {
                anchors.centerIn: parent
                width: 16
                height: 16
                pointSize: 16
                name: tile.symbol
                color: Appearance.secondaryText
            }
        }

        Column {
            anchors.bottom: parent.bottom
            width: parent.width
            spacing: 3

            Text {
                objectName: "starterTitle"
                width: parent.width
                text: tile.title
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                font.family: Appearance.fontFamily
                font.pixelSize: 14
                font.weight: Font.DemiBold
                color: Appearance.text
                Travel.request: tile.request
            }

            Text {
                width: parent.width
                text: tile.line
                elide: Text.ElideRight
                maximumLineCount: 1
                font.family: Appearance.fontFamily
                font.pixelSize: TextStyle.callout
                color: Appearance.secondaryText
            }
        }
    }
}

pragma ComponentBehavior: Bound

import QtQuick
import OrvaneDesign

// The round badge of a card: the symbol in the tint (secondary without one) on a quaternary circle.
Rectangle {
    id: badge

    property string symbol: ""
    property color tint: "transparent"
    readonly property bool tinted: tint.a > 0

    implicitWidth: 34
    implicitHeight: 34
    radius: 17
    color: Appearance.quaternaryFill
    Accessible.ignored: true

    SymbolImage {
        anchors.centerIn: parent
        width: 17
        height: 17
        name: badge.symbol
        color: badge.tinted ? badge.tint : Appearance.secondaryText
    }
}

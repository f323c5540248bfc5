pragma ComponentBehavior: Bound

import QtQuick
import OrvaneDesign

// An icon of the desktop's theme ("image://systemicon/…", `SystemIcon`), fitted into the item; where the
// theme has none for it (no icon theme installed, an app whose entry names an icon nowhere), the view's
// own symbol in its place, never an empty square.
Item {
    id: systemIcon

    // The icon's address; empty shows the symbol.
    property string source: ""
    // The symbol in the icon's place (none when empty), in `symbolColor`, filling `symbolShare` of the
    // item's side.
    property string symbol: "doc"
    property color symbolColor: Appearance.secondaryText
    property real symbolShare: 0.8
    property alias sourceSize: picture.sourceSize
    readonly property bool drawn: SystemIcons.drawable(systemIcon.source)

    Image {
        id: picture

        anchors.fill: parent
        visible: systemIcon.drawn
        source: systemIcon.drawn ? systemIcon.source : ""
        fillMode: Image.PreserveAspectFit
    }

    SymbolImage {
        anchors.centerIn: parent
        visible: !systemIcon.drawn && systemIcon.symbol.length > 0
        width: Math.round(Math.min(systemIcon.width, systemIcon.height) * systemIcon.symbolShare)
        height: width
        name: systemIcon.symbol
        color: systemIcon.symbolColor
    }
}

import QtQuick
import OrvaneDesign
import OrvaneAgentUI

// The keep-awake glyph beside the orb of the full menu bar item: the cup and, when the state has an end,
// the time left, counted again every 30 seconds from when the glyph was made.
Row {
    id: glyph

    required property AwakeModel model
    property date shownAt: new Date()
    property date now: shownAt
    readonly property string countdown: glyph.model.countdownAt(glyph.shownAt, glyph.now)

    spacing: 2
    visible: glyph.model.isAwake
    Accessible.role: Accessible.StaticText
    Accessible.name: glyph.model.label

    Timer {
        interval: 30000
        repeat: true
        running: glyph.visible
        onTriggered: glyph.now = new Date()
    }

    SymbolImage {
        anchors.verticalCenter: parent.verticalCenter
        width: 16
        height: 11
        name: "cup.and.heat.waves"
        color: Appearance.text
    }

    Text {
        anchors.verticalCenter: parent.verticalCenter
        visible: glyph.countdown.length > 0
        text: glyph.countdown
        font.family: Appearance.fontFamily
        font.pixelSize: 11
        font.weight: Font.DemiBold
        color: Appearance.text
    }
}

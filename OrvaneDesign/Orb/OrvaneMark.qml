pragma ComponentBehavior: Bound

import QtQuick
import OrvaneDesign

// The product's mark: the orb showing the agent's activity beside the word "Orvane". One element.
Row {
    id: mark

    // "idle", "thinking", "working", "waiting", "done" or "failed".
    property string activity: "idle"

    spacing: Spacing.section
    Accessible.role: Accessible.StaticText
    Accessible.name: "Orvane"

    OrbView {
        objectName: "markOrb"
        anchors.verticalCenter: parent.verticalCenter
        size: 26
        activity: mark.activity
        page: mark.PageContext.pageShowing
        Accessible.ignored: true
    }

    Text {
        anchors.verticalCenter: parent.verticalCenter
        text: "Orvane"
        font.family: Appearance.fontFamily
        font.pixelSize: TextStyle.title3
        font.weight: Font.DemiBold
        color: Appearance.text
        Accessible.ignored: true
    }
}

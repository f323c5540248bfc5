pragma ComponentBehavior: Bound

import QtQuick
import OrvaneDesign

// The centred welcome of the agent's page: a large title over a quieter line. With `hero` on, the title
// glides to and from other views that travel under the identity "words".
Column {
    id: greeting

    property string title: ""
    property string line: ""
    property bool hero: false

    spacing: 6

    Text {
        objectName: "greetingTitle"
        width: greeting.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: greeting.title
        font.family: Appearance.fontFamily
        font.pixelSize: TextStyle.largeTitle
        font.weight: Font.DemiBold
        color: Appearance.text
        Accessible.role: Accessible.Heading
        Accessible.name: text
        Travel.identity: greeting.hero ? "words" : ""
    }

    Text {
        width: greeting.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: greeting.line
        font.family: Appearance.fontFamily
        font.pixelSize: TextStyle.title3
        color: Appearance.secondaryText
    }
}

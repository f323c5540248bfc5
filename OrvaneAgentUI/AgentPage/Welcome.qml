pragma ComponentBehavior: Bound

import QtQuick
import OrvaneDesign
import OrvaneAgentUI

// The welcome of an empty conversation: a greeting by the time of day over the page's line, then what
// was noticed on this computer and the work Orvane can take on, as tiles. Pressing a tile asks its
// request through the composer.
Column {
    id: welcome

    required property AgentComposer composer
    property string line: ""

    spacing: 26

    Greeting {
        objectName: "welcomeGreeting"
        width: welcome.width
        title: welcome.composer.greetingTitle
        line: welcome.line
    }

    Column {
        width: welcome.width
        spacing: 20

        WelcomeSection {
            objectName: "noticedSection"
            width: parent.width
            header: qsTr("Noticed on this computer")
            places: welcome.composer.noticedPlaces
            note: welcome.composer.nothingNoticed ? qsTr("Nothing on this computer needs a look right now.") : ""
            onAsked: index => welcome.composer.askStarter("noticed", index)
        }
        WelcomeSection {
            objectName: "workSection"
            width: parent.width
            header: qsTr("Ask Orvane to\u2026")
            places: welcome.composer.workPlaces
            onAsked: index => welcome.composer.askStarter("work", index)
        }
    }
}

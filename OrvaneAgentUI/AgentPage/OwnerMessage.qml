pragma ComponentBehavior: Bound

import QtQuick
import OrvaneDesign
import OrvaneAgentUI
import OrvaneMachineUI

// The owner's request as a bubble on the trailing side, with the files it named under it. While new,
// the bubble carries the travel identity of the request's words, so the words just sent glide into it
// from the request field; 1.2 s later it takes one made of the run's id, so an older bubble never takes
// part in a later request's travel.
Column {
    id: message

    required property string runID
    required property string request
    // The travel identity of the request's words.
    required property string travelWords
    required property string sentence
    required property var files
    property bool landed: false

    spacing: 8

    Timer {
        interval: 1200
        running: !message.landed
        onTriggered: message.landed = true
    }

    Item {
        id: bubbleRow
        width: message.width
        height: bubble.height

        Rectangle {
            id: bubble
            objectName: "ownerBubble"
            anchors.right: parent.right
            width: Math.min(bubbleRow.width, 520, words.implicitWidth + 28)
            height: words.height + 18
            radius: 18
            color: Appearance.quaternaryFill
            Travel.identity: message.landed ? message.runID.toUpperCase() : message.travelWords
            Accessible.role: Accessible.StaticText
            Accessible.name: qsTr("You asked: ") + message.sentence

            Text {
                id: words
                objectName: "ownerSentence"
                x: 14
                y: 9
                width: bubble.width - 28
                text: message.sentence
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.family: Appearance.fontFamily
                font.pixelSize: TextStyle.title3
                color: Appearance.text
                Accessible.ignored: true
            }

            CopyMenu {
                anchors.fill: parent
                text: message.sentence
            }
        }
    }

    RequestFiles {
        objectName: "ownerFiles"
        anchors.right: parent.right
        width: Math.min(message.width, 520)
        visible: message.files.length > 0
        paths: message.files
        travelPrefix: message.landed ? message.runID.toUpperCase() + "/" : ""
    }
}

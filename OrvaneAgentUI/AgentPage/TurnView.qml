pragma ComponentBehavior: Bound

import QtQuick
import OrvaneDesign
import OrvaneAgentUI
import OrvaneMachineUI

// The layout of one turn: the origin label, the owner's message on the trailing side, and the run's
// card. A new turn shows the message first and its card 0.45 s later (at once under reduced motion);
// the card rises 18 points as it fades in.
Column {
    id: view

    required property RunModel model
    required property HeldTurn held
    property bool showsSteps: false
    property bool formed: view.held.startedLongAgo

    spacing: 12

    Component.onCompleted: {
        if (!view.formed)
            formTimer.start();
    }

    Timer {
        id: formTimer
        interval: Motion.reduceMotion ? 0 : 450
        onTriggered: view.formed = true
    }

    Item {
        objectName: "originLabel"
        width: view.width
        height: origin.implicitHeight
        visible: view.held.originTitle.length > 0
        Accessible.role: Accessible.StaticText
        Accessible.name: view.held.originAccessibleName

        Row {
            id: origin
            anchors.right: parent.right
            spacing: 5

            SymbolImage {
                anchors.verticalCenter: parent.verticalCenter
                width: 14
                height: 14
                name: view.held.originSymbol
                pointSize: TextStyle.callout
                color: Appearance.secondaryText
                Accessible.ignored: true
            }
            Text {
                objectName: "originTitle"
                text: view.held.originTitle
                font.family: Appearance.fontFamily
                font.pixelSize: TextStyle.callout
                color: Appearance.secondaryText
                Accessible.ignored: true
            }
        }
    }

    OwnerMessage {
        objectName: "ownerMessage"
        width: view.width
        runID: view.held.runID
        request: view.held.request
        travelWords: view.held.travelWords
        sentence: view.held.sentence
        files: view.held.files
    }

    Item {
        id: cardPlace
        width: view.width
        height: view.formed ? card.implicitHeight : 0

        RunView {
            id: card
            objectName: "turnCard"
            width: cardPlace.width
            height: implicitHeight
            visible: view.formed
            opacity: view.formed ? 1 : 0
            y: view.formed || Motion.reduceMotion ? 0 : 18
            model: view.model
            runID: view.held.runID
            showsSteps: view.showsSteps

            Behavior on opacity { NumberAnimation { duration: Motion.durationOf("layout", Motion.reduceMotion); easing: Motion.easingOf("layout", Motion.reduceMotion) } }
            Behavior on y { NumberAnimation { duration: Motion.durationOf("layout", Motion.reduceMotion); easing: Motion.easingOf("layout", Motion.reduceMotion) } }
        }
    }
}

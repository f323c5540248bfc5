pragma ComponentBehavior: Bound

import QtQuick
import OrvaneDesign
import OrvaneAgentUI

// Why the agent cannot run and what the user can do, in place of an empty conversation: a quiet orb,
// the reason as a heading, the explanation, then the settings button the reason offers (with the
// download's progress while the model is getting ready) and "Go to Home" when the page offers it.
Column {
    id: panel

    property string availability: "unavailable"
    property bool offersHome: true

    signal settingsRequested(string address)
    signal homeRequested()

    width: 560
    spacing: 0
    Accessible.role: Accessible.Grouping
    Accessible.name: facts.sentence

    UnavailableFacts {
        id: facts
        availability: panel.availability
    }

    Item {
        width: panel.width
        height: 96 + 22

        OrbView {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 96
            height: 96
            size: 96
            activity: "idle"
            opacity: 0.8
            page: panel.PageContext.pageShowing
            Accessible.ignored: true
        }
    }

    Text {
        objectName: "unavailableTitle"
        width: panel.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: facts.sentence
        font.family: Appearance.fontFamily
        font.pixelSize: TextStyle.title2
        font.weight: Font.DemiBold
        color: Appearance.text
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }

    Item {
        width: panel.width
        height: explanation.visible ? explanation.height + 8 : 0

        Text {
            id: explanation
            objectName: "unavailableExplanation"
            y: 8
            visible: text.length > 0
            width: Math.min(440, panel.width)
            anchors.horizontalCenter: parent.horizontalCenter
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: facts.explanation
            font.family: Appearance.fontFamily
            font.pixelSize: TextStyle.body
            color: Appearance.secondaryText
        }
    }

    Item {
        width: panel.width
        height: actions.visible ? actions.height + 22 : 0

        Row {
            id: actions
            y: 22
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 10
            visible: progress.visible || settingsButton.visible || homeButton.visible

            Column {
                id: progress
                objectName: "downloadProgress"
                anchors.verticalCenter: parent.verticalCenter
                visible: facts.showsProgress
                spacing: 6

                GettingReadyLine {
                    id: downloadLine
                    active: progress.visible
                }

                // An open-ended bar: a tinted piece sweeping along a quiet track; held still at its start
                // in pictures and under reduced motion.
                Rectangle {
                    objectName: "downloadBar"
                    width: 220
                    height: 6
                    radius: 3
                    color: Appearance.quaternaryFill
                    Accessible.role: Accessible.ProgressBar
                    Accessible.name: qsTr("Getting ready")

                    Rectangle {
                        id: sweep
                        width: 66
                        height: 6
                        radius: 3
                        color: Appearance.accent

                        SequentialAnimation on x {
                            running: progress.visible && !facts.stillPicture && !Motion.reduceMotion
                            loops: Animation.Infinite
                            NumberAnimation { from: 0; to: 154; duration: 1100; easing.type: Easing.InOutSine }
                            NumberAnimation { from: 154; to: 0; duration: 1100; easing.type: Easing.InOutSine }
                        }
                    }
                }
                RollingText {
                    objectName: "downloadText"
                    anchors.horizontalCenter: parent.horizontalCenter
                    visible: !facts.stillPicture
                    text: downloadLine.text
                    rolls: false
                    font: Qt.font({ family: Appearance.fontFamily, pixelSize: TextStyle.caption })
                    color: Appearance.secondaryText
                }
            }
            SurfaceButton {
                id: settingsButton
                objectName: "settingsButton"
                anchors.verticalCenter: parent.verticalCenter
                visible: facts.buttonTitle.length > 0
                large: true
                prominent: facts.buttonProminent
                text: facts.buttonTitle
                onClicked: panel.settingsRequested(facts.buttonAddress)
            }
            SurfaceButton {
                id: homeButton
                objectName: "homeButton"
                anchors.verticalCenter: parent.verticalCenter
                visible: panel.offersHome
                large: true
                text: qsTr("Go to Home")
                onClicked: panel.homeRequested()
            }
        }
    }
}

pragma ComponentBehavior: Bound

import QtQuick
import OrvaneDesign
import OrvaneAgentUI

// The one-line capsule at the foot of a conversation while the agent cannot run: the reason, and the
// settings button it offers (a spinner while the model is getting ready). Read as one element.
Item {
    id: bar

    property string availability: "unavailable"

    signal settingsRequested(string address)

    implicitHeight: 44
    implicitWidth: 640
    Accessible.role: Accessible.StaticText
    Accessible.name: facts.sentence

    UnavailableFacts {
        id: facts
        availability: bar.availability
    }

    DrawnSurface {
        anchors.fill: parent
        radius: height / 2
    }

    Row {
        anchors.left: parent.left
        anchors.leftMargin: 18
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width - 36 - trailing.width - 8
        spacing: 12

        SymbolImage {
            anchors.verticalCenter: parent.verticalCenter
            width: 16
            height: 16
            name: "sparkles"
            pointSize: 14
            color: Appearance.secondaryText
            Accessible.ignored: true
        }
        Text {
            objectName: "barSentence"
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 28
            elide: Text.ElideRight
            text: facts.sentence
            font.family: Appearance.fontFamily
            font.pixelSize: TextStyle.callout
            color: Appearance.secondaryText
            Accessible.ignored: true
        }
    }

    Item {
        id: trailing
        anchors.right: parent.right
        anchors.rightMargin: 18
        anchors.verticalCenter: parent.verticalCenter
        width: barButton.visible ? barButton.implicitWidth : spinner.visible ? spinner.width : 0
        height: 28

        SurfaceButton {
            id: barButton
            objectName: "barButton"
            anchors.verticalCenter: parent.verticalCenter
            visible: facts.barButtonTitle.length > 0
            text: facts.barButtonTitle
            onClicked: bar.settingsRequested(facts.buttonAddress)
        }
        BusyMark {
            id: spinner
            anchors.verticalCenter: parent.verticalCenter
            width: 20
            height: 20
            visible: facts.showsProgress
            running: visible
        }
    }
}

import QtQuick
import QtQuick.Layouts
import OrvaneDesign
import OrvaneMachineUI

// "How it was done" for a finished run, folded at first: opening it shows the run's facts under the
// title. The activity page puts it under each finished run.
ColumnLayout {
    id: details

    required property RunModel model
    required property string runID
    property bool expanded: false

    spacing: 0

    RunCard {
        id: facts

        model: details.model
        runID: details.runID
    }

    Item {
        objectName: "runDetailsToggle"
        Layout.fillWidth: true
        implicitHeight: title.implicitHeight + 4
        implicitWidth: title.implicitWidth + chevron.width + 6

        Row {
            spacing: Spacing.close
            anchors.verticalCenter: parent.verticalCenter

            SymbolImage {
                id: chevron

                anchors.verticalCenter: parent.verticalCenter
                width: 10
                height: 10
                name: "chevron.right"
                color: Appearance.secondaryText
                rotation: details.expanded ? 90 : 0
                Behavior on rotation { NumberAnimation { duration: Motion.reduceMotion ? 0 : 200 } }
            }
            Text {
                id: title

                text: "How it was done"
                color: Appearance.secondaryText
                font.family: Appearance.fontFamily
                font.pixelSize: TextStyle.callout
            }
        }
        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: details.expanded = !details.expanded
        }
        Accessible.role: Accessible.Button
        Accessible.name: "How it was done"
        Accessible.description: details.expanded ? "Hides how it was done" : "Shows how it was done"
    }

    RunFacts {
        objectName: "runDetailsFacts"
        Layout.fillWidth: true
        Layout.topMargin: Spacing.standard
        visible: details.expanded
        sections: facts.factSections
        footer: facts.factFooter
    }
}

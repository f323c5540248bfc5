import QtQuick
import QtQuick.Controls
import OrvaneDesign

// The small About window: the icon, the name and the version.
Window {
    id: about

    property string version: ""

    objectName: "about-window"
    title: qsTr("About Orvane Quon")
    width: 320
    height: 260
    minimumWidth: 320
    minimumHeight: 260
    maximumWidth: 320
    maximumHeight: 260
    color: Appearance.window
    flags: Qt.Dialog

    Column {
        anchors.centerIn: parent
        spacing: 8

        Image {
            anchors.horizontalCenter: parent.horizontalCenter
            source: "qrc:/OrvaneQuon/Desktop/org.orvane.Quon.svg"
            sourceSize.width: 96
            sourceSize.height: 96
            width: 96
            height: 96
        }

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Orvane Quon"
            font.family: Appearance.fontFamily
            font.pixelSize: TextStyle.title2
            font.weight: Font.DemiBold
            color: Appearance.text
        }

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("Version %1").arg(about.version)
            font.family: Appearance.fontFamily
            font.pixelSize: TextStyle.body
            color: Appearance.secondaryText
        }
    }
}

import QtQuick
import QtQuick.Controls
import OrvaneDesign

// The small About window: the icon, the name and the version. Escape closes it, and so does Close
// Window's Ctrl+W while it is the window in front (the menu bar's item acts on the main window).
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

    Shortcut {
        sequences: ["Escape", "Ctrl+W"]
        onActivated: about.close()
    }

    Column {
        anchors.centerIn: parent
        spacing: Spacing.standard

        // Drawn while the window is open: a closed window keeps no picture in the scene graph.
        Loader {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 96
            height: 96
            active: about.visible
            sourceComponent: Image {
                source: "qrc:/OrvaneQuon/Desktop/org.orvane.Quon.svg"
                sourceSize.width: 96
                sourceSize.height: 96
            }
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

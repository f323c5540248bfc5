pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Dialogs
import OrvaneDesign
import OrvaneAgentUI

// The summon panel's window content: the panel 460 points wide, 32 points in from each side and 6 below
// the top, no taller than the screen allows; it slides in and fades while it is presented. A click in
// the window's transparent margin goes to the controller, which hides an unpinned panel. The file
// chooser of the "Add" control opens here.
Item {
    id: root

    required property SummonPanel panel

    // Below the content: only clicks that no control took arrive here.
    MouseArea {
        anchors.fill: parent
        onPressed: mouse => mouse.accepted = root.panel.clickedAt(Qt.point(mouse.x, mouse.y))
    }

    SummonPanelView {
        id: content

        x: 32
        y: 6 + (root.panel.state.presented ? 0 : -10)
        width: 460
        height: Math.min(implicitHeight, root.panel.shape.tallest)
        clip: true
        panel: root.panel
        opacity: root.panel.state.presented ? 1 : 0
        onHeightChanged: root.panel.notePanelHeight(height)
        Component.onCompleted: root.panel.notePanelHeight(height)

        Behavior on opacity {
            NumberAnimation {
                duration: Motion.durationOf("state", Motion.reduceMotion)
                easing: Motion.easingOf("state", Motion.reduceMotion)
            }
        }
        Behavior on y {
            NumberAnimation {
                duration: Motion.durationOf("state", Motion.reduceMotion)
                easing: Motion.easingOf("state", Motion.reduceMotion)
            }
        }
    }

    FileDialog {
        id: chooser

        title: "Add"
        acceptLabel: "Add"
        fileMode: FileDialog.OpenFiles
        onAccepted: root.panel.filesChosen(chooser.selectedFiles, true)
        onRejected: root.panel.filesChosen([], false)
    }

    Connections {
        target: root.panel
        function onChoosingFiles(folder: url) {
            chooser.currentFolder = folder
            chooser.open()
        }
    }
}

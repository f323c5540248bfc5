pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Dialogs
import OrvaneAgentUI

// The quick bar's window content: the bar 32 points in from every side. A click that no control took
// goes to the controller, which hides the bar when it lies beside the bar and the area under it. The
// "Add Files" chooser opens here.
Item {
    id: root

    required property QuickBar bar

    MouseArea {
        anchors.fill: parent
        onPressed: mouse => mouse.accepted = root.bar.clickedAt(Qt.point(mouse.x, mouse.y))
    }

    QuickBarView {
        x: 32
        y: 32
        width: 816
        bar: root.bar
    }

    FileDialog {
        id: chooser

        title: "Add Files"
        acceptLabel: "Add"
        fileMode: FileDialog.OpenFiles
        onAccepted: root.bar.filesChosen(chooser.selectedFiles, true)
        onRejected: root.bar.filesChosen([], false)
    }

    Connections {
        target: root.bar
        function onChoosingFiles(folder: url) {
            chooser.currentFolder = folder
            chooser.open()
        }
    }
}

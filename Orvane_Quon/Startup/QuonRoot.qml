import QtQuick
import OrvaneQuon

// What the main window shows from the first moment of the process on, by the start-up phase: the orb
// while starting, the reason and Quit when start-up failed, else the ready screens of the root model.
Item {
    id: root

    // The delegate's start-up state.
    property QuonState startup: null
    // The main window shell, shown once the welcome was seen; set by whoever builds the shell.
    property Component shell: null

    readonly property string phase: startup ? startup.phase : "starting"

    // The content never lays out smaller than this, however small the window gets.
    implicitWidth: 640
    implicitHeight: 600

    Item {
        objectName: "rootContent"
        width: Math.max(root.width, root.implicitWidth)
        height: Math.max(root.height, root.implicitHeight)

        QuonStarting {
            anchors.fill: parent
            visible: root.phase === "starting"
        }

        // The loaded components read this file's ids; ComponentBehavior: Bound, which would let qmllint
        // see that, breaks components loaded by a Loader on Qt 6.4.
        // qmllint disable unqualified
        Loader {
            anchors.fill: parent
            active: root.phase === "failed"
            sourceComponent: QuonFailed {
                sentence: root.startup ? root.startup.failure : ""
            }
        }

        Loader {
            anchors.fill: parent
            active: root.phase === "ready"
            focus: true
            sourceComponent: QuonReady {
                product: root.startup ? root.startup.product : null
                shell: root.shell
            }
        }
        // qmllint enable unqualified
    }
}

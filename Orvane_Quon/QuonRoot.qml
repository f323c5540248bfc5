pragma ComponentBehavior: Bound

import QtQuick

// What the main window shows from the first moment of the process on. The live services are not made
// yet, so this is always the starting screen.
Item {
    id: root

    // The content never lays out smaller than this, however small the window gets.
    implicitWidth: 640
    implicitHeight: 600

    QuonStarting {
        width: Math.max(root.width, root.implicitWidth)
        height: Math.max(root.height, root.implicitHeight)
    }
}

pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import OrvaneDesign

// An icon-only button that hands one file to the mail program as an attachment (the desktop has no
// share sheet), through the file commands. It draws nothing and takes no room while the file commands
// carry a fence, or offer no mail program to hand it to.
AbstractButton {
    id: button

    property url file
    readonly property bool offered: PageContext.fileCommands.handsOver && PageContext.fileCommands.offers("share")

    visible: button.offered
    implicitWidth: button.offered ? 28 : 0
    implicitHeight: button.offered ? 28 : 0
    text: qsTr("Share")
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.Button
    Accessible.name: button.text
    ToolTip.visible: button.hovered
    ToolTip.delay: 600
    ToolTip.text: qsTr("Share the image")
    onClicked: PageContext.fileCommands.share([button.file])

    background: Rectangle {
        radius: 7
        color: Appearance.text
        opacity: button.down ? 0.12 : button.hovered ? 0.06 : 0
    }

    contentItem: SymbolImage {
        name: "square.and.arrow.up"
        color: Appearance.secondaryText
        pointSize: 13
    }
}

pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls

// The main window. The delegate sizes, places and shows it; until then it stays hidden.
ApplicationWindow {
    id: window

    objectName: "main-window"
    title: "Orvane Quon"
    visible: false

    QuonRoot {
        anchors.fill: parent
    }
}

pragma ComponentBehavior: Bound

import QtQuick
import OrvaneDesign

// A symbol by the system's symbol name, drawn from the icon table in one colour.
Image {
    id: symbol

    property string name
    property color color: Appearance.secondaryText
    property real pointSize: 16

    width: pointSize
    height: pointSize
    sourceSize: Qt.size(Math.ceil(pointSize * 2), Math.ceil(pointSize * 2))
    fillMode: Image.PreserveAspectFit
    smooth: true
    source: name.length > 0 ? "image://symbol/" + name + "?color=" + encodeURIComponent(color.toString()) : ""
    Accessible.ignored: true
}

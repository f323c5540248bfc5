pragma ComponentBehavior: Bound

import QtQuick
import OrvaneDesign

// An installed app's icon by its desktop id, drawn at the screen's pixel size; a grey tile with a
// symbol stands in when the icon theme has no icon for it.
Item {
    id: appIcon

    property string app: ""
    property string fallbackSymbol: "gearshape"
    readonly property string source: appIcon.app.length > 0 ? "image://systemicon/app/" + appIcon.app : ""

    Image {
        id: picture

        anchors.fill: parent
        // The grey tile stands in for an icon the theme cannot draw.
        source: SystemIcons.drawable(appIcon.source) ? appIcon.source : ""
        sourceSize.width: appIcon.width * Screen.devicePixelRatio
        sourceSize.height: appIcon.height * Screen.devicePixelRatio
        smooth: true
        mipmap: true
    }

    Rectangle {
        anchors.fill: parent
        anchors.margins: 1
        visible: picture.status !== Image.Ready
        radius: width * 0.23
        color: Appearance.gray

        SymbolImage {
            anchors.centerIn: parent
            width: parent.width * 0.58
            height: width
            name: appIcon.fallbackSymbol
            color: "white"
        }
    }
}

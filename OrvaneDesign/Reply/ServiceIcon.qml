import QtQuick
import OrvaneDesign

// The icon of an outside service a request goes to: the icon of the app that stands for it on this
// computer (mail: the default app for "mailto:" links), else the service's symbol on a soft rounded
// square. Hidden from accessibility: the row around it says what it is.
Item {
    id: serviceIcon

    property string service: "other"
    property real size: 28
    readonly property var look: ReplyParts.serviceLook(serviceIcon.service)
    // The app's icon, when the theme can draw it.
    readonly property bool drawn: SystemIcons.drawable(app.appIcon)

    implicitWidth: size
    implicitHeight: size
    Accessible.ignored: true

    ServiceAppIcon {
        id: app

        service: serviceIcon.service
        place: serviceIcon
    }

    Image {
        anchors.fill: parent
        visible: serviceIcon.drawn
        source: serviceIcon.drawn ? app.appIcon : ""
        sourceSize.width: serviceIcon.size * 2
        sourceSize.height: serviceIcon.size * 2
        fillMode: Image.PreserveAspectFit
        smooth: true
    }

    Rectangle {
        visible: !serviceIcon.drawn
        anchors.centerIn: parent
        width: serviceIcon.size * 0.84
        height: width
        radius: serviceIcon.size * 0.22
        color: Appearance.quaternaryFill

        SymbolImage {
            anchors.centerIn: parent
            width: serviceIcon.size * 0.46
            height: width
            name: serviceIcon.look.symbol
            color: Appearance.secondaryText
        }
    }
}

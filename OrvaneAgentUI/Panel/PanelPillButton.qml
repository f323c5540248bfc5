import QtQuick
import OrvaneDesign

// The capsule button of the panel's cards: white, red or quiet; a spinner stands in for its symbol
// while it works; it can be drawn pressed by its host and dims when disabled.
Rectangle {
    id: pill

    property string title: ""
    property string style: "quiet"
    property string symbol: ""
    property bool isWorking: false
    property bool pressed: false

    signal clicked

    readonly property color ink: pill.style === "white" ? "black" : (pill.style === "red" ? "white" : Appearance.text)

    implicitWidth: row.implicitWidth + 22
    implicitHeight: 26
    radius: height / 2
    color: pill.style === "white" ? "white" : (pill.style === "red" ? Appearance.red : PanelInk.fill)
    border.width: pill.style === "quiet" ? 0.5 : 0
    border.color: PanelInk.hairline
    opacity: pill.enabled ? 1 : 0.5
    scale: (pill.pressed || tap.pressed) && !Appearance.reduceMotion ? 0.96 : 1
    Accessible.role: Accessible.Button
    Accessible.name: pill.title
    Accessible.onPressAction: pill.clicked()

    Behavior on scale {
        SpringAnimation {
            spring: 4
            damping: 0.5
        }
    }

    Rectangle {
        anchors.fill: parent
        anchors.topMargin: 2
        z: -1
        radius: parent.radius
        visible: pill.style === "red"
        color: Qt.rgba(1, 0.23, 0.19, 0.26)
        scale: 1.04
    }

    Row {
        id: row

        anchors.centerIn: parent
        spacing: 5

        Canvas {
            width: 11
            height: 11
            anchors.verticalCenter: parent.verticalCenter
            visible: pill.isWorking
            onPaint: {
                const context = getContext("2d")
                context.reset()
                context.strokeStyle = pill.ink
                context.lineWidth = 1.5
                context.lineCap = "round"
                context.beginPath()
                context.arc(5.5, 5.5, 4.5, 0, Math.PI * 2 * 0.7)
                context.stroke()
            }
        }

        SymbolImage {
            width: 12
            height: 12
            anchors.verticalCenter: parent.verticalCenter
            visible: !pill.isWorking && pill.symbol.length > 0
            name: pill.symbol
            color: pill.ink
        }

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: pill.title
            textFormat: Text.PlainText
            color: pill.ink
            font.pixelSize: 12
            font.weight: Font.DemiBold
        }
    }

    TapHandler {
        id: tap

        enabled: pill.enabled
        onTapped: pill.clicked()
    }
}

import QtQuick

// The blur of a layered view while it arrives in place or gives way (`layer.effect`): `radius` points
// of blur, none at 0. A shader of the design's own, so that no graphical-effects library is loaded for it.
ShaderEffect {
    id: blur

    property real radius: 0
    readonly property vector2d spread: Qt.vector2d(blur.radius / Math.max(1, blur.width),
                                                   blur.radius / Math.max(1, blur.height))

    fragmentShader: "qrc:/OrvaneDesign/shaders/givesWayBlur.frag.qsb"
}

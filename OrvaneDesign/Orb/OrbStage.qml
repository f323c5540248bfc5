import QtQuick
import OrvaneDesign

// A backdrop disc for an orb: the stage shader where shaders run, else the same gradient drawn.
Item {
    id: stage

    property real radius: Math.min(width, height) / 2

    Loader {
        anchors.fill: parent
        sourceComponent: OrbShaderSupport.usable && stage.GraphicsInfo.api !== GraphicsInfo.Software
                         ? shaded : drawn
    }

    // The components below read this file's ids; ComponentBehavior: Bound, which would let qmllint see
    // that, breaks components loaded by a Loader on Qt 6.4.
    // qmllint disable unqualified
    Component {
        id: shaded

        ShaderEffect {
            property size stageSize: Qt.size(width, height)
            property real radius: stage.radius
            property real displayScale: Screen.devicePixelRatio
            property color c1: Appearance.dark ? Qt.rgba(18 / 255, 18 / 255, 20 / 255, 1)
                                               : Qt.rgba(245 / 255, 245 / 255, 247 / 255, 1)
            property color c2: Appearance.dark ? "black" : Qt.rgba(230 / 255, 230 / 255, 234 / 255, 1)

            fragmentShader: OrbShaderSupport.stage
        }
    }

    Component {
        id: drawn

        OrbStageCanvas {
            radius: stage.radius
            dark: Appearance.dark
        }
    }
    // qmllint enable unqualified
}

import QtQuick
import OrvaneDesign

// The animated orb: given an activity and a size, it draws its clock's frames with the glass shader,
// or with the drawn fall-back where shaders cannot run (the software renderer, or a shader that failed).
// Its glow spills beyond its own square without taking room from the layout.
Item {
    id: orb

    // "idle", "thinking", "working", "waiting", "done" or "failed".
    property string activity: "idle"
    property real size: 88
    // The page the orb is on (a PageShowing); none behaves as a page that is shown.
    property PageShowing page: null
    property bool paused: false
    property bool holdsActivityLook: false
    property bool drawsWhenHidden: false
    // "automatic" draws with the shader where it can; "canvas" always draws the fall-back.
    property string renderer: "automatic"

    readonly property bool usesShader: renderer === "automatic" && OrbShaderSupport.usable
                                       && GraphicsInfo.api !== GraphicsInfo.Software
                                       && GraphicsInfo.api !== GraphicsInfo.Unknown

    implicitWidth: size
    implicitHeight: size

    Accessible.role: Accessible.Animation
    Accessible.name: "Orvane"
    Accessible.description: activity

    OrbDriver {
        id: orbDriver

        activity: orb.activity
        size: orb.size
        dark: Appearance.dark
        reduceMotion: Appearance.reduceMotion
        paused: orb.paused
        holdsActivityLook: orb.holdsActivityLook
        drawsWhenHidden: orb.drawsWhenHidden
        pageShown: orb.page === null || orb.page.isShown
        windowShown: orb.visible && orb.Window.visibility !== Window.Hidden
                  && orb.Window.visibility !== Window.Minimized
        scale: orb.Screen.devicePixelRatio > 0 ? orb.Screen.devicePixelRatio : 1
        host: orb
    }

    Loader {
        anchors.centerIn: parent
        width: orbDriver.canvas
        height: orbDriver.canvas
        sourceComponent: orb.usesShader ? shaderLayer : canvasLayer
    }

    // The components below read this file's ids; ComponentBehavior: Bound, which would let qmllint see
    // that, breaks components loaded by a Loader on Qt 6.4.
    // qmllint disable unqualified
    Component {
        id: shaderLayer

        OrbShaderLayer {
            driver: orbDriver
        }
    }

    Component {
        id: canvasLayer

        OrbCanvas {
            driver: orbDriver
        }
    }
    // qmllint enable unqualified
}

import QtQuick
import OrvaneDesign

// How a view arrives and leaves: put the view inside and switch `shown`. Kinds: "fromAbove" (slides
// down from above, scaled from 0.98 at its top), "fromBelow" (from below), "inPlace" and "givesWay"
// (blurred by up to 8 points as they fade, where shaders run; a plain fade on the software renderer), "fade", "risesAway" (rises 40 points as it fades). Under reduced
// motion every kind is a plain fade. `delay` (milliseconds, from Motion.delay(index) in lists) holds
// the arrival back and then animates with the layout spring.
Item {
    id: arrival

    property string kind: "fade"
    property bool shown: true
    property int delay: 0

    readonly property bool moves: !Motion.reduceMotion
    readonly property string spring: kind === "givesWay" ? "givesWay" : delay > 0 ? "layout" : "arrival"
    readonly property real awayOffset: !moves ? 0
                                       : kind === "fromAbove" ? -height * 0.5
                                       : kind === "fromBelow" ? height * 0.5
                                       : kind === "risesAway" ? -40 : 0

    // The blur of "inPlace" and "givesWay" while away; none under reduced motion or without shaders.
    readonly property bool blurs: moves && (kind === "inPlace" || kind === "givesWay")
                                  && GraphicsInfo.api !== GraphicsInfo.Software
                                  && GraphicsInfo.api !== GraphicsInfo.Unknown
    property real blur: shown || !blurs ? 0 : Motion.givesWayBlur

    layer.enabled: blurs && blur > 0
    // The effect reads this file's ids; ComponentBehavior: Bound, which would let qmllint see that,
    // breaks inline components on Qt 6.4.
    // qmllint disable unqualified
    layer.effect: GivesWayBlur { radius: arrival.blur }
    // qmllint enable unqualified

    Behavior on blur {
        NumberAnimation { duration: Motion.durationOf(arrival.spring, Motion.reduceMotion); easing: Motion.easingOf(arrival.spring, Motion.reduceMotion) }
    }

    implicitWidth: childrenRect.width
    implicitHeight: childrenRect.height
    opacity: shown ? 1 : 0
    visible: opacity > 0
    transform: [
        Translate {
            y: arrival.shown ? 0 : arrival.awayOffset
            Behavior on y { NumberAnimation { duration: Motion.durationOf(arrival.spring, Motion.reduceMotion); easing: Motion.easingOf(arrival.spring, Motion.reduceMotion) } }
        },
        Scale {
            origin.x: arrival.width / 2
            xScale: arrival.shown || arrival.kind !== "fromAbove" || !arrival.moves ? 1 : 0.98
            yScale: xScale
            Behavior on xScale { NumberAnimation { duration: Motion.durationOf(arrival.spring, Motion.reduceMotion); easing: Motion.easingOf(arrival.spring, Motion.reduceMotion) } }
        }
    ]

    Behavior on opacity {
        SequentialAnimation {
            PauseAnimation { duration: arrival.shown ? arrival.delay : 0 }
            NumberAnimation { duration: Motion.durationOf(arrival.spring, Motion.reduceMotion); easing: Motion.easingOf(arrival.spring, Motion.reduceMotion) }
        }
    }
}

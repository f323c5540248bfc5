import QtQuick
import OrvaneDesign
import OrvaneAgentUI

// How one piece of the summon panel's run area comes and goes. Put the piece inside and give `live` the
// presenter's values for it: the piece shows while they are not empty, and keeps the last values it
// showed (`values`) while it fades out, so that it never leaves empty. `shown` may be given instead.
// Its height drops at once when it leaves, so what follows takes its place while it fades over it.
// Kinds:
// - "receipt": fades in on the snap spring once the leaving piece is gone (0.16 s), out in 0.14 s;
// - "answer": fades in and out with an 8-point blur, on the content spring;
// - "swap": grows from 0.98 at its top as it fades in, fades out blurring on the removal spring;
// - "fade": fades in and out on the content spring.
// Under reduced motion each is a plain fade on a quick spring without overshoot, and nothing blurs.
Item {
    id: swap

    required property PanelMotionSource presenter
    property string kind: "fade"
    property var live: ({})
    property var values: ({})
    property bool shown: swap.live !== undefined && swap.live !== null && Object.keys(swap.live).length > 0
    default property alias content: holder.data

    readonly property bool moves: !Motion.reduceMotion
    readonly property bool blurs: swap.moves && (swap.kind === "answer" || swap.kind === "swap")
                                  && GraphicsInfo.api !== GraphicsInfo.Software
                                  && GraphicsInfo.api !== GraphicsInfo.Unknown
    readonly property string arriving: swap.kind === "receipt" ? "snap" : "content"
    readonly property string leaving: swap.kind === "receipt" || (swap.kind === "swap" && !swap.moves) ? "fadeOut"
                                      : swap.kind === "swap" ? "removal" : "content"
    property real blur: 0

    function keep() {
        if (swap.live !== undefined && swap.live !== null && Object.keys(swap.live).length > 0)
            swap.values = swap.live
    }

    onLiveChanged: swap.keep()
    Component.onCompleted: swap.keep()

    implicitWidth: holder.childrenRect.width
    implicitHeight: swap.shown ? holder.childrenRect.height : 0
    visible: swap.opacity > 0
    opacity: 0

    Item {
        id: holder

        width: swap.width
        height: childrenRect.height
        transform: Scale {
            id: grow

            origin.x: swap.width / 2
            origin.y: 0
        }
    }

    layer.enabled: swap.blurs && swap.blur > 0
    // The effect reads this file's ids, which qmllint cannot see from inside it.
    // qmllint disable unqualified
    layer.effect: GivesWayBlur { radius: swap.blur }
    // qmllint enable unqualified

    states: [
        State {
            name: "shown"
            when: swap.shown

            PropertyChanges {
                target: swap
                opacity: 1
                blur: 0
            }
            PropertyChanges {
                target: grow
                xScale: 1
                yScale: 1
            }
        },
        // Away: transparent, blurred for the blurring kinds, and small for the swap until it arrives.
        State {
            name: "away"
            when: !swap.shown

            PropertyChanges {
                target: swap
                opacity: 0
                blur: swap.blurs ? 8 : 0
            }
            PropertyChanges {
                target: grow
                xScale: swap.kind === "swap" && swap.moves ? 0.98 : 1
                yScale: swap.kind === "swap" && swap.moves ? 0.98 : 1
            }
        }
    ]

    transitions: [
        Transition {
            from: "away"
            to: "shown"

            SequentialAnimation {
                PauseAnimation {
                    duration: swap.kind === "receipt" ? swap.presenter.motionDuration("arrivalDelay", false) : 0
                }
                NumberAnimation {
                    properties: "opacity,blur,xScale,yScale"
                    duration: swap.presenter.motionDuration(swap.arriving, Motion.reduceMotion)
                    easing: swap.presenter.motionEasing(swap.arriving, Motion.reduceMotion)
                }
            }
        },
        Transition {
            from: "shown"
            to: "away"

            NumberAnimation {
                properties: "opacity,blur"
                duration: swap.presenter.motionDuration(swap.leaving, Motion.reduceMotion)
                easing: swap.presenter.motionEasing(swap.leaving, Motion.reduceMotion)
            }
        }
    ]
}

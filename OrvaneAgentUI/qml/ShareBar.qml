pragma ComponentBehavior: Bound

import QtQuick
import OrvaneDesign

// A capsule track with a coloured segment per part, each as wide as its share of the whole; segments
// glide to new places (0.4 s) unless motion is reduced. `places` are {id, x, width} in fractions of
// the track; `colorOf` names a part's colour. Read out as one element.
Item {
    id: bar

    property var places: []
    property var colorOf: function (id) { return Appearance.accent }
    property string readOut

    implicitHeight: 14
    Accessible.role: Accessible.ProgressBar
    Accessible.name: readOut

    Rectangle {
        id: track

        anchors.fill: parent
        radius: height / 2
        color: Appearance.quaternaryFill

        // A count, not the list: the segments stay while the shares move, so they glide. Each segment
        // is a window onto a capsule as wide as the track, so the ends stay round without a layer (the
        // software renderer draws a clipped layer black).
        Repeater {
            model: bar.places.length

            Item {
                id: segment

                required property int index
                readonly property var place: bar.places[index]

                x: place.x * track.width
                width: place.width * track.width
                height: track.height
                clip: true

                Rectangle {
                    x: -segment.x
                    width: track.width
                    height: track.height
                    radius: track.radius
                    color: bar.colorOf(segment.place.id)
                }

                Behavior on x {
                    enabled: !Appearance.reduceMotion
                    NumberAnimation { duration: 400; easing.type: Easing.Bezier; easing.bezierCurve: [0.25, 0.1, 0.25, 1, 1, 1] }
                }
                Behavior on width {
                    enabled: !Appearance.reduceMotion
                    NumberAnimation { duration: 400; easing.type: Easing.Bezier; easing.bezierCurve: [0.25, 0.1, 0.25, 1, 1, 1] }
                }
            }
        }
    }
}

pragma ComponentBehavior: Bound

import QtQuick
import OrvaneDesign

// A capsule track with a coloured segment per part, each as wide as its share of the whole; segments
// glide to new places (0.4 s) unless motion is reduced. `places` are {id, x, width} in fractions of
// the track, either a list model with those roles (rows keyed by id) or an array of maps; `colorOf`
// names a part's colour. Read out as one element.
Item {
    id: bar

    property var places: []
    property var colorOf: function (id) { return Appearance.accent }
    property string readOut
    // An array (or a list from C++) has a length; a model has none.
    readonly property bool placesAreArray: typeof places.length === "number"

    implicitHeight: 14
    Accessible.role: Accessible.ProgressBar
    Accessible.name: readOut

    Rectangle {
        id: track

        anchors.fill: parent
        radius: height / 2
        color: Appearance.quaternaryFill

        // The segments stay while the shares move, so they glide: a model keeps its rows' delegates,
        // and of an array the count is the model, not the list. Each segment is a window onto a capsule
        // as wide as the track, so the ends stay round without a layer (the software renderer draws a
        // clipped layer black).
        Repeater {
            model: bar.placesAreArray ? bar.places.length : bar.places

            Item {
                id: segment

                required property int index
                // A model's row (its roles, each told when it changes), or the array's entry.
                required property var model
                readonly property var place: bar.placesAreArray ? bar.places[index] : segment.model

                // The edges glide, and the segment takes them in whole pixels: the software renderer
                // clips on whole pixels anyway, so a step of the glide that moves no edge by a pixel
                // changes nothing in the scene and draws no frame. Rounded edges, not a rounded start
                // and width, so that neighbouring segments still meet.
                property real leftEdge: place.x * track.width
                property real rightEdge: (place.x + place.width) * track.width

                x: Math.round(leftEdge)
                width: Math.round(rightEdge) - Math.round(leftEdge)
                height: track.height
                clip: true

                Rectangle {
                    x: -segment.x
                    width: track.width
                    height: track.height
                    radius: track.radius
                    color: bar.colorOf(segment.place.id)
                }

                // The memory card's shares move at every reading: the glide is drawn at a reading's
                // steps, so the segments' edges move together at most at those.
                Behavior on leftEdge {
                    enabled: !Appearance.reduceMotion
                    NumberAnimation {
                        duration: Motion.barGlideDuration
                        easing: Motion.barGlideEasing
                    }
                }
                Behavior on rightEdge {
                    enabled: !Appearance.reduceMotion
                    NumberAnimation {
                        duration: Motion.barGlideDuration
                        easing: Motion.barGlideEasing
                    }
                }
            }
        }
    }
}

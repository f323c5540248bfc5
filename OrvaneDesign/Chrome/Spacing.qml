pragma Singleton
pragma ComponentBehavior: Bound

import QtQuick

// The room between and around the parts of a view, in points: one scale that every view takes its
// stack spacings, paddings and margins from.
QtObject {
    readonly property real line: 2 // a title and the text under it
    readonly property real tight: 4
    readonly property real close: 6 // a heading and its subtitle
    readonly property real standard: 8 // a symbol and its label
    readonly property real section: 10 // a section's header and its card
    readonly property real row: 12
    readonly property real group: 14 // the items of a group
    readonly property real card: 16 // inside a card
    readonly property real wide: 18
    readonly property real page: 22 // the parts of a page
    readonly property real margin: 40 // a window's content and the window's edges
}

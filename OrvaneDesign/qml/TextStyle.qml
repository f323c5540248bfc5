pragma Singleton
pragma ComponentBehavior: Bound

import QtQuick

// The text styles of the interface, in points (logical pixels), as macOS's text styles size them.
QtObject {
    readonly property int largeTitle: 26
    readonly property int title1: 22
    readonly property int title2: 17
    readonly property int title3: 15
    readonly property int headline: 13
    readonly property int body: 13
    readonly property int callout: 12
    readonly property int subheadline: 11
    readonly property int footnote: 10
    readonly property int caption: 10
    // Large figures on cards and tiles (macOS's rounded design; Inter has none, so semibold Inter).
    readonly property int cardFigure: 26
    readonly property int tileFigure: 22
    readonly property int figureWeight: Font.DemiBold
}

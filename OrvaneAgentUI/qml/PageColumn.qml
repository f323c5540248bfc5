import QtQuick
import QtQuick.Controls
import OrvaneDesign

// The column every page is laid out in: the heading, then the page's items, kept to `maxWidth` at the
// window's leading side, 28 points from the sides, 22 from the top and 28 from the bottom. It scrolls
// (with the top fade) unless the host that already scrolls sets `pageScrolls` to false.
Item {
    id: column

    property real maxWidth: 2000
    property real spacing: 22
    // Kept for the pages that ask for it; the items are made at once (see the README).
    property bool lazily: false
    property bool pageScrolls: true
    property alias heading: headingSlot.data
    default property alias items: itemStack.data

    readonly property real contentWidth: Math.max(0, Math.min(maxWidth, width - 56))
    // Whether the column put itself in a scroll view (with the top fade).
    readonly property bool hasScrollView: scroller.status === Loader.Ready

    implicitHeight: padded.implicitHeight

    Item {
        id: padded

        parent: scroller.item ? (scroller.item as Flickable).contentItem : column
        width: column.width
        implicitHeight: stack.implicitHeight + 22 + 28
        height: implicitHeight

        Column {
            id: stack

            x: 28
            y: 22
            width: column.contentWidth
            spacing: 22

            Item {
                id: headingSlot

                width: parent.width
                implicitHeight: childrenRect.height
            }

            Column {
                id: itemStack

                width: parent.width
                spacing: column.spacing
            }
        }
    }

    // The scroll view's component reaches the column by its id. Declaring the file's components bound
    // would stop the loader from making it, so the linter's unqualified-access check is off here.
    // qmllint disable unqualified
    Loader {
        id: scroller

        anchors.fill: parent
        active: column.pageScrolls
        sourceComponent: Flickable {
            contentWidth: width
            contentHeight: column.implicitHeight
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

            TopFade {
                parent: column
                width: column.width
                depth: 16
                z: 1
            }
        }
    }
    // qmllint enable unqualified
}

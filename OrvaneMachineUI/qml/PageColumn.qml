import QtQuick
import QtQuick.Controls
import OrvaneDesign

// The column every page is laid out in: the heading, then the page's items, kept to `maxWidth` at the
// window's leading side, 28 points from the sides, 22 from the top and 28 from the bottom. It scrolls
// (with the top fade) unless the host that already scrolls sets `pageScrolls` to false.
// A page gives its items inline, or as `parts` (components) when they should be made lazily: a lazy
// column that scrolls makes only the parts near the visible area; otherwise every part is made at once,
// before the inline items.
Item {
    id: column

    property real maxWidth: 2000
    property real spacing: Spacing.page
    property bool lazily: false
    property list<Component> parts
    property bool pageScrolls: true
    property alias heading: headingSlot.data
    default property alias items: itemStack.data

    readonly property real contentWidth: Math.max(0, Math.min(maxWidth, width - 56))
    // Whether the column put itself in a scroll view (with the top fade).
    readonly property bool hasScrollView: scroller.status === Loader.Ready
    // Whether the parts are made only near the visible area.
    readonly property bool makesLazily: lazily && pageScrolls

    implicitHeight: padded.implicitHeight

    // The components below reach the column by its id. Declaring the file's components bound would stop
    // the loader from making them, so the linter's unqualified-access check is off for the rest.
    // qmllint disable unqualified

    Item {
        id: padded

        parent: !scroller.item ? column
                : column.makesLazily ? (scroller.item as ListView).headerItem
                : (scroller.item as Flickable).contentItem
        width: column.width
        implicitHeight: stack.implicitHeight + 22 + 28
        height: implicitHeight

        Column {
            id: stack

            x: 28
            y: 22
            width: column.contentWidth
            spacing: Spacing.page

            Item {
                id: headingSlot

                width: parent.width
                implicitHeight: childrenRect.height
            }

            Column {
                id: itemStack

                width: parent.width
                spacing: column.spacing

                Repeater {
                    model: column.makesLazily ? 0 : column.parts.length

                    Loader {
                        required property int index

                        width: itemStack.width
                        sourceComponent: column.parts[index]
                    }
                }
            }
        }
    }

    Loader {
        id: scroller

        anchors.fill: parent
        active: column.pageScrolls
        sourceComponent: column.makesLazily ? lazyScroller : eagerScroller
    }

    Component {
        id: eagerScroller

        Flickable {
            id: eager

            contentWidth: width
            contentHeight: column.implicitHeight
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

            FocusReveal {
                flickable: eager
            }

            TopFade {
                parent: column
                width: column.width
                depth: 16
                z: 1
            }
        }
    }

    // The padded heading and inline items are the list's header; each part is made as it nears view.
    Component {
        id: lazyScroller

        ListView {
            id: lazy

            model: column.parts.length
            spacing: column.spacing
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
            header: Item {
                width: column.width
                height: stack.implicitHeight + 22 + column.spacing
            }
            footer: Item { height: 28 }

            FocusReveal {
                flickable: lazy
            }
            delegate: Loader {
                required property int index

                x: 28
                width: column.contentWidth
                sourceComponent: column.parts[index]
            }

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

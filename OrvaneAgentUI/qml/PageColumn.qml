pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import OrvaneDesign

// The column every page is laid out in: the heading, then the page's items, kept to `maxWidth` at the
// window's leading side, 28 points from the sides, 22 from the top and 28 from the bottom. It scrolls
// (with the top fade) unless the host that already scrolls sets `pageScrolls` to false; `lazily` makes
// only the items near the visible area, and only in a column that scrolls.
Item {
    id: column

    property real maxWidth: 2000
    property real spacing: 22
    property bool lazily: false
    property bool pageScrolls: true
    property Component heading
    // The page's items, in order.
    property list<Component> items

    readonly property real contentWidth: Math.max(0, Math.min(maxWidth, width - 56))
    readonly property Item scrollView: scroller.item

    implicitHeight: pageScrolls ? 0 : unscrolled.implicitHeight

    Component {
        id: padded

        Item {
        implicitWidth: column.width
        implicitHeight: stack.implicitHeight + 22 + 28

        Column {
            id: stack

            x: 28
            y: 22
            width: column.contentWidth
            spacing: 22

            Loader {
                width: parent.width
                sourceComponent: column.heading
            }

            Loader {
                width: parent.width
                sourceComponent: column.lazily && column.pageScrolls ? lazyItems : plainItems
            }
        }
        }
    }

    Component {
        id: plainItems

        Column {
            spacing: column.spacing

            Repeater {
                model: column.items

                Loader {
                    required property Component modelData
                    width: parent.width
                    sourceComponent: modelData
                }
            }
        }
    }

    Component {
        id: lazyItems

        ListView {
            interactive: false
            spacing: column.spacing
            height: contentHeight
            model: column.items
            reuseItems: false

            delegate: Loader {
                required property Component modelData
                width: ListView.view.width
                sourceComponent: modelData
            }
        }
    }

    Loader {
        id: scroller

        anchors.fill: parent
        active: column.pageScrolls
        sourceComponent: Item {
            Flickable {
                id: flick

                anchors.fill: parent
                contentWidth: width
                contentHeight: scrolled.implicitHeight
                boundsBehavior: Flickable.StopAtBounds
                clip: true
                ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

                Loader {
                    id: scrolled

                    width: flick.width
                    sourceComponent: padded
                }
            }

            TopFade {
                width: parent.width
                depth: 16
            }
        }
    }

    Loader {
        id: unscrolled

        anchors.left: parent.left
        anchors.right: parent.right
        active: !column.pageScrolls
        sourceComponent: padded
    }
}

import QtQuick
import OrvaneDesign
import OrvaneHomeUI
import OrvaneAgentUI
import OrvaneQuon

// The main window once the welcome was seen: the sidebar on the left and the page in front on the
// right. Home, once shown, stays made behind the other pages so that its reading and scroll position
// survive; the other pages are made when they come to the front.
Item {
    id: shell

    required property QuonProduct product

    onWidthChanged: shell.product.layoutForWidth(shell.width)
    Component.onCompleted: shell.product.layoutForWidth(shell.width)

    Item {
        id: sidebarColumn

        width: shell.product.sidebarShown ? 240 : 0
        height: parent.height
        clip: true

        InsetSurface {
            anchors.fill: parent
            anchors.margins: 8
            radius: 14
        }

        QuonSidebar {
            width: 240
            height: parent.height
            product: shell.product
        }

        Behavior on width {
            NumberAnimation { duration: Motion.durationOf("layout", Motion.reduceMotion); easing: Motion.easingOf("layout", Motion.reduceMotion) }
        }
    }

    Item {
        id: pageArea

        anchors.left: sidebarColumn.right
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: parent.bottom

        // The pages read this file's ids; ComponentBehavior: Bound, which would let qmllint see that,
        // breaks components loaded by a Loader on Qt 6.4.
        // qmllint disable unqualified
        Loader {
            anchors.fill: parent
            active: shell.product.homeMade
            visible: shell.product.page === "home"
            sourceComponent: HomePage {
                home: shell.product.homePage
            }
        }

        Loader {
            anchors.fill: parent
            active: shell.product.page === "storage"
            sourceComponent: StoragePage {
                state: shell.product.storagePage
            }
        }

        Loader {
            anchors.fill: parent
            active: shell.product.page === "health" || shell.product.page === "privacy" || shell.product.page === "settings"
            sourceComponent: EmptyState {
                symbol: "sparkles"
                title: qsTr("Coming to this edition")
                message: qsTr("This page is not part of this edition of Orvane Quon yet.")
            }
        }
        // qmllint enable unqualified
    }
}

import QtQuick
import OrvaneDesign

// A successful start-up: the first-run welcome until Continue was pressed once, then the main window
// shell; the root model's short confirmation floats over either without taking clicks.
Item {
    id: ready

    // The root model: reads `welcomed` and `confirmation` of its window state, whichever type serves it.
    property var product: null
    property Component shell: null

    readonly property var windowState: product ? product.window : null
    readonly property bool welcomed: windowState ? windowState.welcomed : false
    readonly property var confirmation: windowState && windowState.confirmation ? windowState.confirmation : null

    Loader {
        id: welcome

        anchors.fill: parent
        active: !ready.welcomed || opacity > 0
        focus: !ready.welcomed
        // Fading out, it is gone already for the keyboard and the pointer.
        enabled: !ready.welcomed
        opacity: ready.welcomed ? 0 : 1
        visible: opacity > 0
        // The welcome reads this file's ids; ComponentBehavior: Bound, which would let qmllint see that,
        // breaks components loaded by a Loader on Qt 6.4.
        // qmllint disable unqualified
        sourceComponent: QuonWelcome {
            everydayFolders: ready.product && ready.product.everydayFolders ? ready.product.everydayFolders : ""
            checksForUpdates: ready.product ? ready.product.updatesSetUp === true : false
            onContinued: {
                if (ready.windowState)
                    ready.windowState.welcomed = true
            }
        }
        // qmllint enable unqualified

        Behavior on opacity {
            NumberAnimation { duration: Motion.durationOf("layout", Motion.reduceMotion); easing: Motion.easingOf("layout", Motion.reduceMotion) }
        }
    }

    Loader {
        id: shellLoader

        anchors.fill: parent
        active: ready.welcomed && ready.shell !== null
        focus: ready.welcomed
        opacity: ready.welcomed ? 1 : 0
        visible: opacity > 0
        sourceComponent: ready.shell

        Behavior on opacity {
            NumberAnimation { duration: Motion.durationOf("layout", Motion.reduceMotion); easing: Motion.easingOf("layout", Motion.reduceMotion) }
        }
    }

    // The confirmation: text and symbol on a drawn surface, a row's spacing below the top of the
    // content; here the page's toolbar is part of the window's content, so below that toolbar, never
    // over its search field. It keeps the last confirmation's words while it fades, so that it does not
    // shrink to an empty pill.
    Item {
        id: banner

        property var shown: null

        Connections {
            target: ready
            function onConfirmationChanged() {
                if (ready.confirmation)
                    banner.shown = ready.confirmation
            }
        }
        Component.onCompleted: banner.shown = ready.confirmation

        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: parent.top
        anchors.topMargin: {
            const shown = ready.welcomed ? shellLoader.item as QuonShell : null;
            return Spacing.row + (shown ? shown.toolbarHeight : 0);
        }
        width: bannerRow.implicitWidth + 2 * Spacing.card
        height: 36
        enabled: false
        opacity: ready.confirmation ? 1 : 0
        Accessible.role: Accessible.AlertMessage
        Accessible.name: ready.confirmation ? ready.confirmation.text : ""
        scale: ready.confirmation ? 1 : 0.96
        visible: opacity > 0

        Behavior on opacity {
            NumberAnimation { duration: Motion.durationOf("layout", Motion.reduceMotion); easing: Motion.easingOf("layout", Motion.reduceMotion) }
        }
        Behavior on scale {
            NumberAnimation { duration: Motion.durationOf("layout", Motion.reduceMotion); easing: Motion.easingOf("layout", Motion.reduceMotion) }
        }

        // Opaque: the toolbar under it must not show through its words.
        SolidSurface {
            anchors.fill: parent
            radius: height / 2
        }

        Row {
            id: bannerRow

            anchors.centerIn: parent
            spacing: Spacing.standard

            SymbolImage {
                anchors.verticalCenter: parent.verticalCenter
                name: banner.shown && banner.shown.symbol ? banner.shown.symbol : ""
                visible: name.length > 0
                pointSize: 14
            }

            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: banner.shown ? banner.shown.text : ""
                font.family: Appearance.fontFamily
                font.pixelSize: TextStyle.body
                color: Appearance.text
            }
        }
    }
}

import QtQuick
import QtQuick.Controls
import OrvaneDesign
import OrvaneHomeUI
import OrvaneMachineUI
import OrvaneQuon

// The main window once the welcome was seen: the sidebar on the left and the page in front on the
// right. Home, once shown, stays made while the other pages are shown (out of the window) so that its
// reading and scroll position survive; the other pages are made when they come to the front.
Item {
    id: shell

    required property QuonProduct product
    // The band at the top of the page in front that holds its toolbar (Home's), which nothing floating
    // over the window may cover; 0 on the pages without one.
    readonly property real toolbarHeight: shell.product.window.page === "home" && homeLayer.item
        ? (homeLayer.item as HomeTab).toolbarHeight : 0

    // Files and request words shown in two places of the window glide from one to the other.
    PageContext.travelSpace: travelSpace

    TravelSpace {
        id: travelSpace
    }

    onWidthChanged: shell.product.window.layoutForWidth(shell.width)
    Component.onCompleted: shell.product.window.layoutForWidth(shell.width)

    Item {
        id: sidebarColumn

        width: shell.product.window.sidebarShown ? 240 : 0
        height: parent.height
        clip: true
        // A clip of no width clips nothing on the hardware renderer: the folded sidebar is hidden.
        visible: width > 0

        InsetSurface {
            anchors.fill: parent
            anchors.margins: Spacing.standard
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
        // Every page's file views offer the root model's file commands and never the agent's; while the
        // agent cannot run (always, in this edition), no file menu offers to ask it.
        PageContext.fileCommands: shell.product.fileCommands
        PageContext.asksOrvane: false
        PageContext.agentUnavailable: shell.product.agentUnavailable

        // The pages read this file's ids; ComponentBehavior: Bound, which would let qmllint see that,
        // breaks components loaded by a Loader on Qt 6.4.
        // qmllint disable unqualified
        // The home window, made once and kept while the other pages are shown, so its history, scroll
        // positions and selection survive. While another page is shown it is out of the window, not
        // only hidden in it: the software renderer walks every node of the window at every frame, hidden
        // ones too, and what moves in a hidden view would still ask for frames. Out of the window it
        // takes no input and no shortcut.
        Loader {
            id: homeLayer

            // A HomeTab's own `shell` property hides this file's id inside it.
            readonly property QuonProduct product: shell.product

            parent: shell.product.window.page === "home" ? pageArea : null
            width: pageArea.width
            height: pageArea.height
            active: shell.product.window.homeMade || shell.product.window.page === "home"
            visible: shell.product.window.page === "home"
            enabled: shell.product.window.page === "home"
            sourceComponent: HomeTab {
                shell: homeLayer.product.homeShell
                home: homeLayer.product.homePage
                showsSidebar: false
                isReading: homeLayer.product.homePage.model !== null && homeLayer.product.homePage.model.isReading
                onRefreshRequested: homeLayer.product.refreshHome()
            }
        }

        // The other pages are made from their files when they come to the front.
        MadeFromFile {
            anchors.fill: parent
            shown: shell.product.window.page === "health"
            address: "qrc:/OrvaneMachineUI/qml/CheckupPage.qml"
            values: ({
                state: shell.product.checkupPage,
                vitals: shell.product.vitals,
                history: shell.product.healthHistory,
                balance: shell.product.balance,
                look: shell.product.processLook
            })
        }

        MadeFromFile {
            anchors.fill: parent
            shown: shell.product.window.page === "storage"
            address: "qrc:/OrvaneMachineUI/qml/StoragePage.qml"
            values: ({ state: shell.product.storagePage })
        }

        MadeFromFile {
            anchors.fill: parent
            shown: shell.product.window.page === "privacy"
            address: "qrc:/OrvaneMachineUI/qml/PrivacyPage.qml"
            values: ({ state: shell.product.privacyPage })
        }

        MadeFromFile {
            anchors.fill: parent
            shown: shell.product.window.page === "settings"
            address: "qrc:/OrvaneQuon/QuonSettings.qml"
            values: ({ product: shell.product })
        }
        // qmllint enable unqualified
    }

    // Balance the Load over the page while the balance model is presented from outside the Health page
    // (whose own balance button shows it in its popover); its Cancel and Done bring the model back to
    // idle, which ends the presentation. The popup is made the first time it is presented, then kept.
    Connections {
        target: shell.product.balance
        // The loader's item is the popup below, which the linter knows only as an object.
        // qmllint disable
        function onPresentedChanged() {
            if (shell.product.balance.presented && shell.product.window.page !== "health") {
                balanceOver.active = true
                balanceOver.item.open()
            } else if (balanceOver.item) {
                balanceOver.item.close()
            }
        }
        // qmllint enable
        function onPhaseChanged() {
            if (shell.product.balance.phaseName === "idle")
                shell.product.balance.presented = false
        }
    }

    // The popup and the question read this file's ids, which the linter cannot see inside the loaded
    // components.
    // qmllint disable unqualified
    Loader {
        id: balanceOver

        active: false
        sourceComponent: Popup {
            id: balancePopup

            objectName: "balancePopup"
            parent: shell
            anchors.centerIn: parent
            width: Math.min(440, shell.width - 48)
            modal: true
            padding: Spacing.card
            closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
            onClosed: {
                shell.product.balance.presented = false
                shell.product.balance.reset()
            }
            background: DrawnSurface {
                radius: 14
            }

            // Made while the popup is shown.
            MadeFromFile {
                width: balancePopup.availableWidth
                shown: balancePopup.visible
                address: "qrc:/OrvaneMachineUI/qml/BalanceView.qml"
                values: ({ model: shell.product.balance, look: shell.product.processLook })
            }
        }
    }

    // The question waiting for the user's answer, over everything else: made when the first question is
    // asked, then kept.
    Loader {
        id: questionOver

        // Once made, the binding gives way to a lasting true: the question closes itself when answered.
        active: shell.product.window.question !== null && shell.product.window.question !== undefined
        onLoaded: questionOver.active = true
        sourceComponent: QuonQuestion {
            question: shell.product.window.question
            onAnswered: (confirmed) => shell.product.window.answerQuestion(confirmed)
        }
    }
    // qmllint enable unqualified
}

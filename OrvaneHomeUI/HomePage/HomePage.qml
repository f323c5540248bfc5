import QtQuick
import QtQuick.Controls
import OrvaneDesign
import OrvaneHomeUI

// The Home page: the greeting and status line, the library by kind, the clean-up offers, the download
// sources and the recent files, with an ask bar under them when the window offers asking. The page
// only binds to its state object, which the window gives the Home model and the actions.
Item {
    id: page

    required property HomePageState home
    // The window's count of clean-up requests: every change scrolls to the clean-up section.
    property int cleanUpRequests: 0
    // Whether the page is shown in its window (the storage part is asked for once it is); a page
    // without a PageShowing counts as shown.
    // The linter of this Qt version cannot see the attached type's properties.
    // qmllint disable
    readonly property bool shown: PageContext.pageShowing ? PageContext.pageShowing.isShown : true
    readonly property bool asksOrvane: PageContext.asksOrvane
    // The page's making step: undefined once fully made.
    readonly property var making: PageContext.pageMaking
    // qmllint enable

    implicitWidth: 1100
    implicitHeight: 800

    onShownChanged: if (shown) home.pageShown()
    Component.onCompleted: if (shown) home.pageShown()
    onCleanUpRequestsChanged: scroller.scrollToCleanUp()

    Flickable {
        id: scroller
        objectName: "homeScroll"
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.height + 6 + 24 + bottomFade.inset
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar { }

        FocusReveal {
            flickable: scroller
        }

        function scrollToCleanUp() {
            scrollAnimation.to = Math.max(0, Math.min(cleanUpSection.y + 6, contentHeight - height))
            scrollAnimation.restart()
        }

        NumberAnimation {
            id: scrollAnimation
            target: scroller
            property: "contentY"
            duration: Motion.durationOf("layout", Motion.reduceMotion)
            easing: Motion.easingOf("layout", Motion.reduceMotion)
        }

        Column {
            id: column
            // The linter of this Qt version cannot see attached types' properties.
            // qmllint disable
            HomeFrames.space: true
            // qmllint enable
            x: 28
            y: 6
            width: scroller.width - 56
            spacing: 30

            // The head: greeting and status line.
            Column {
                objectName: "head"
                width: parent.width
                spacing: Spacing.tight

                Text {
                    text: page.home.greeting
                    font.family: Appearance.fontFamily
                    font.pixelSize: TextStyle.largeTitle
                    font.weight: Font.DemiBold
                    color: Appearance.text
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }

                Row {
                    spacing: Spacing.standard
                    BusyMark {
                        id: readingMark
                        objectName: "readingMark"
                        visible: page.home.waitingForSummary
                        width: 16
                        height: 16
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    Text {
                        objectName: "statusLine"
                        text: page.home.statusLine
                        font.family: Appearance.fontFamily
                        font.pixelSize: TextStyle.title3
                        color: Appearance.secondaryText
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    SymbolImage {
                        objectName: "note"
                        visible: page.home.note.length > 0
                        name: "info.circle"
                        pointSize: TextStyle.callout
                        color: Appearance.secondaryText
                        anchors.verticalCenter: parent.verticalCenter
                        Accessible.name: page.home.note
                        HoverHandler { id: noteHover }
                        ToolTip.visible: noteHover.hovered
                        ToolTip.text: page.home.note
                    }
                }
            }

            // The library by kind.
            MadeWhenShown {
                id: librarySection
                objectName: "librarySection"
                width: parent.width
                making: page.making
                step: 1
                sourceComponent: Component { HomeLibrarySection { } }
                Binding { target: librarySection.item; property: "home"; value: page.home; when: librarySection.item !== null }
            }

            // The clean-up offers.
            MadeWhenShown {
                id: cleanUpSection
                objectName: "cleanUp"
                width: parent.width
                making: page.making
                step: 2
                sourceComponent: Component { HomeCleanUpSection { } }
                Binding { target: cleanUpSection.item; property: "home"; value: page.home; when: cleanUpSection.item !== null }
            }

            // Where downloads came from: made only while it shows (the clean-up figures ready and a
            // place known), not behind its hiding.
            MadeWhenShown {
                id: sourcesSection
                objectName: "sourcesSection"
                width: parent.width
                making: page.making
                wanted: page.home.sourcesShown
                sourceComponent: Component { HomeSourcesSection { } }
                Binding { target: sourcesSection.item; property: "home"; value: page.home; when: sourcesSection.item !== null }
            }

            // What was opened lately: made only while it shows (the clean-up figures ready and a file
            // opened lately), not behind its hiding, with its strip's previews and their window.
            MadeWhenShown {
                id: recentsSection
                objectName: "recentsSection"
                width: parent.width
                making: page.making
                wanted: page.home.recentsShown
                sourceComponent: Component { HomeRecentsSection { } }
                Binding { target: recentsSection.item; property: "home"; value: page.home; when: recentsSection.item !== null }
            }
        }
    }

    // The content fades out above the ask bar and hides behind it.
    BottomBar {
        id: bottomFade
        bar: askBar.visible ? askBar : null
    }

    // The ask bar, only where the window offers asking; its field is made only there.
    Item {
        id: askBar
        objectName: "askBar"
        visible: page.asksOrvane
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: visible ? field.height + 8 + 16 : 0

        Loader {
            id: field
            active: page.asksOrvane
            y: 8
            width: Math.min(680, parent.width - 56)
            anchors.horizontalCenter: parent.horizontalCenter
            sourceComponent: PromptBar {
                objectName: "askField"
                placeholder: qsTr("Ask Orvane")
                isRunning: false
                compact: false
                // The field reads the page's id, which the linter cannot see inside the loaded component.
                // qmllint disable unqualified
                onSendRequested: {
                    if (page.home.submitAsk(text))
                        text = ""
                }
                // qmllint enable unqualified
            }
        }
    }
}

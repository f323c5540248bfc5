// Not bound: the pages are made by a loader from components that read this file's ids.
import QtQuick
import OrvaneDesign
import OrvaneHomeUI

// The home window's content: its own sidebar only when its maker asks, the main column (the toolbar,
// the live "Understood as" chips while the search field is typed into, and the page of the current
// destination) and the inspector column beside it.
Item {
    id: tab

    required property HomeShell shell
    // The Home page's state; without one the home destination shows an empty page.
    property HomePageState home: null
    property bool showsSidebar: false
    property var sidebarSections: []
    property bool isReading: false
    readonly property HomeCommands commands: tab.shell.commands
    readonly property HomeNavigation navigation: tab.shell.navigation
    // The linter of this Qt version cannot see the attached type's properties.
    // qmllint disable
    readonly property FileCommandsValue fileCommands: PageContext.fileCommands
    // qmllint enable

    // The toolbar's band at the top: what floats over the window (a confirmation) keeps below it, so
    // that it never covers the search field.
    readonly property real toolbarHeight: toolbar.height

    signal refreshRequested

    Shortcut {
        sequences: ["Alt+Left", "Back", "Ctrl+["]
        enabled: tab.navigation.canGoBack
        onActivated: tab.navigation.back()
    }

    Shortcut {
        sequences: ["Alt+Right", "Forward", "Ctrl+]"]
        enabled: tab.navigation.canGoForward
        onActivated: tab.navigation.forward()
    }

    Shortcut {
        sequence: "Ctrl+F"
        onActivated: tab.shell.focusSearch()
    }

    Shortcut {
        sequence: "Ctrl+I"
        onActivated: tab.commands.toggleInspector()
    }

    HomeSidebarView {
        id: sidebar

        visible: tab.showsSidebar
        width: visible ? 240 : 0
        height: parent.height
        sections: tab.sidebarSections
        onChosen: destination => tab.shell.goTo(destination)
    }

    Item {
        id: main

        anchors.left: sidebar.right
        anchors.right: inspector.left
        height: parent.height
        onWidthChanged: tab.commands.inspectorSlide.filesChanged(main.width)

        HomeToolbar {
            id: toolbar

            width: parent.width
            shell: tab.shell
            isReading: tab.isReading
            onRefreshRequested: tab.refreshRequested()
        }

        Item {
            id: chipsRow

            objectName: "liveChips"
            anchors.top: toolbar.bottom
            width: parent.width
            height: tab.shell.showsLiveChips ? liveChips.implicitHeight + Spacing.section : 0
            opacity: tab.shell.showsLiveChips ? 1 : 0
            clip: true

            Behavior on opacity {
                NumberAnimation {
                    duration: Motion.durationOf("state", Motion.reduceMotion)
                }
            }

            ChipRow {
                id: liveChips

                x: 28
                width: parent.width - 56
                chips: tab.shell.liveChips
                title: "Understood as"
            }
        }

        Loader {
            id: pageLoader

            objectName: "page"
            anchors.top: chipsRow.bottom
            anchors.bottom: parent.bottom
            width: parent.width

            // Home is made from the component below; the other pages from their files, with the
            // values they are made with, so that the window's start reads only what Home shows.
            function makePage() {
                pageLoader.sourceComponent = undefined;
                pageLoader.source = "";
                const page = tab.shell.page;
                switch (tab.shell.pageKind) {
                case HomeShell.Files:
                    pageLoader.setSource("qrc:/OrvaneHomeUI/qml/FilesPage.qml", {
                        model: page,
                        shell: tab.shell,
                        commands: tab.commands,
                        hasOpener: tab.shell.hasOpener,
                        reach: tab.shell.reach
                    });
                    break;
                case HomeShell.Search:
                    pageLoader.setSource("qrc:/OrvaneHomeUI/qml/SearchPage.qml", {
                        model: page,
                        shell: tab.shell,
                        commands: tab.commands,
                        hasOpener: tab.shell.hasOpener,
                        reach: tab.shell.reach
                    });
                    break;
                case HomeShell.Duplicates:
                    pageLoader.setSource("qrc:/OrvaneHomeUI/qml/DuplicatesPage.qml", {
                        model: page,
                        commands: tab.commands
                    });
                    break;
                case HomeShell.Sources:
                    pageLoader.setSource("qrc:/OrvaneHomeUI/qml/SourcesPage.qml", {
                        model: page,
                        shell: tab.shell
                    });
                    break;
                case HomeShell.Home:
                    pageLoader.sourceComponent = homeComponent;
                }
            }

            // A new destination makes a new page, once.
            Component.onCompleted: makePage()
            Connections {
                target: tab.shell
                function onPageChanged() {
                    pageLoader.makePage();
                }
            }
        }
    }

    Item {
        id: inspector

        objectName: "inspectorColumn"
        readonly property bool shown: tab.commands.showsInspector
        property bool made: tab.commands.showsInspector
        anchors.right: parent.right
        width: shown ? tab.commands.inspectorSlide.inspectorWidth : 0
        height: parent.height
        clip: true
        onWidthChanged: {
            if (width > 0)
                tab.commands.inspectorSlide.inspectorChanged(width);
        }
        onShownChanged: {
            if (shown)
                made = true;
            else
                letGo.restart();
        }

        Behavior on width {
            NumberAnimation {
                duration: Motion.durationOf("layout", Motion.reduceMotion)
                easing: Motion.easingOf("layout", Motion.reduceMotion)
            }
        }

        Timer {
            id: letGo

            interval: 600
            onTriggered: {
                if (!inspector.shown)
                    inspector.made = false;
            }
        }

        Rectangle {
            width: 1
            height: parent.height
            color: Appearance.separator
        }

        MadeFromFile {
            x: 1
            width: tab.commands.inspectorSlide.inspectorWidth - 1
            height: parent.height
            shown: inspector.made
            address: "qrc:/OrvaneHomeUI/qml/InspectorColumn.qml"
            values: ({ model: tab.shell.inspector })
            // The loader's item is known to the linter only as an object.
            // qmllint disable
            onLoaded: item.revealRequested.connect(path => {
                if (tab.fileCommands)
                    tab.fileCommands.reveal(tab.shell.urlsOf([path]));
            })
            // qmllint enable
        }
    }

    // Home is made by the page loader above in this file's context; the linter cannot see that.
    // qmllint disable unqualified
    Component {
        id: homeComponent

        Loader {
            active: tab.home !== null
            sourceComponent: HomePage {
                home: tab.home as HomePageState
                cleanUpRequests: tab.navigation.cleanUpRequests
            }
        }
    }
    // qmllint enable unqualified
}

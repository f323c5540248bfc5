// Not bound: the grid makes the page's header component, which comes from another file's context.
import QtQuick
import QtQuick.Controls
import OrvaneDesign
import OrvaneHomeUI

// The one view of a page's files: a grid of tiles or a list of rows below the page's header (which
// scrolls with them), the selection bar while files are chosen, and the keys: Space (Quick Look),
// Escape, select all (Control-A), copy (Control-C) and the arrows (with Shift to extend). Every rule
// lives in the FileBrowserState; this view binds to it and forwards its events.
//
// The keys belong to the file area, one stop of the Tab key between the header's controls and the
// selection bar, and a click on a file gives them to it. Not to the browser as a whole: a focus scope
// hands its focus to whichever control inside it had it last, so the tile size slider kept the arrows
// and a button of the header or the bar kept Space after a click on a file.
FocusScope {
    id: browser

    required property FilePage page
    property HomeCommands commands: null
    // "loading", "empty", "noResults" or "ready", with the texts of the phase.
    property string phase: "ready"
    property string phaseTitle: ""
    property string phaseSymbol: ""
    property string phaseMessage: ""
    property string noResultsMessage: "Check the spelling or try a new search."
    property Component header: null
    property bool hasOpener: false
    property var reach: undefined
    readonly property FileBrowserState controller: browserState
    readonly property bool isGrid: browser.page.layout === "grid"
    // The linter of this Qt version cannot see the attached type's properties.
    // qmllint disable
    readonly property bool asksOrvane: PageContext.asksOrvane
    readonly property FileCommandsValue fileCommands: PageContext.fileCommands
    // qmllint enable

    signal goFolder(string path)
    signal openFile(string path)

    // The Edit menu's Select All and Copy, for the focused control or, as here, the view around it.
    function selectAll() {
        browserState.selectAll();
    }
    function copy() {
        browserState.copy();
    }

    focus: true

    FileBrowserState {
        id: browserState

        page: browser.page
        commands: browser.commands
        reach: browser.reach
        hasOpener: browser.hasOpener
        asksOrvane: browser.asksOrvane
        canPlay: browser.fileCommands ? browser.fileCommands.offers("play") : false
        onGoFolder: path => browser.goFolder(path)
        onOpenFile: path => browser.openFile(path)
        onPlayFile: file => {
            if (browser.fileCommands)
                browser.fileCommands.play(file);
        }
        onRevealFiles: files => {
            if (browser.fileCommands)
                browser.fileCommands.reveal(files);
        }
        onScrollTo: (path, centred) => {
            const row = browser.page.listedIndex(path);
            if (row < 0)
                return;
            view.keepsTop = false;
            view.followedPath = path;
            view.positionViewAtIndex(row, centred ? GridView.Center : GridView.Contain);
        }
        onRevealed: {
            if (browser.visible)
                fileArea.forceActiveFocus(Qt.OtherFocusReason);
        }
    }

    Keys.onPressed: event => event.accepted = browserState.press(event.key, event.modifiers)

    // A tile with a name of two lines, measured once per size, so every cell of the grid is as tall.
    FileGridItem {
        id: measure

        visible: false
        size: browser.page.tileSize
        item: ({ "name": "Wg\nWg", "kindWord": "Wg" })
    }

    GridView {
        id: view

        objectName: "fileView"
        anchors.fill: parent
        anchors.bottomMargin: barHolder.height
        clip: true
        model: browser.phase === "ready" ? browserState.rows : null
        leftMargin: 28
        rightMargin: 28
        bottomMargin: 24
        readonly property real contentWidthInside: width - 56
        // Each cell carries the 8 points between tiles; the row fills the width. The columns are the
        // reply cards' equal columns (`repeatedGridColumns`), here without spacing of their own, and a
        // hair narrower: the grid lays out as many cells as fit, and seven cells of exactly 984 / 7
        // points came to a little over 984, so it drew rows of six while the arrows moved by seven.
        cellWidth: browser.isGrid ? WorldCards.gridColumnWidth(browserState.columns, 0, contentWidthInside) - 0.01
                                  : contentWidthInside
        cellHeight: browser.isGrid ? measure.implicitHeight + 10 : 54
        cacheBuffer: 0
        reuseItems: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}
        Accessible.role: Accessible.List
        onContentWidthInsideChanged: browserState.gridWidthChanged(contentWidthInside)

        // A page starts at its top. The grid keeps its first cell in place when the header above it
        // grows (the page's controls and lines arrive after its files, a narrower window puts the title
        // on a line of its own), which would slide the heading out of sight: until the page is
        // scrolled, it goes back to its top instead.
        property bool keepsTop: true
        property bool placingTop: false
        // The file the keys last brought into sight, kept there while the view grows shorter under it
        // (the selection bar comes up as the first file is chosen, and may do so after the arrows have
        // scrolled); a scroll of the person's own lets it go.
        property string followedPath: ""
        onHeightChanged: {
            if (view.followedPath === "")
                return;
            const row = browser.page.listedIndex(view.followedPath);
            if (row >= 0)
                view.positionViewAtIndex(row, GridView.Contain);
        }
        onMovementStarted: view.followedPath = ""
        function keepTop() {
            if (!view.keepsTop)
                return;
            view.placingTop = true;
            view.positionViewAtBeginning();
            view.placingTop = false;
        }
        onOriginYChanged: toTop.restart()
        onModelChanged: toTop.restart()
        // Read once the header and the cells have settled, so that a view put back within its bounds
        // does not count as scrolled.
        onContentYChanged: if (!view.placingTop) scrolled.restart()

        Timer {
            id: toTop

            interval: 0
            onTriggered: view.keepTop()
        }

        Timer {
            id: scrolled

            interval: 0
            onTriggered: view.keepsTop = view.contentY <= view.originY + 0.5
        }

        Connections {
            target: browser.page
            function onTileSizeChanged() {
                browserState.gridWidthChanged(view.contentWidthInside);
            }
        }

        // The grid makes its header and cells in this file's context; the linter cannot see that.
        // qmllint disable unqualified
        header: Column {
            width: view.contentWidthInside
            spacing: Spacing.wide
            topPadding: Spacing.close
            bottomPadding: Spacing.wide

            Loader {
                width: parent.width
                sourceComponent: browser.header
            }

            Row {
                objectName: "loadingPhase"
                visible: browser.phase === "loading"
                spacing: Spacing.standard
                topPadding: Spacing.standard

                BusyMark {
                    width: 16
                    height: 16
                    running: browser.phase === "loading"
                }

                Text {
                    text: browser.phaseMessage
                    font.family: Appearance.fontFamily
                    font.pixelSize: TextStyle.body
                    color: Appearance.secondaryText
                }
            }

            Item {
                visible: browser.phase === "empty" || browser.phase === "noResults"
                width: parent.width
                height: visible ? emptyState.implicitHeight + 48 : 0

                EmptyState {
                    id: emptyState

                    objectName: "emptyPhase"
                    y: 48
                    width: parent.width
                    title: browser.phase === "noResults" ? "No Results for “" + browser.phaseTitle + "”" : browser.phaseTitle
                    symbol: browser.phase === "noResults" ? "magnifyingglass" : browser.phaseSymbol
                    message: browser.phase === "noResults" ? browser.noResultsMessage : browser.phaseMessage
                }
            }
        }

        delegate: Item {
            id: cell

            required property int index
            required property string path
            required property var values
            required property var detail
            required property bool chosen

            width: view.cellWidth
            height: view.cellHeight

            // Only the shown form is made, so a cell asks for one thumbnail.
            Loader {
                x: browser.isGrid ? 0 : -10
                width: browser.isGrid ? cell.width - 8 : cell.width + 20
                height: browser.isGrid ? cell.height - 10 : cell.height - 2
                sourceComponent: browser.isGrid ? tile : row
            }

            Component {
                id: tile

                FileGridItem {
                    size: browser.page.tileSize
                    item: cell.values
                    selected: cell.chosen
                }
            }

            Component {
                id: row

                FileListRow {
                    item: cell.values
                    detail: cell.detail
                    selected: cell.chosen
                }
            }

            TapHandler {
                acceptedButtons: Qt.LeftButton
                onSingleTapped: (point, button) => {
                    fileArea.forceActiveFocus(Qt.MouseFocusReason);
                    browserState.click(cell.path, point.modifiers);
                }
                onDoubleTapped: browserState.activate(cell.path)
            }

            // A drag carries the file, or every chosen file when it is among them, out to other
            // applications as file addresses; the cell itself stays in place.
            Item {
                id: carried

                Drag.dragType: Drag.Automatic
                Drag.supportedActions: Qt.CopyAction
            }

            DragHandler {
                id: dragging

                target: null
                acceptedButtons: Qt.LeftButton
                onActiveChanged: {
                    if (dragging.active)
                        carried.Drag.mimeData = { "text/uri-list": browserState.dragText(cell.path) };
                    carried.Drag.active = dragging.active;
                }
            }

            // While the file area has the keys, the file the arrows move from (the first one before any
            // was chosen) is ringed: the area shows its focus by the file, not around itself.
            FocusRing {
                anchors.fill: undefined
                x: browser.isGrid ? 0 : -10
                width: browser.isGrid ? cell.width - 8 : cell.width + 20
                height: browser.isGrid ? cell.height - 10 : cell.height - 2
                radius: CornerRadius.row
                visible: fileArea.activeFocus && cell.index === fileArea.keyedIndex
            }

            TapHandler {
                acceptedButtons: Qt.RightButton
                onTapped: {
                    browserState.chooseForMenu(cell.path);
                    menu.files = browserState.targetUrls(cell.path);
                    menu.item = cell.path;
                    menu.popup();
                }
            }

            Accessible.role: Accessible.Button
            Accessible.name: cell.values.title || cell.values.name || ""
            Accessible.selected: cell.chosen
            Accessible.onPressAction: browserState.click(cell.path, 0)
            AccessibleActions.names: [AccessibleActions.quickLook, AccessibleActions.open, AccessibleActions.showInFileManager]
            AccessibleActions.onTriggered: name => {
                if (name === AccessibleActions.quickLook)
                    browserState.previewFile(cell.path);
                else if (name === AccessibleActions.open)
                    browserState.open(cell.path);
                else
                    browserState.revealTargets(cell.path);
            }
        }
    }

    // qmllint enable unqualified

    // Tab reaching a control of the header brings it back into sight.
    FocusReveal {
        flickable: view
    }

    // The file area: where the browser's keys go once it has the focus, from a click on a file or the
    // Tab key, which then brings the file the arrows move from into sight.
    Item {
        id: fileArea

        objectName: "fileArea"
        // The listed file the arrows move from: the focus of the selection, else the first one. Read
        // again when the files change, which may move the focus's file in the list.
        readonly property int keyedIndex: {
            const at = browser.page.itemCount > 0 ? browser.page.listedIndex(browser.page.focusPath) : -1;
            return at >= 0 ? at : 0;
        }

        anchors.fill: view
        focus: true
        activeFocusOnTab: browser.phase === "ready" && view.count > 0
        Accessible.role: Accessible.List
        Accessible.name: "Files"
        onActiveFocusChanged: {
            if (fileArea.activeFocus && view.count > 0)
                view.positionViewAtIndex(fileArea.keyedIndex, GridView.Contain);
        }
    }

    // Quick Look: the preview window (or a mail draft's sheet) of the previewed file.
    FilePreviewShown {
        previews: browserState.previews
    }

    FileMenu {
        id: menu

        property string item: ""

        hasPreview: true
        hasOpen: browser.hasOpener
        hasAsk: true
        onPreviewChosen: browserState.previewFile(menu.item)
        onOpenChosen: {
            for (const path of browserState.targets(menu.item))
                browserState.open(path);
        }
        onAskChosen: browserState.askAbout(browserState.targets(menu.item))
    }

    Item {
        id: barHolder

        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: selectionBar.shown ? selectionBar.implicitHeight + Spacing.tight : 0
        clip: true

        Behavior on height {
            NumberAnimation {
                duration: Motion.durationOf("layout", Motion.reduceMotion)
                easing: Motion.easingOf("layout", Motion.reduceMotion)
            }
        }

        SelectionBar {
            id: selectionBar

            objectName: "selectionBar"
            readonly property bool shown: browser.page.chosenCount > 0
            anchors.left: parent.left
            anchors.right: parent.right
            y: 0
            opacity: shown ? 1 : 0
            // Gone once it has faded: its buttons take no focus below the window's edge.
            visible: shown || opacity > 0
            controller: browserState
            onPreviewRequested: browserState.togglePreview()

            Behavior on opacity {
                NumberAnimation {
                    duration: Motion.durationOf("layout", Motion.reduceMotion)
                }
            }
        }
    }
}

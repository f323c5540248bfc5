// Not bound: the header component is made by the file browser, inside its own context.
import QtQuick
import OrvaneDesign
import OrvaneHomeUI

// A typed search: the sentence as the title, the count line (kept at the room of its widest form), the
// search's note, the "Understood as" chips with how fast the sentence was read, and the browser over
// the result. The page starts the search when its model has no result yet.
Item {
    id: searchPage

    required property FileSearchModel model
    // The window's shell, which takes the page's requests (a folder to go to, a file to open) and keeps
    // the search in the sidebar; none offers no saving.
    property HomeShell shell: null
    property HomeCommands commands: null
    property bool hasOpener: false
    property var reach: undefined

    signal goFolder(string path)
    signal openFile(string path)

    onGoFolder: path => {
        if (searchPage.shell)
            searchPage.shell.navigation.goFolder(path);
    }
    onOpenFile: path => {
        if (searchPage.shell)
            searchPage.shell.openPath(path);
    }

    Component.onCompleted: {
        if (!searchPage.model.hasResult)
            searchPage.model.startSearch();
    }

    Shortcut {
        sequence: "Ctrl+S"
        enabled: searchPage.shell !== null && searchPage.shell.savesSearches && searchPage.model.itemCount > 0
        onActivated: searchPage.shell.saveSearch(searchPage.model.text)
    }

    FileBrowser {
        anchors.fill: parent
        page: searchPage.model
        commands: searchPage.commands
        hasOpener: searchPage.hasOpener
        reach: searchPage.reach
        phase: !searchPage.model.hasResult ? "loading" : searchPage.model.itemCount > 0 ? "ready" : "noResults"
        phaseTitle: searchPage.model.text
        phaseMessage: "Searching your files"
        noResultsMessage: searchPage.model.noResultsLine
        onGoFolder: path => searchPage.goFolder(path)
        onOpenFile: path => searchPage.openFile(path)
        // The browser makes the header in this page's context; the linter cannot see that.
        // qmllint disable unqualified
        header: Component {
            Column {
                spacing: Spacing.group

                PageHeader {
                    width: parent.width
                    title: "“" + searchPage.model.text + "”"
                    line: searchPage.model.headerLine
                    // With nothing found the note stands in the empty page's place instead.
                    note: searchPage.model.itemCount > 0 ? searchPage.model.note : ""
                    titleOnItsOwnLine: true
                    lineRoom: searchPage.model.widestLines

                    Row {
                        spacing: Spacing.group

                        Loader {
                            anchors.verticalCenter: parent.verticalCenter
                            active: searchPage.shell !== null && searchPage.shell.savesSearches
                            visible: active
                            // Keeps its room while there is nothing to keep, so the header does not move.
                            opacity: searchPage.model.itemCount > 0 ? 1 : 0
                            enabled: searchPage.model.itemCount > 0

                            sourceComponent: SaveSearchButton {
                                shell: searchPage.shell
                                words: searchPage.model.text
                                Accessible.ignored: searchPage.model.itemCount === 0
                            }
                        }

                        ViewControls {
                            anchors.verticalCenter: parent.verticalCenter
                            visible: searchPage.model.itemCount > 0
                            page: searchPage.model
                        }
                    }
                }

                Item {
                    objectName: "understoodAs"
                    visible: searchPage.model.chips.length > 0
                    width: parent.width
                    height: visible ? Math.max(chips.height, reading.implicitHeight) : 0

                    ChipRow {
                        id: chips

                        width: parent.width - (reading.visible ? reading.implicitWidth + Spacing.row + Spacing.standard : 0)
                        chips: searchPage.model.chips
                        title: "Understood as"
                    }

                    RollingText {
                        id: reading

                        anchors.right: parent.right
                        anchors.verticalCenter: chips.verticalCenter
                        visible: searchPage.model.hasResult
                        text: searchPage.model.readingLine
                        font: Qt.font({ family: Appearance.fontFamily, pixelSize: TextStyle.callout })
                        color: Appearance.secondaryText
                    }
                }
            }
        }
    // qmllint enable unqualified
    }
}

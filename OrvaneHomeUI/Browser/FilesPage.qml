// Not bound: the header component is made by the file browser, inside its own context.
import QtQuick
import OrvaneDesign
import OrvaneHomeUI

// The files of one library kind, smart list, download source or folder: the browser over the page's
// model with the header (title, counts, the list's sentence) and, once files are listed, the view
// controls. The page starts the model's first load and, for a folder, follows its changes while shown.
Item {
    id: filesPage

    required property FilesModel model
    // The window's shell, which takes the page's requests: a folder to go to, a file to open.
    property HomeShell shell: null
    property HomeCommands commands: null
    property bool hasOpener: false
    property var reach: undefined

    signal goFolder(string path)
    signal openFile(string path)

    onGoFolder: path => {
        if (filesPage.shell)
            filesPage.shell.navigation.goFolder(path);
    }
    onOpenFile: path => {
        if (filesPage.shell)
            filesPage.shell.openPath(path);
    }

    readonly property bool showsControls: filesPage.model.hasLoaded && filesPage.model.itemCount > 0

    Component.onCompleted: {
        if (!filesPage.model.hasLoaded)
            filesPage.model.startLoad();
        filesPage.model.startWatching();
    }
    Component.onDestruction: filesPage.model.stopWatching()

    FileBrowser {
        id: browser

        anchors.fill: parent
        page: filesPage.model
        commands: filesPage.commands
        hasOpener: filesPage.hasOpener
        reach: filesPage.reach
        phase: !filesPage.model.hasLoaded ? "loading" : filesPage.model.itemCount > 0 ? "ready" : "empty"
        phaseTitle: filesPage.model.emptyTitle
        phaseSymbol: filesPage.model.emptySymbol
        phaseMessage: filesPage.model.hasLoaded ? filesPage.model.emptyMessage : filesPage.model.loadingText
        onGoFolder: path => filesPage.goFolder(path)
        onOpenFile: path => filesPage.openFile(path)
        // The browser makes the header in this page's context; the linter cannot see that.
        // qmllint disable unqualified
        header: Component {
            PageHeader {
                title: filesPage.model.title
                line: filesPage.model.headerLine
                rule: filesPage.model.detail
                titleOnItsOwnLine: false

                ViewControls {
                    visible: filesPage.showsControls
                    page: filesPage.model
                }
            }
        }
    // qmllint enable unqualified
    }
}

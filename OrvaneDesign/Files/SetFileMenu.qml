import QtQuick
import OrvaneDesign

// Gives the item it fills the file menu of one file as its context menu: a right click, or the menu
// key while the item has focus, opens it, choosing the file in the set of previewable files handed
// down (`PageContext.filePreviews`) first unless it is already among the chosen. Quick Look previews
// the file in that set; outside such a set the menu has no Quick Look.
// Use: `SetFileMenu { file: url }` inside the view that shows the file.
Item {
    id: setFileMenu

    property url file
    // The set the view belongs to, read where the menu is declared.
    // The linter of this Qt version cannot see the attached type's properties.
    // qmllint disable
    readonly property FilePreviews previews: PageContext.filePreviews as FilePreviews
    // qmllint enable
    readonly property alias menu: menu

    anchors.fill: parent

    function openMenu() {
        if (setFileMenu.previews)
            setFileMenu.previews.chooseForMenu(setFileMenu.file)
        menu.popup()
    }

    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: setFileMenu.openMenu()
    }

    Keys.onMenuPressed: setFileMenu.openMenu()

    FileMenu {
        id: menu

        files: String(setFileMenu.file).length > 0 ? [setFileMenu.file] : []
        hasPreview: setFileMenu.previews !== null
        onPreviewChosen: {
            if (setFileMenu.previews)
                setFileMenu.previews.previewFile(setFileMenu.file)
        }
    }
}

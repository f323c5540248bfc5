pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import OrvaneDesign
import OrvaneQuon

// The main window's left column: the application's own pages, the home window's places, the clean-up
// lists and the saved searches. The selection is the sidebar's own, kept in step with the root model
// by its model; a saved search's context menu removes it. For the keyboard the column is one stop of
// the Tab key: it rings the chosen row, the arrows move the ring, and Return, Enter or Space choose the
// ringed row as a click would.
Item {
    id: sidebar

    required property QuonProduct product
    readonly property int rowCount: {
        let count = 0
        for (const section of sidebarModel.sections)
            count += section.rows.length
        return count
    }
    // The ringed row's index, counted across sections as the model counts them.
    property int keyed: 0

    implicitWidth: 240
    Accessible.role: Accessible.List
    Accessible.name: qsTr("Sidebar")

    QuonSidebarModel {
        id: sidebarModel

        product: sidebar.product
    }

    // The context menu of a saved search's row, made the first time it opens, then kept.
    property Menu savedSearchMenu: null
    // The saved search's row the menu was opened on.
    property int savedSearchRow: -1

    function openSavedSearchMenu(row: int) {
        if (!sidebar.savedSearchMenu)
            sidebar.savedSearchMenu = savedSearchMenuMaker.createObject(sidebar) as Menu
        sidebar.savedSearchRow = row
        sidebar.savedSearchMenu.popup()
    }

    Component {
        id: savedSearchMenuMaker

        Menu {
            parent: sidebar

            MenuItem {
                text: qsTr("Remove from Sidebar")
                onTriggered: sidebarModel.removeSavedSearch(sidebar.savedSearchRow)
            }
        }
    }

    // Brings a row into the column's sight, with a little room around it, once the column is laid out:
    // a page chosen from the menu or the keyboard may sit below the rows shown. The row stays the one to
    // show until the person scrolls the column, so a layout that comes after the first try (the column
    // positioned, the sidebar given its height) brings it into sight again.
    function reveal(row: Item) {
        revealing.row = row
        revealing.restart()
    }

    Connections {
        target: sidebarModel
        function onSelectionChanged() {
            if (sidebarModel.selectedIndex >= 0)
                sidebar.keyed = sidebarModel.selectedIndex
        }
        function onSectionsChanged() {
            sidebar.keyed = Math.max(0, Math.min(sidebar.keyed, sidebar.rowCount - 1))
        }
    }

    Connections {
        target: column
        function onPositioningComplete() {
            if (revealing.row)
                revealing.restart()
        }
    }

    Connections {
        target: rows
        function onHeightChanged() {
            if (revealing.row)
                revealing.restart()
        }
        function onMovementStarted() {
            revealing.row = null
        }
    }

    Timer {
        id: revealing

        property Item row: null

        interval: 0
        onTriggered: {
            const shown = revealing.row
            if (!shown || shown.height <= 0)
                return
            const top = shown.mapToItem(column, 0, 0).y - 8
            const bottom = top + shown.height + 16
            if (top < rows.contentY)
                rows.contentY = Math.max(0, top)
            else if (bottom > rows.contentY + rows.height)
                rows.contentY = Math.max(0, Math.min(rows.contentHeight - rows.height, bottom - rows.height))
        }
    }

    Item {
        id: keys

        objectName: "sidebarKeys"
        anchors.fill: rows
        activeFocusOnTab: sidebar.rowCount > 0
        Accessible.role: Accessible.List
        Accessible.name: qsTr("Sidebar")
        onActiveFocusChanged: {
            if (keys.activeFocus && sidebarModel.selectedIndex >= 0)
                sidebar.keyed = sidebarModel.selectedIndex
        }
        Keys.onPressed: event => {
            switch (event.key) {
            case Qt.Key_Up:
                sidebar.keyed = Math.max(0, sidebar.keyed - 1)
                break
            case Qt.Key_Down:
                sidebar.keyed = Math.min(sidebar.rowCount - 1, sidebar.keyed + 1)
                break
            case Qt.Key_Home:
                sidebar.keyed = 0
                break
            case Qt.Key_End:
                sidebar.keyed = sidebar.rowCount - 1
                break
            case Qt.Key_Return:
            case Qt.Key_Enter:
            case Qt.Key_Space:
                sidebarModel.choose(sidebar.keyed)
                break
            default:
                return
            }
            event.accepted = true
        }
    }

    Flickable {
        id: rows

        anchors.fill: parent
        anchors.topMargin: 44
        contentHeight: column.height + 20
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: column

            x: 10
            width: sidebar.width - 20
            spacing: Spacing.group

            // Sections and rows kept by their ids: a count that comes or changes changes its row in
            // place, and the other rows stay as they were made.
            Repeater {
                model: sidebarModel.sectionRows

                Column {
                    id: section

                    // The section's row: { id, title, rows }, its rows a list of rows of their own.
                    required property var model

                    width: column.width
                    spacing: Spacing.line

                    SidebarHeader {
                        x: 8
                        width: section.width - 16
                        height: 24
                        verticalAlignment: Text.AlignVCenter
                        text: section.model.title
                        visible: text.length > 0
                    }

                    Repeater {
                        model: section.model.rows

                        SidebarRow {
                            id: row

                            // { key, title, symbol, trailing, place, removable }; `place` counts rows
                            // across sections.
                            required property var model

                            width: section.width
                            title: model.title
                            symbol: model.symbol
                            trailing: model.trailing
                            selected: sidebarModel.selectedIndex === model.place
                            readonly property bool keyed: keys.activeFocus && sidebar.keyed === row.model.place
                            onSelectedChanged: {
                                if (row.selected)
                                    sidebar.reveal(row)
                            }
                            onKeyedChanged: {
                                if (row.keyed)
                                    sidebar.reveal(row)
                            }

                            FocusRing {
                                anchors.margins: 0
                                controlRadius: 5
                                visible: row.keyed
                            }

                            TapHandler {
                                acceptedButtons: Qt.LeftButton
                                onTapped: sidebarModel.choose(row.model.place)
                            }

                            TapHandler {
                                acceptedButtons: Qt.RightButton
                                enabled: row.model.removable
                                onTapped: sidebar.openSavedSearchMenu(row.model.place)
                            }
                        }
                    }
                }
            }
        }
    }
}

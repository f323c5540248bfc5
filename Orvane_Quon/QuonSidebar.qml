pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import OrvaneDesign
import OrvaneQuon

// The main window's left column: the application's own pages, the home window's places, the clean-up
// lists and the saved searches. The selection is the sidebar's own, kept in step with the root model
// by its model; a saved search's context menu removes it.
Item {
    id: sidebar

    required property QuonProduct product

    implicitWidth: 240
    Accessible.role: Accessible.List
    Accessible.name: qsTr("Sidebar")

    QuonSidebarModel {
        id: sidebarModel

        product: sidebar.product
    }

    // The context menu of a saved search's row.
    Menu {
        id: savedSearchMenu

        property int row: -1

        MenuItem {
            text: qsTr("Remove from Sidebar")
            onTriggered: sidebarModel.removeSavedSearch(savedSearchMenu.row)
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
            spacing: 14

            Repeater {
                model: sidebarModel.sections

                Column {
                    id: section

                    required property var modelData

                    width: column.width
                    spacing: 2

                    SidebarHeader {
                        x: 8
                        width: section.width - 16
                        height: 24
                        verticalAlignment: Text.AlignVCenter
                        text: section.modelData.title
                        visible: text.length > 0
                    }

                    Repeater {
                        model: section.modelData.rows

                        SidebarRow {
                            id: row

                            required property var modelData

                            width: section.width
                            title: modelData.title
                            symbol: modelData.symbol
                            trailing: modelData.trailing
                            selected: sidebarModel.selectedIndex === modelData.index
                            onSelectedChanged: {
                                if (row.selected)
                                    sidebar.reveal(row)
                            }

                            TapHandler {
                                acceptedButtons: Qt.LeftButton
                                onTapped: sidebarModel.choose(row.modelData.index)
                            }

                            TapHandler {
                                acceptedButtons: Qt.RightButton
                                enabled: row.modelData.removable
                                onTapped: {
                                    savedSearchMenu.row = row.modelData.index
                                    savedSearchMenu.popup()
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}

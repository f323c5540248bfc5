pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import OrvaneDesign
import OrvaneHomeUI

// The home window's own sidebar: its sections (Home, Library, Clean Up, Downloaded from, Locations),
// each a heading and rows with a symbol and a count or badge; choosing a row moves the window there.
Item {
    id: sidebar

    // Sections as HomeSidebar gives them for views: {id, title, items: [{title, symbol, selected,
    // destination, count?, badge?}]}.
    property var sections: []

    signal chosen(var destination)

    implicitWidth: 240
    Accessible.role: Accessible.List
    Accessible.name: "Sidebar"

    Flickable {
        anchors.fill: parent
        contentHeight: column.height + 20
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: column

            x: 10
            y: 10
            width: sidebar.width - 20
            spacing: Spacing.group

            Repeater {
                model: sidebar.sections

                Column {
                    id: section

                    required property var modelData

                    width: column.width
                    spacing: Spacing.line

                    SidebarHeader {
                        visible: section.modelData.title.length > 0
                        width: parent.width
                        text: section.modelData.title
                    }

                    Repeater {
                        model: section.modelData.items

                        SidebarRow {
                            id: sidebarRow

                            required property var modelData

                            width: section.width
                            title: modelData.title
                            symbol: modelData.symbol
                            selected: modelData.selected
                            trailing: modelData.count !== undefined ? { "count": modelData.count }
                                    : modelData.badge !== undefined ? { "badge": modelData.badge } : {}

                            TapHandler {
                                onTapped: sidebar.chosen(sidebarRow.modelData.destination)
                            }
                        }
                    }
                }
            }
        }
    }
}

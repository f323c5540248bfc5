pragma ComponentBehavior: Bound

import QtQuick
import OrvaneDesign
import OrvaneQuon

// The main window's left column: the application's own pages in their sections; the row of the page
// in front is highlighted, and choosing a row brings its page to the front.
Item {
    id: sidebar

    required property QuonProduct product

    // Each section: an optional header and its rows, each row the page it shows.
    readonly property var sections: [
        { title: "", rows: [
            { page: "home", title: qsTr("Home"), symbol: "house" },
            { page: "health", title: qsTr("Health"), symbol: "gauge.with.dots.needle.67percent" } ] },
        { title: qsTr("Clean up"), rows: [
            { page: "storage", title: qsTr("Storage"), symbol: "internaldrive" } ] },
        { title: "Orvane Quon", rows: [
            { page: "privacy", title: qsTr("Privacy"), symbol: "hand.raised" },
            { page: "settings", title: qsTr("Settings"), symbol: "gearshape" } ] }
    ]

    implicitWidth: 240
    Accessible.role: Accessible.List
    Accessible.name: qsTr("Sidebar")

    Column {
        anchors.fill: parent
        anchors.topMargin: 44
        anchors.leftMargin: 10
        anchors.rightMargin: 10
        spacing: 2

        Repeater {
            model: sidebar.sections

            Column {
                id: section

                required property var modelData
                required property int index

                width: parent.width
                spacing: 2
                topPadding: index > 0 ? 14 : 0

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
                        selected: sidebar.product.page === modelData.page

                        MouseArea {
                            anchors.fill: parent
                            onClicked: sidebar.product.showPage(row.modelData.page)
                        }
                    }
                }
            }
        }
    }
}

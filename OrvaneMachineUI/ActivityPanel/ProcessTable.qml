pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import OrvaneDesign
import OrvaneMachineUI

// The processes of the chosen tab: a header that sorts by its columns, the lines (a group opens onto
// its own), the columns that fit the room, one selected line, a row menu and a double click that shows
// the details; "Reading every process" until the first sample.
Item {
    id: table

    required property CheckupModel model
    property real room: 0
    // Draws each process's icon and display name; plain names without it.
    property ProcessLook look: null
    property string selectedId: ""

    readonly property ProcessTableState lines: ProcessTableState {
        model: table.model
        room: table.room
        shown: table.visible
    }
    readonly property real fixedWidth: {
        let sum = 0
        const columns = table.lines.columns
        for (let i = 1; i < columns.length; ++i)
            sum += table.columnWidth(i)
        return sum
    }
    readonly property real nameWidth: Math.max(180, Math.min(340, table.width - table.fixedWidth - 2))
    // The room the columns leave at the right; the last column's stripes and rule reach across it.
    readonly property real spare: Math.max(0, table.width - table.fixedWidth - table.nameWidth - 2)
    readonly property int lastColumn: table.lines.columns.length - 1
    // Whether the columns are wider than the table (a narrow window), which then scrolls them sideways.
    readonly property bool overflows: table.fixedWidth + table.nameWidth + 2 > table.width
    readonly property real rowHeight: 24

    // A column is at least as wide as its title, sorted (bold, with the arrow), with the heading's margins:
    // the figures' own width is the least it takes.
    function columnWidth(column: int): real {
        const columns = table.lines.columns
        if (column < 0 || column >= columns.length)
            return 0
        if (column === 0)
            return table.nameWidth
        return Math.max(columns[column].width, Math.ceil(headingMetrics.advanceWidth(columns[column].title + " \u25BE")) + 18)
    }

    clip: true

    FontMetrics {
        id: headingMetrics

        font.family: Appearance.fontFamily
        font.pixelSize: TextStyle.caption
        font.weight: Font.DemiBold
    }

    HorizontalHeaderView {
        id: header

        objectName: "table.header"
        syncView: tree
        width: tree.width
        clip: true

        delegate: Rectangle {
            id: heading

            required property string display
            required property int column
            readonly property bool sorted: heading.column === table.lines.sortColumn

            implicitWidth: table.columnWidth(heading.column)
            implicitHeight: 26
            color: "transparent"

            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width + (heading.column === table.lastColumn ? table.spare : 0)
                height: 1
                color: Appearance.separator
            }

            Text {
                anchors.fill: parent
                anchors.leftMargin: Spacing.standard
                anchors.rightMargin: Spacing.standard
                verticalAlignment: Text.AlignVCenter
                horizontalAlignment: heading.column === 0 ? Text.AlignLeft : Text.AlignRight
                elide: Text.ElideRight
                text: heading.display + (heading.sorted ? (table.lines.descending ? " \u25BE" : " \u25B4") : "")
                font.family: Appearance.fontFamily
                font.pixelSize: TextStyle.caption
                font.weight: heading.sorted ? Font.DemiBold : Font.Normal
                color: Appearance.secondaryText
            }

            TapHandler {
                onTapped: table.lines.sortBy(heading.column)
            }
        }
    }

    TreeView {
        id: tree

        objectName: "table.tree"
        anchors.top: header.bottom
        anchors.bottom: parent.bottom
        width: table.width
        clip: true
        model: table.lines.rows
        boundsBehavior: Flickable.StopAtBounds
        columnWidthProvider: column => table.columnWidth(column)
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

        // A pool of reused cells for each column: a cell moved to another column would take a figure of
        // another kind and make its characters again; and within a column one for each row the view
        // shows, so that a cell laid out again (a process started or ended) keeps its row's line.
        delegate: ColumnPools {
            rows: Math.ceil(tree.height / table.rowHeight) + 2

            Item {
                id: cell

                required property TreeView treeView
                required property bool isTreeNode
                required property bool expanded
                required property bool hasChildren
                required property int depth
                required property int row
                required property int column
                required property string display
                required property string lineId
                required property bool secondary
                required property int childCount
                required property var badge
                required property bool isName
                required property string kind
                required property int pid
                required property string app
                required property string shownName
                readonly property bool chosen: cell.lineId === table.selectedId

                implicitWidth: table.columnWidth(cell.column)
                implicitHeight: table.rowHeight
                // Beneath the figures' cells, which the name's cell draws the row's stripe under.
                z: cell.isName ? -1 : 0

                // The row's stripe, or the selection: drawn once a row, by the name's cell across the
                // whole row (a stripe a cell was a rectangle a column that the renderer listed at every
                // frame). The columns of a table wider than its view scroll sideways, and the view leaves
                // out the name's column once it is scrolled out: each cell then draws its own part.
                Rectangle {
                    readonly property bool acrossTheRow: cell.isName && !table.overflows
                    readonly property bool drawn: cell.isName || table.overflows

                    width: (acrossTheRow ? table.nameWidth + table.fixedWidth : parent.width)
                           + (acrossTheRow || cell.column === table.lastColumn ? table.spare : 0)
                    height: parent.height
                    // A transparent rectangle draws nothing and makes no node.
                    color: !drawn ? "transparent"
                                  : cell.chosen ? Appearance.accent
                                                : (cell.row % 2 === 1 ? Appearance.quaternaryFill : "transparent")
                    opacity: cell.chosen ? 0.25 : 1
                }

                // A cell stays in its column's pool, so it makes only what its column shows: a name cell
                // no figure, a figure's cell no name, icon or count (hidden, they were still walked by
                // the renderer at every frame, and followed every reading). (0/1 repeaters: this Qt's
                // Loader cannot make a bound component; a repeated item has no parent while it is made.)
                Repeater {
                    model: cell.isName ? 1 : 0

                    Row {
                        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                        x: 4 + cell.depth * 14
                        width: cell.width - x - 4
                        spacing: Spacing.line

                        Text {
                            width: 12
                            anchors.verticalCenter: parent.verticalCenter
                            text: cell.hasChildren ? (cell.expanded ? "\u25BE" : "\u25B8") : ""
                            font.pixelSize: TextStyle.caption
                            color: Appearance.secondaryText

                            TapHandler {
                                onTapped: {
                                    cell.treeView.toggleExpanded(cell.row)
                                    table.lines.setOpen(cell.lineId, cell.treeView.isExpanded(cell.row))
                                }
                            }
                        }

                        // The name with its icon when there is a look, else the plain name.
                        Item {
                            width: parent.width - 14
                            height: 20
                            anchors.verticalCenter: parent.verticalCenter

                            Repeater {
                                model: table.look ? 1 : 0

                                NameCell {
                                    // A repeated cell has no parent while it is made and while it is
                                    // pooled.
                                    width: parent ? parent.width : 0
                                    anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                                    look: table.look as ProcessLook
                                    pid: cell.pid
                                    name: cell.display
                                    app: cell.app
                                    kind: cell.kind
                                    badge: cell.badge
                                }
                            }

                            Text {
                                visible: !table.look
                                width: parent.width
                                anchors.verticalCenter: parent.verticalCenter
                                text: table.look ? "" : cell.shownName + (cell.hasChildren ? "  (" + cell.childCount + ")" : "")
                                textFormat: Text.PlainText
                                elide: Text.ElideMiddle
                                font.family: Appearance.fontFamily
                                font.pixelSize: TextStyle.body
                                color: Appearance.text
                            }
                        }
                    }

                }

                // Equal digits that change in place without rolling: a table of every process changes
                // dozens of figures each sample, and a roll of each would draw the table for every frame
                // of it. Drawn as a rolling text at rest draws it, but by one item: the renderer walks
                // every item of the table at each frame the page draws (the totals' rolls draw about
                // twenty a reading), and a rolling text is an item a character.
                Repeater {
                    model: cell.isName ? 0 : 1

                    FigureText {
                        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                        anchors.right: parent ? parent.right : undefined
                        anchors.rightMargin: Spacing.standard
                        text: cell.display
                        font.family: Appearance.fontFamily
                        font.pixelSize: TextStyle.callout
                        color: cell.secondary ? Appearance.secondaryText : Appearance.text
                    }
                }

                TapHandler {
                    acceptedButtons: Qt.LeftButton
                    onTapped: table.selectedId = cell.lineId
                    onDoubleTapped: table.lines.act(cell.lineId, "details")
                }

                TapHandler {
                    acceptedButtons: Qt.RightButton
                    onTapped: {
                        table.selectedId = cell.lineId
                        rowMenu.lineId = cell.lineId
                        rowMenu.entries = table.lines.menuFor(cell.lineId)
                        if (rowMenu.entries.length > 0)
                            rowMenu.popup()
                    }
                }
            }
        }
    }

    Menu {
        id: rowMenu

        property string lineId: ""
        property var entries: []

        objectName: "table.menu"

        Repeater {
            model: rowMenu.entries

            MenuItem {
                id: entry

                required property var modelData

                text: entry.modelData.title
                enabled: entry.modelData.act !== "-"
                height: entry.modelData.act === "-" ? 9 : implicitHeight
                onTriggered: table.lines.act(rowMenu.lineId, entry.modelData.act)
            }
        }
    }

    Column {
        objectName: "table.loading"
        anchors.centerIn: parent
        spacing: Spacing.standard
        visible: table.lines.loading

        BusyMark {
            anchors.horizontalCenter: parent.horizontalCenter
            running: parent.visible
            implicitWidth: 24
            implicitHeight: 24
        }

        Text {
            text: qsTr("Reading every process")
            font.family: Appearance.fontFamily
            font.pixelSize: TextStyle.callout
            color: Appearance.secondaryText
        }
    }
}

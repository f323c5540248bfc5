pragma ComponentBehavior: Bound

import QtQuick
import OrvaneDesign

// Label and value pairs: labels right-aligned in one column, values wrapping beside them.
Grid {
    id: rowsGrid

    property var rows: []
    readonly property real labelWidth: 78

    columns: 2
    columnSpacing: Spacing.section
    rowSpacing: Spacing.close

    Repeater {
        model: rowsGrid.rows.length * 2
        Text {
            required property int index
            readonly property var row: rowsGrid.rows[Math.floor(index / 2)]
            readonly property bool isLabel: index % 2 === 0
            width: isLabel ? rowsGrid.labelWidth : rowsGrid.width - rowsGrid.labelWidth - rowsGrid.columnSpacing
            horizontalAlignment: isLabel ? Text.AlignRight : Text.AlignLeft
            wrapMode: isLabel ? Text.NoWrap : Text.Wrap
            text: row ? (isLabel ? row.label : row.value) : ""
            font.family: Appearance.fontFamily
            font.pixelSize: TextStyle.callout
            color: isLabel ? Appearance.secondaryText : Appearance.text
        }
    }
}

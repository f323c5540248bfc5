import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import OrvaneDesign
import OrvaneQuon

// An item of the main menu: its title and, at the trailing edge, the keys that choose it in the
// desktop's form ("Ctrl+Alt+1"), as every desktop's menus show them.
MenuItem {
    id: entry

    // The key text of the item's action; empty for an item without keys.
    readonly property string keyText: entry.action ? QuonApp.keyText(entry.action.shortcut) : ""

    leftPadding: Spacing.row
    rightPadding: Spacing.row

    contentItem: RowLayout {
        spacing: entry.keyText.length > 0 ? 36 : 0
        opacity: entry.enabled ? 1 : 0.45

        Text {
            Layout.fillWidth: true
            text: entry.text
            font: entry.font
            color: entry.palette.windowText
            elide: Text.ElideRight
        }

        Text {
            objectName: "keys"
            text: entry.keyText
            font: entry.font
            color: Appearance.secondaryText
        }
    }
}

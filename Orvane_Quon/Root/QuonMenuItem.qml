import QtQuick
import QtQuick.Controls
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

    // The room between the title and the keys.
    readonly property real keysGap: entry.keyText.length > 0 ? 36 : 0

    // Laid out by hand: a RowLayout would have Qt load its layouts module as the window opens, for
    // these two texts alone. The title is given a width only while its menu is open, and only one it
    // does not fit: every width given lays the title out again, and a closed menu's items are sized anew
    // each time one of them grows. The texts go by their places, not by ids: an id inside would make
    // the style's deferred content immediate.
    contentItem: Item {
        implicitWidth: children[0].implicitWidth + entry.keysGap + children[1].implicitWidth
        implicitHeight: Math.max(children[0].implicitHeight, children[1].implicitHeight)
        opacity: entry.enabled ? 1 : 0.45

        Text {
            objectName: "title"
            width: visible ? Math.max(0, Math.min(implicitWidth,
                                                  parent.width - entry.keysGap - parent.children[1].width))
                           : implicitWidth
            y: (parent.height - height) / 2
            text: entry.text
            font: entry.font
            color: Appearance.text
            elide: Text.ElideRight
        }

        Text {
            objectName: "keys"
            x: parent.width - width
            y: (parent.height - height) / 2
            text: entry.keyText
            font: entry.font
            color: Appearance.secondaryText
        }
    }
}

import QtQuick
import QtQuick.Controls

// A menu of the main menu bar. An open menu keeps the window's own shortcuts from every key, the bar's
// among them, so the keys that move along the bar while a menu is open are the menu's: F10 closes it,
// and Left and Right step to the title before or after its own, as on the desktop's other menu bars.
Menu {
    id: menu

    // Left (-1) or Right (1) in the bar's reading order was pressed while the menu was open.
    signal stepped(int by)

    Shortcut {
        sequence: "F10"
        enabled: menu.visible
        onActivated: menu.close()
    }
    Shortcut {
        sequence: "Left"
        enabled: menu.visible
        onActivated: menu.stepped(menu.mirrored ? 1 : -1)
    }
    Shortcut {
        sequence: "Right"
        enabled: menu.visible
        onActivated: menu.stepped(menu.mirrored ? -1 : 1)
    }
}

import QtQuick

// Brings the control the keyboard focus moved to (with Tab) into sight inside `flickable`, with a little
// room around it. A control outside the flickable's content is left where it is.
Item {
    id: reveal

    required property Flickable flickable
    property real room: 12

    visible: false

    function bring(item: Item) {
        const area = reveal.flickable
        if (!area || !item)
            return
        let inside = false
        for (let at = item.parent; at && !inside; at = at.parent)
            inside = at === area.contentItem
        if (!inside)
            return
        const top = item.mapToItem(area.contentItem, 0, 0).y - reveal.room
        const bottom = top + item.height + 2 * reveal.room
        const first = area.originY
        const last = Math.max(first, area.originY + area.contentHeight - area.height)
        if (top < area.contentY)
            area.contentY = Math.max(first, top)
        else if (bottom > area.contentY + area.height)
            area.contentY = Math.max(first, Math.min(last, bottom - area.height))
    }

    Connections {
        target: reveal.Window
        function onActiveFocusItemChanged() {
            reveal.bring(reveal.Window.activeFocusItem)
        }
    }
}

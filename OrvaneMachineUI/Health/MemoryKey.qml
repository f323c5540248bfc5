pragma ComponentBehavior: Bound

import QtQuick
import OrvaneDesign
import OrvaneMachineUI

// The memory bar's key: apps, kept by the system and compressed with their sizes, and the swap in use,
// in two rows of two.
Grid {
    id: memoryKey

    property var parts: []
    property string swap

    function part(index: int): var {
        return index < parts.length ? parts[index] : ({ "id": "", "title": "", "size": "" })
    }

    columns: 2
    columnSpacing: Spacing.wide
    rowSpacing: Spacing.close

    Repeater {
        model: 3

        HealthKey {
            required property int index

            dot: HealthColors.named(memoryKey.part(index).id)
            title: memoryKey.part(index).title
            value: memoryKey.part(index).size
            widest: "888.88 MB"
        }
    }

    HealthKey {
        ring: true
        title: "Swap"
        value: memoryKey.swap
        widest: "888.88 MB"
    }
}

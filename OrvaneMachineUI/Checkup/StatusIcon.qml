pragma ComponentBehavior: Bound

import QtQuick
import OrvaneDesign
import OrvaneMachineUI

// A checkup status as its coloured symbol, spoken as its word. `look` is {symbol, color, word}.
SymbolImage {
    id: icon

    property var look: ({})
    property real size: 16

    width: size
    height: size
    pointSize: size
    name: icon.look.symbol ?? "questionmark.circle"
    color: CheckupColors.named(icon.look.color ?? "gray")
    Accessible.role: Accessible.StaticText
    Accessible.name: icon.look.word ?? ""
}

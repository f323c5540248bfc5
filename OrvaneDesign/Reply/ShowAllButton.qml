import QtQuick
import QtQuick.Controls
import OrvaneDesign

// The toggle under a list cut to a limit: "Show all 1,234" while cut, "Show few" while whole. The card
// owns the flag (`showsAll`), which starts false whenever the card is made.
AbstractButton {
    id: showAll

    property int total: 0
    property bool showsAll: false

    text: ReplyParts.showAllTitle(showAll.total, showAll.showsAll)
    implicitWidth: contentItem.implicitWidth
    implicitHeight: contentItem.implicitHeight
    focusPolicy: Qt.StrongFocus
    onClicked: showAll.showsAll = !showAll.showsAll

    contentItem: Text {
        text: showAll.text
        font.family: Appearance.fontFamily
        font.pixelSize: TextStyle.callout
        color: showAll.down ? Qt.darker(Appearance.accent, 1.2) : Appearance.accent
    }
    background: null

    Accessible.role: Accessible.Button
    Accessible.name: showAll.text
}

pragma ComponentBehavior: Bound

import QtQuick
import OrvaneDesign

// The standard empty page: a large symbol over the title, the message, and a button only when both an
// action title and an action are given. With `search` set it is the standard page of a search that
// found nothing, for that text (its symbol, title and message replace the others).
Item {
    id: empty

    property string title: ""
    property string symbol: ""
    property string message: ""
    property string actionTitle: ""
    // Whether the caller acts on `action`; the button shows only with a title too.
    property bool hasAction: false
    // The searched text; empty: not a search.
    property string search: ""
    readonly property bool isSearch: empty.search.length > 0

    signal action

    implicitWidth: 360
    implicitHeight: column.implicitHeight + 40

    Column {
        id: column

        anchors.centerIn: parent
        width: Math.min(parent.width - 40, 420)
        spacing: 10

        SymbolImage {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 40
            height: 40
            name: empty.isSearch ? "magnifyingglass" : empty.symbol
            color: Appearance.secondaryText
        }

        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: empty.isSearch ? qsTr("No Results for “%1”").arg(empty.search) : empty.title
            font.family: Appearance.fontFamily
            font.pixelSize: TextStyle.title2
            font.weight: Font.DemiBold
            color: Appearance.text
            wrapMode: Text.WordWrap
        }

        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: empty.isSearch ? qsTr("Check the spelling or try a new search.") : empty.message
            font.family: Appearance.fontFamily
            font.pixelSize: TextStyle.body
            color: Appearance.secondaryText
            wrapMode: Text.WordWrap
        }

        SurfaceButton {
            anchors.horizontalCenter: parent.horizontalCenter
            visible: !empty.isSearch && empty.actionTitle.length > 0 && empty.hasAction
            text: empty.actionTitle
            onClicked: empty.action()
        }
    }
}

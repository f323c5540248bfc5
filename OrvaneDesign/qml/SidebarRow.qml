import QtQuick
import OrvaneDesign

// One row of the home window's sidebar: a symbol or a picture, the title, and a count, a badge or
// nothing at its end; highlighted when it is the current place. The whole row takes clicks.
Item {
    id: row

    property string title: ""
    // An icon: a symbol name, or a picture address in `image` (a folder's or an app's icon).
    property string symbol: ""
    property url image: ""
    // { count: n }, { badge: "text" } or {} for nothing.
    property var trailing: ({})
    property bool selected: false

    implicitWidth: 220
    implicitHeight: 28
    Accessible.role: Accessible.ListItem
    Accessible.name: title
    Accessible.selected: selected

    SelectionFill {
        anchors.fill: parent
        selected: row.selected
        radius: 8
    }

    Item {
        id: icon

        x: 8
        anchors.verticalCenter: parent.verticalCenter
        width: 20
        height: 18

        SymbolImage {
            anchors.centerIn: parent
            width: 16
            height: 16
            visible: row.symbol.length > 0
            name: row.symbol
            color: row.selected ? Appearance.text : Appearance.secondaryText
        }

        Image {
            anchors.fill: parent
            visible: row.symbol.length === 0 && String(row.image).length > 0
            source: row.image
            sourceSize.width: 40
            sourceSize.height: 36
            fillMode: Image.PreserveAspectFit
        }
    }

    Text {
        anchors.left: icon.right
        anchors.leftMargin: 8
        anchors.right: end.left
        anchors.rightMargin: 6
        anchors.verticalCenter: parent.verticalCenter
        text: row.title
        font.family: Appearance.fontFamily
        font.pixelSize: TextStyle.body
        color: Appearance.text
        elide: Text.ElideRight
    }

    // Only the end the row shows is made: most rows show neither a count nor a badge. The end takes the
    // size of what it holds, and so centres it.
    Loader {
        id: end

        anchors.right: parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        sourceComponent: row.trailing.count !== undefined ? countEnd
                       : row.trailing.badge !== undefined ? badgeEnd : null
    }

    // The ends read this file's ids; ComponentBehavior: Bound, which would let qmllint see that, breaks
    // components made by a Loader on Qt 6.4.
    // qmllint disable unqualified
    Component {
        id: countEnd

        RollingText {
            objectName: "count"
            text: row.trailing.count !== undefined ? FileBlocks.count(row.trailing.count) : ""
            font: Qt.font({ family: Appearance.fontFamily, pixelSize: TextStyle.callout })
            color: Appearance.secondaryText
        }
    }

    Component {
        id: badgeEnd

        Rectangle {
            objectName: "badge"
            width: badgeText.width + 12
            height: badgeText.height + 3
            radius: height / 2
            color: Appearance.quaternaryFill

            RollingText {
                id: badgeText

                anchors.centerIn: parent
                text: row.trailing.badge !== undefined ? String(row.trailing.badge) : ""
                font: Qt.font({ family: Appearance.fontFamily, pixelSize: TextStyle.caption, weight: Font.DemiBold })
                color: Appearance.text
            }
        }
    }
    // qmllint enable unqualified
}

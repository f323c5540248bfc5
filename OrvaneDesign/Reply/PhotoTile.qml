import QtQuick
import OrvaneDesign

// One photo of a photos result as a rounded tile filling the frame it is given: its thumbnail (or a
// placeholder), a video's length, an optional cover with the count of photos not shown ("+7"), and the
// white ring that marks a match while the card plays its reveal. `photo` is a value of
// `WorldCards.photosCard` ({ picture, video, duration, label }).
Item {
    id: tile

    property var photo: ({})
    property string more: ""
    property bool ring: false

    Accessible.role: Accessible.Graphic
    Accessible.name: tile.photo.label ?? ""

    Rectangle {
        anchors.fill: parent
        radius: 10
        color: Appearance.quaternaryFill
        visible: !picture.hasPicture

        SymbolImage {
            anchors.centerIn: parent
            width: Math.min(22, parent.width * 0.4)
            height: width
            name: "photo"
            color: Appearance.tertiaryText
        }
    }

    ReplyPicture {
        id: picture

        anchors.fill: parent
        radius: 10
        source: tile.photo.picture ?? ""
    }

    Row {
        visible: tile.photo.video === true
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 5
        spacing: 3

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: tile.photo.duration ?? ""
            font.family: Appearance.fontFamily
            font.pixelSize: TextStyle.caption
            font.weight: Font.DemiBold
            color: "white"
            style: Text.Raised
            styleColor: Qt.rgba(0, 0, 0, 0.5)
        }
        SymbolImage {
            anchors.verticalCenter: parent.verticalCenter
            width: TextStyle.caption
            height: TextStyle.caption
            name: "play.fill"
            color: "white"
        }
    }

    Rectangle {
        anchors.fill: parent
        radius: 10
        visible: tile.more.length > 0
        color: Qt.rgba(0, 0, 0, 0.45)

        Text {
            anchors.centerIn: parent
            text: tile.more
            font.family: Appearance.fontFamily
            font.pixelSize: TextStyle.title3
            font.weight: Font.DemiBold
            color: "white"
        }
    }

    // Present while off, a little larger than the tile, so that switching it on shrinks it onto the edge.
    Rectangle {
        anchors.fill: parent
        radius: 10
        color: "transparent"
        border.width: 2.5
        border.color: "white"
        opacity: tile.ring ? 1 : 0
        scale: tile.ring ? 1 : 1.04

        Behavior on opacity { NumberAnimation { duration: 300; easing.type: Easing.OutBack } }
        Behavior on scale { NumberAnimation { duration: 300; easing.type: Easing.OutBack } }
    }
}

import QtQuick
import QtQuick.Controls
import QtMultimedia
import OrvaneDesign

// A sound or a film in the preview window: the one local player with its video surface and its
// controls, the file's icon, name and kind where there is no picture. The only file that imports Qt
// Multimedia, loaded when a sound or a film is first shown.
Item {
    id: media

    property url file
    // Off: the sound or film waits for the user to start it.
    property bool autostarts: true

    LocalPlayer {
        id: player

        file: media.file
        videoOutput: video
        Component.onCompleted: {
            if (media.autostarts)
                player.play()
        }
    }

    VideoOutput {
        id: video

        anchors.fill: parent
        anchors.bottomMargin: controls.height
        visible: player.hasVideo
    }

    AboutFile {
        anchors.fill: parent
        anchors.bottomMargin: controls.height
        file: media.file
        visible: !player.hasVideo
    }

    Rectangle {
        id: controls

        anchors.bottom: parent.bottom
        width: parent.width
        height: 52
        color: Appearance.window

        Text {
            anchors.centerIn: parent
            visible: player.state === "failed"
            text: player.problem
            font.family: Appearance.fontFamily
            font.pixelSize: TextStyle.callout
            color: Appearance.secondaryText
        }

        Row {
            anchors.fill: parent
            anchors.leftMargin: Spacing.group
            anchors.rightMargin: Spacing.card
            spacing: Spacing.row
            visible: player.state !== "failed"

            AbstractButton {
                id: playing

                anchors.verticalCenter: parent.verticalCenter
                width: 30
                height: 30
                focusPolicy: Qt.NoFocus
                Accessible.name: player.state === "playing" ? qsTr("Pause") : qsTr("Play")
                onClicked: player.toggle()

                background: Rectangle {
                    radius: 15
                    color: Appearance.text
                    opacity: playing.down ? 0.14 : 0.07
                }

                contentItem: SymbolImage {
                    name: player.state === "playing" ? "pause.fill" : "play.fill"
                    color: Appearance.text
                    pointSize: 12
                }
            }

            Slider {
                id: place

                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - playing.width - times.width - 2 * parent.spacing
                from: 0
                to: Math.max(player.duration, 0.001)
                value: player.position
                enabled: player.duration > 0
                focusPolicy: Qt.NoFocus
                onMoved: player.seek(place.value)
            }

            RollingText {
                id: times

                anchors.verticalCenter: parent.verticalCenter
                text: FileBlocks.playTime(player.position) + " / " + FileBlocks.playTime(player.duration)
                font: Qt.font({ family: Appearance.fontFamily, pixelSize: TextStyle.callout })
                color: Appearance.secondaryText
            }
        }
    }
}

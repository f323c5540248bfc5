pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import OrvaneDesign

// A compact strip of what the song player plays: the cover, the title and artist, a thin progress bar,
// a play-or-pause button and a stop button. It only shows the player and asks it to play, pause or
// stop; the player keeps playing when the strip goes away.
RowLayout {
    id: strip

    required property SongPlayer player

    spacing: Spacing.section
    Accessible.role: Accessible.Grouping
    // Both places filled in one pass: a title or an artist may itself hold "%1" or "%2", which a second
    // arg() would fill again.
    Accessible.name: qsTr("Now playing: %1, %2").replace(/%([12])/g, (marker, place) => place === "1"
                                                          ? strip.player.title : strip.player.artist)

    Artwork {
        Layout.leftMargin: Spacing.tight
        Layout.preferredWidth: 30
        Layout.preferredHeight: 30
        cover: strip.player.artwork
    }

    ColumnLayout {
        Layout.preferredWidth: 168
        Layout.maximumWidth: 168
        Layout.alignment: Qt.AlignVCenter | Qt.AlignLeft
        spacing: Spacing.line

        Text {
            objectName: "title"
            Layout.fillWidth: true
            text: strip.player.title
            textFormat: Text.PlainText
            font.family: Appearance.fontFamily
            font.pixelSize: TextStyle.callout
            font.weight: Font.Medium
            color: Appearance.text
            maximumLineCount: 1
            elide: Text.ElideRight
        }

        Text {
            objectName: "artist"
            Layout.fillWidth: true
            text: strip.player.artist
            textFormat: Text.PlainText
            font.family: Appearance.fontFamily
            font.pixelSize: TextStyle.caption
            color: Appearance.secondaryText
            maximumLineCount: 1
            elide: Text.ElideRight
        }

        SongProgress {
            Layout.fillWidth: true
            Layout.topMargin: Spacing.line
            elapsed: strip.player.elapsed
            duration: strip.player.duration
        }
    }

    AbstractButton {
        id: playButton

        objectName: "playButton"
        Layout.preferredWidth: 24
        Layout.preferredHeight: 24
        text: strip.player.isPlaying ? qsTr("Pause") : qsTr("Play")
        focusPolicy: Qt.StrongFocus
        Accessible.role: Accessible.Button
        Accessible.name: playButton.text
        PageHelp.text: playButton.text
        ToolTip.visible: playButton.hovered && PageHelp.shown.length > 0
        ToolTip.delay: 600
        ToolTip.text: PageHelp.shown
        onClicked: strip.player.isPlaying ? strip.player.pause() : strip.player.play()

        background: Rectangle {
            radius: width / 2
            color: Appearance.text
            opacity: playButton.down ? 0.12 : playButton.hovered ? 0.06 : 0
        }

        contentItem: Item {
            SymbolImage {
                objectName: "playSymbol"
                anchors.centerIn: parent
                name: strip.player.isPlaying ? "pause.fill" : "play.fill"
                color: Appearance.text
                pointSize: 15
            }
        }
    }

    AbstractButton {
        id: stopButton

        objectName: "stopButton"
        Layout.preferredWidth: 20
        Layout.preferredHeight: 20
        Layout.rightMargin: Spacing.close
        text: qsTr("Stop")
        focusPolicy: Qt.StrongFocus
        Accessible.role: Accessible.Button
        Accessible.name: stopButton.text
        PageHelp.text: qsTr("Stop playing")
        ToolTip.visible: stopButton.hovered && PageHelp.shown.length > 0
        ToolTip.delay: 600
        ToolTip.text: PageHelp.shown
        onClicked: strip.player.stop()

        background: Rectangle {
            radius: width / 2
            color: Appearance.text
            opacity: stopButton.down ? 0.12 : stopButton.hovered ? 0.06 : 0
        }

        contentItem: Item {
            SymbolImage {
                anchors.centerIn: parent
                name: "xmark"
                color: Appearance.secondaryText
                pointSize: 11
            }
        }
    }
}

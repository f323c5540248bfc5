import QtQuick
import OrvaneDesign

// The words a request sends, in curly quotation marks (unchanged when they hold a line break), on a
// soft rounded fill; its copy menu copies the words without the marks.
Item {
    id: quotedWords

    property string words
    property bool compact: false

    implicitWidth: label.implicitWidth + 2 * label.x
    implicitHeight: label.implicitHeight + 2 * label.y

    Rectangle {
        anchors.fill: parent
        radius: quotedWords.compact ? 8 : 10
        color: Qt.rgba(Appearance.quaternaryFill.r, Appearance.quaternaryFill.g, Appearance.quaternaryFill.b,
                       Appearance.quaternaryFill.a * 0.9)
    }

    Text {
        id: label

        x: quotedWords.compact ? 9 : 11
        y: quotedWords.compact ? 4 : 6
        width: Math.min(implicitWidth, Math.max(0, quotedWords.width - 2 * x))
        text: ReplyParts.quoted(quotedWords.words)
        wrapMode: Text.Wrap
        font.family: Appearance.fontFamily
        font.pixelSize: quotedWords.compact ? TextStyle.callout : TextStyle.body
        font.weight: Font.Medium
        color: Appearance.text
    }

    CopyMenu { text: quotedWords.words }

    Accessible.role: Accessible.StaticText
    Accessible.name: "Words sent: " + quotedWords.words
}

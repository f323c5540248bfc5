pragma ComponentBehavior: Bound

import QtQuick
import OrvaneDesign

// The close of a run: the outcome's symbol in its colour, a title, a sentence of detail and, when the
// caller offers one, a single follow-up button. The symbol shows plainly as the view arrives. `outcome`
// is "done", "partial", "failed" or "question".
Column {
    id: done

    property string title: ""
    property string detail: ""
    property string outcome: "done"
    // Empty: no button.
    property string buttonTitle: ""
    property string buttonSymbol: ""

    signal action()

    // A question waits on the person and takes the text's grey; every other outcome its colour's name.
    readonly property color outcomeColour: {
        const name = ConversationWords.outcomeColour(done.outcome)
        return name === "secondary" ? Appearance.secondaryText : Appearance.colours[name] ?? Appearance.gray
    }

    spacing: Spacing.group

    SymbolImage {
        anchors.horizontalCenter: parent.horizontalCenter
        width: 52
        height: 52
        name: ConversationWords.outcomeSymbol(done.outcome)
        pointSize: 44
        color: done.outcomeColour
        Accessible.ignored: true
    }

    Text {
        width: done.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: done.title
        font.family: Appearance.fontFamily
        font.pixelSize: TextStyle.title1
        font.weight: Font.DemiBold
        color: Appearance.text
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }

    Text {
        width: done.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: done.detail
        font.family: Appearance.fontFamily
        font.pixelSize: TextStyle.body
        color: Appearance.secondaryText
    }

    SurfaceButton {
        objectName: "doneButton"
        anchors.horizontalCenter: parent.horizontalCenter
        visible: done.buttonTitle.length > 0
        large: true
        text: done.buttonTitle
        symbol: done.buttonSymbol
        onClicked: done.action()
    }
}

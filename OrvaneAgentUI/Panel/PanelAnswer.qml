pragma ComponentBehavior: Bound

import QtQuick
import OrvaneDesign
import OrvaneAgentUI

// The answer area of a run in the summon panel: its result cards (the reply cards of the agent page),
// the answer text, the chips of its sources and the follow-up offer, each only when it has something to
// show. `values` is the presenter's `answerArea`.
Column {
    id: area

    required property var values

    signal offerChosen

    leftPadding: 18
    rightPadding: 18
    topPadding: 13
    bottomPadding: 14
    spacing: 10

    Repeater {
        model: area.values.cards ?? []

        delegate: RichResultView {
            required property var modelData

            objectName: "panelResultCard"
            width: area.width - area.leftPadding - area.rightPadding
            result: modelData.result
            answer: modelData.answer
            isQuiet: false
        }
    }

    Text {
        id: answerText

        objectName: "panelAnswerText"
        width: area.width - area.leftPadding - area.rightPadding
        visible: text.length > 0
        text: area.values.text ?? ""
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        lineHeight: 1.15
        color: Appearance.text
        font.pixelSize: 13

        CopyMenu {
            text: answerText.text
            hasText: area.values.copies ?? false
        }
    }

    SourceChips {
        objectName: "panelSources"
        width: area.width - area.leftPadding - area.rightPadding
        items: area.values.sources ?? []
    }

    PanelPillButton {
        objectName: "offerButton"
        visible: title.length > 0
        title: area.values.offerTitle ?? ""
        style: "white"
        enabled: area.values.offerEnabled ?? false
        onClicked: area.offerChosen()
    }
}

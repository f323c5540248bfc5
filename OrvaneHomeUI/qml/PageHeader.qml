pragma ComponentBehavior: Bound

import QtQuick
import OrvaneDesign

// The top of a home-window page: a large title, the line under it, a rule sentence and a note, with
// the page's controls on the trailing side, beside the title or (titleOnItsOwnLine, or when the title
// would have less than 240 points beside them) in a row under it that wraps them below the details
// when both do not fit.
Column {
    id: header

    property string title: ""
    property string line: ""
    property string rule: ""
    property string note: ""
    property bool titleOnItsOwnLine: true
    // Texts the line may change among: the line keeps the room of the largest (own-line form only). Not a
    // list<string>: the linter of this Qt version will not assign a C++ list of texts to one.
    property var lineRoom: []
    default property alias controls: controlsHolder.data
    readonly property bool ownLine: titleOnItsOwnLine || width - controlsHolder.implicitWidth - 28 < 240

    spacing: Spacing.tight

    // Title beside the controls.
    Item {
        visible: !header.ownLine
        width: header.width
        height: visible ? Math.max(beside.implicitHeight, besideControls.height) : 0

        Column {
            id: beside

            anchors.bottom: parent.bottom
            width: parent.width - besideControls.width - 16 - 12
            spacing: Spacing.tight

            Text {
                width: parent.width
                text: header.title
                font.family: Appearance.fontFamily
                font.pixelSize: TextStyle.largeTitle
                font.weight: Font.DemiBold
                color: Appearance.text
                elide: Text.ElideMiddle
                maximumLineCount: 1
                Accessible.role: Accessible.Heading
            }

            // The details keep to the title's side: under the controls they would run into them.
            PageHeaderDetails {
                line: header.line
                rule: header.rule
                note: header.note
                maxWidth: beside.width
            }
        }

        Item {
            id: besideControls

            anchors.right: parent.right
            anchors.bottom: parent.bottom
            width: controlsHolder.implicitWidth
            height: controlsHolder.implicitHeight
        }
    }

    // Title on its own line.
    Text {
        objectName: "headerTitle"
        visible: header.ownLine
        width: header.width
        text: header.title
        font.family: Appearance.fontFamily
        font.pixelSize: TextStyle.largeTitle
        font.weight: Font.DemiBold
        color: Appearance.text
        elide: Text.ElideRight
        maximumLineCount: 1
        Accessible.role: Accessible.Heading
    }

    HeaderRow {
        visible: header.ownLine
        width: header.width
        alignment: "top"
        spacing: Spacing.card
        gap: 24
        lineSpacing: Spacing.section

        PageHeaderDetails {
            line: header.line
            rule: header.rule
            note: header.note
            lineRoom: header.lineRoom
            keepsRoom: true
            maxWidth: header.width
        }

        Item {
            id: ownLineControls

            property string headerRole: "trails"

            implicitWidth: controlsHolder.implicitWidth
            implicitHeight: controlsHolder.implicitHeight
        }
    }

    // The controls, placed in whichever form shows.
    Item {
        id: controlsHolder

        parent: header.ownLine ? ownLineControls : besideControls
        implicitWidth: childrenRect.width
        implicitHeight: childrenRect.height
    }
}

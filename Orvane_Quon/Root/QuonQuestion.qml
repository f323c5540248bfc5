import QtQuick
import QtQuick.Controls
import OrvaneDesign

// A question the root model asks (before files go to the Trash, before Balance the Load acts): its
// title and message over the window, with Cancel and the question's own first button. It answers
// once, and any way of closing it other than the first button answers no. It never waits inside
// the event loop: the answer arrives through `answered`.
Popup {
    id: dialog

    // The root model's question: "title", "message", "confirm" and "destructive"; none hides it.
    property var question: null
    readonly property bool asked: dialog.question !== null && dialog.question !== undefined
    property bool answering: false

    signal answered(bool confirmed)

    function answer(confirmed) {
        if (!dialog.asked || dialog.answering)
            return
        dialog.answering = true
        dialog.answered(confirmed)
        dialog.answering = false
    }

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(420, (parent ? parent.width : 420) - 48)
    modal: true
    focus: true
    padding: Spacing.page
    closePolicy: Popup.CloseOnEscape
    onAskedChanged: dialog.asked ? dialog.open() : dialog.close()
    Component.onCompleted: if (dialog.asked) dialog.open()
    onClosed: dialog.answer(false)

    // Opaque: the window must not show through the words of the question.
    background: SolidSurface {
        radius: 16
    }

    // The words take the dialog's width less its padding, which the dialog's own width alone sets: a
    // width read from the column, which the popup sizes from the words' own widths, went round in a
    // loop and left the title wrapped at half the dialog.
    contentItem: Column {
        width: dialog.availableWidth
        spacing: Spacing.section
        Accessible.role: Accessible.AlertMessage
        Accessible.name: dialog.asked ? dialog.question.title : ""

        Text {
            objectName: "questionTitle"
            width: dialog.availableWidth
            text: dialog.asked ? dialog.question.title : ""
            wrapMode: Text.Wrap
            font.family: Appearance.fontFamily
            font.pixelSize: TextStyle.title3
            font.weight: Font.DemiBold
            color: Appearance.text
        }

        Text {
            objectName: "questionMessage"
            width: dialog.availableWidth
            text: dialog.asked ? dialog.question.message : ""
            visible: text.length > 0
            wrapMode: Text.Wrap
            font.family: Appearance.fontFamily
            font.pixelSize: TextStyle.body
            color: Appearance.secondaryText
        }

        Item {
            width: dialog.availableWidth
            height: 8
        }

        Row {
            anchors.right: parent.right
            spacing: Spacing.section

            SurfaceButton {
                objectName: "cancelButton"
                text: qsTr("Cancel")
                onClicked: dialog.answer(false)
            }

            SurfaceButton {
                objectName: "confirmButton"
                text: dialog.asked ? dialog.question.confirm : ""
                prominent: !(dialog.asked && dialog.question.destructive)
                destructive: dialog.asked && dialog.question.destructive
                focus: true
                onClicked: dialog.answer(true)
            }
        }
    }
}

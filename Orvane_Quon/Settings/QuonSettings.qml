pragma ComponentBehavior: Bound

import QtQuick
import OrvaneDesign
import OrvaneMachineUI
import OrvaneQuon

// The Settings page: the version, the update check's state with Check Now, the global shortcut that
// opens the tray icon's panel, and where the health readings are kept. It keeps nothing of its own: it
// reads the root model and stores the shortcut through it.
Item {
    id: page

    required property QuonProduct product
    property bool pageScrolls: true

    readonly property var shortcutChoices: page.product.panelShortcutChoices
    readonly property int shortcutIndex: {
        for (let i = 0; i < page.shortcutChoices.length; ++i) {
            if (page.shortcutChoices[i].words === page.product.panelShortcut)
                return i
        }
        return -1
    }

    PageColumn {
        anchors.fill: parent
        maxWidth: 720
        spacing: Spacing.page
        pageScrolls: page.pageScrolls

        heading: PageHeading {
            title: qsTr("Settings")
            line: "Orvane Quon " + page.product.version
        }

        SettingsCard {
            width: parent ? parent.width : 0
            title: qsTr("Updates")

            Item {
                width: parent ? parent.width : 0
                implicitHeight: Math.max(updateLine.implicitHeight, checkNow.implicitHeight) + 32

                Text {
                    id: updateLine

                    objectName: "updateLine"
                    anchors.left: parent.left
                    anchors.right: checkNow.visible ? checkNow.left : parent.right
                    anchors.margins: Spacing.card
                    anchors.verticalCenter: parent.verticalCenter
                    text: page.product.updateLine
                    elide: Text.ElideRight
                    font.family: Appearance.fontFamily
                    font.pixelSize: TextStyle.body
                    color: Appearance.secondaryText
                }

                // Not offered where this copy has no updates set up: no check could run.
                SurfaceButton {
                    id: checkNow

                    objectName: "checkNow"
                    visible: page.product.updatesSetUp
                    anchors.right: parent.right
                    anchors.rightMargin: Spacing.card
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("Check Now")
                    onClicked: page.product.startUpdateCheck()
                }
            }
        }

        // The tray icon's panel and the shortcut that opens it; a desktop without a tray has neither, and
        // the card says so in place of a choice that could open nothing.
        SettingsCard {
            width: parent ? parent.width : 0
            title: qsTr("Tray Icon")

            Text {
                objectName: "noPanel"
                x: 16
                width: parent ? parent.width - 32 : 0
                topPadding: Spacing.card
                bottomPadding: Spacing.card
                visible: !page.product.panelAvailable
                text: qsTr("This desktop shows no tray icons, so there is no panel for a shortcut to open: Orvane Quon works from its window.")
                wrapMode: Text.Wrap
                font.family: Appearance.fontFamily
                font.pixelSize: TextStyle.body
                color: Appearance.secondaryText
            }

            Item {
                id: shortcutRow

                objectName: "shortcutRow"
                visible: page.product.panelAvailable

                // The sentence and the picker side by side where both fit, else the picker under it.
                readonly property bool sideBySide: shortcutLabel.implicitWidth + picker.implicitWidth + 48 <= width

                width: parent ? parent.width : 0
                implicitHeight: sideBySide ? Math.max(shortcutLabel.implicitHeight, picker.implicitHeight) + 32
                                           : shortcutLabel.implicitHeight + picker.implicitHeight + 42

                Text {
                    id: shortcutLabel

                    x: 16
                    y: shortcutRow.sideBySide ? (shortcutRow.height - height) / 2 : 16
                    width: shortcutRow.sideBySide ? picker.x - 32 : shortcutRow.width - 32
                    text: qsTr("Open the tray icon's panel with")
                    elide: Text.ElideRight
                    font.family: Appearance.fontFamily
                    font.pixelSize: TextStyle.body
                    color: Appearance.secondaryText
                }

                SegmentedPicker {
                    id: picker

                    x: shortcutRow.sideBySide ? shortcutRow.width - width - 16 : 16
                    y: shortcutRow.sideBySide ? (shortcutRow.height - height) / 2 : shortcutLabel.y + shortcutLabel.height + 10
                    width: Math.min(implicitWidth, shortcutRow.width - 32)
                    label: qsTr("Shortcut")
                    titles: page.shortcutChoices.map(choice => choice.symbols)
                    currentIndex: page.shortcutIndex
                    onCurrentIndexChanged: {
                        if (picker.currentIndex >= 0 && picker.currentIndex !== page.shortcutIndex)
                            page.product.panelShortcut = page.shortcutChoices[picker.currentIndex].words
                        picker.currentIndex = Qt.binding(() => page.shortcutIndex)
                    }
                }
            }

            // Why the chosen shortcut is not held, in the hot key's own sentence.
            Text {
                objectName: "shortcutProblem"
                x: 16
                width: parent ? parent.width - 32 : 0
                bottomPadding: Spacing.group
                visible: page.product.panelAvailable && page.product.shortcutProblem.length > 0
                text: page.product.shortcutProblem
                wrapMode: Text.Wrap
                font.family: Appearance.fontFamily
                font.pixelSize: TextStyle.caption
                color: Appearance.secondaryText
            }
        }

        SettingsCard {
            width: parent ? parent.width : 0
            title: qsTr("Health")

            Item {
                width: parent ? parent.width : 0
                implicitHeight: healthNote.implicitHeight + 32

                Column {
                    id: healthNote

                    x: 16
                    y: 16
                    width: parent.width - 32
                    spacing: Spacing.close

                    // The health record is kept while the application runs, so the readings are not
                    // only the page's.
                    Text {
                        width: parent.width
                        text: qsTr("Health reads this computer while Orvane Quon is open, for its history, and the activity lists only while they are on screen. Its score's history is kept on this computer, in Orvane Quon's own folder.")
                        wrapMode: Text.Wrap
                        font.family: Appearance.fontFamily
                        font.pixelSize: TextStyle.body
                        color: Appearance.secondaryText
                    }

                    TextEdit {
                        objectName: "supportFolder"
                        width: parent.width
                        text: page.product.supportFolder
                        readOnly: true
                        selectByMouse: true
                        wrapMode: TextEdit.WrapAnywhere
                        font.family: "monospace"
                        font.pixelSize: TextStyle.caption
                        color: Appearance.tertiaryText
                    }
                }
            }
        }
    }
}

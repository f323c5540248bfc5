pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import OrvaneDesign
import OrvaneAgentUI
import OrvaneMachineUI

// The page of the private index: which sources it may read and how much it has read of each, how much
// room it takes on this computer, and erasing it whole after a confirmation.
Item {
    id: page

    required property KnowledgePageState state
    property bool pageScrolls: true

    Component.onCompleted: page.state.appear()
    Component.onDestruction: page.state.disappear()

    PageColumn {
        anchors.fill: parent
        maxWidth: 760
        spacing: 22
        pageScrolls: page.pageScrolls

        heading: PageHeading {
            title: qsTr("What Orvane knows")
            line: page.state.headingLine
        }

        SettingsCard {
            width: parent ? parent.width : 0
            title: qsTr("Sources")

            Repeater {
                model: page.state.rows

                Column {
                    id: sourceRow

                    required property var modelData
                    required property int index

                    width: parent ? parent.width : 0

                    SettingsDivider { visible: sourceRow.index > 0 }

                    SettingsRow {
                        objectName: "knowledge.source." + sourceRow.modelData.source
                        width: parent.width
                        symbol: sourceRow.modelData.symbol
                        title: sourceRow.modelData.title
                        sentence: sourceRow.modelData.detail
                        contentOpacity: sourceRow.modelData.dimmed ? 0.6 : 1

                        // One of three: a drawn switch while drawn off screen, the way to the
                        // settings where access was turned off there, else the switch.
                        Row {
                            opacity: sourceRow.modelData.dimmed ? 0.6 : 1

                            CapturedSwitch {
                                visible: sourceRow.modelData.control === "captured"
                                isOn: sourceRow.modelData.isOn
                            }

                            SurfaceButton {
                                visible: sourceRow.modelData.control === "settings"
                                text: qsTr("Open Settings")
                                // The linter of this Qt version does not resolve this attached type.
                                // qmllint disable
                                PageHelp.text: sourceRow.modelData.help
                                ToolTip.visible: hovered && PageHelp.shown.length > 0
                                ToolTip.delay: 800
                                ToolTip.text: PageHelp.shown
                                // qmllint enable
                                onClicked: page.state.openSettingsFor(sourceRow.modelData.source)
                            }

                            SettingsSwitch {
                                visible: sourceRow.modelData.control === "switch"
                                isOn: sourceRow.modelData.isOn
                                enabled: sourceRow.modelData.enabled
                                label: sourceRow.modelData.title
                                onFlipped: wanted => page.state.flip(sourceRow.modelData.source, wanted)
                            }
                        }
                    }
                }
            }
        }

        SettingsCard {
            width: parent ? parent.width : 0
            title: qsTr("On this computer")

            SettingsRow {
                width: parent.width
                symbol: "lock"
                title: qsTr("Kept on this computer")
                sentence: page.state.storageLine
            }

            SettingsDivider {}

            SettingsRow {
                width: parent.width
                symbol: "trash"
                title: qsTr("Erase what Orvane knows")
                sentence: page.state.eraseDetail

                SurfaceButton {
                    objectName: "knowledge.erase"
                    text: qsTr("Erase\u2026")
                    enabled: page.state.canErase
                    // The linter of this Qt version does not resolve this attached type.
                    // qmllint disable
                    PageHelp.text: qsTr("Deletes Orvane's whole index of your work")
                    ToolTip.visible: hovered && PageHelp.shown.length > 0
                    ToolTip.delay: 800
                    ToolTip.text: PageHelp.shown
                    // qmllint enable
                    onClicked: page.state.asksToErase = true
                }
            }
        }
    }

    Dialog {
        id: confirm

        objectName: "knowledge.confirmErase"
        x: Math.round((page.width - width) / 2)
        y: Math.round((page.height - height) / 3)
        width: Math.min(420, page.width - 40)
        modal: true
        visible: page.state.asksToErase
        title: page.state.eraseTitle
        onClosed: page.state.asksToErase = false

        Label {
            text: page.state.eraseMessage
            wrapMode: Label.Wrap
            font.family: Appearance.fontFamily
            font.pixelSize: TextStyle.body
            color: Appearance.text
        }

        footer: Row {
            layoutDirection: Qt.RightToLeft
            spacing: 8
            padding: 14

            SurfaceButton {
                objectName: "knowledge.confirmErase.erase"
                text: qsTr("Erase")
                prominent: true
                destructive: true
                onClicked: {
                    page.state.erase()
                    confirm.close()
                }
            }

            SurfaceButton {
                text: qsTr("Cancel")
                onClicked: confirm.close()
            }
        }
    }
}

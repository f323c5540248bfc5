pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import OrvaneDesign
import OrvaneAgentUI
import OrvaneMachineUI

// The Settings page: one column of sections, each shown only when its builder gave it a value. The
// permission statuses are read when the page appears and again when the application turns active.
Item {
    id: page

    required property SettingsPageState state
    property bool pageScrolls: true

    Component.onCompleted: page.state.appear()

    PageColumn {
        anchors.fill: parent
        maxWidth: 760
        spacing: 22
        pageScrolls: page.pageScrolls

        heading: PageHeading {
            title: qsTr("Settings")
            line: qsTr("What Orvane may do on this computer")
        }

        SettingsCard {
            objectName: "settings.permissions"
            width: parent ? parent.width : 0
            title: qsTr("Permissions")

            Repeater {
                model: page.state.permissionRows

                Column {
                    id: permissionRow

                    required property var modelData
                    required property int index

                    width: parent ? parent.width : 0

                    SettingsDivider { visible: permissionRow.index > 0 }

                    SettingsRow {
                        objectName: "settings.permission." + permissionRow.modelData.permission
                        width: parent.width
                        symbol: permissionRow.modelData.symbol
                        title: permissionRow.modelData.title
                        sentence: permissionRow.modelData.explanation

                        Item {
                            implicitWidth: permissionRow.modelData.read ? status.implicitWidth : 16
                            implicitHeight: 18
                            width: implicitWidth
                            height: implicitHeight

                            BusyMark {
                                anchors.centerIn: parent
                                visible: !permissionRow.modelData.read
                                running: visible
                                width: 16
                                height: 16
                            }

                            Row {
                                id: status

                                objectName: "settings.permission.status"
                                anchors.verticalCenter: parent.verticalCenter
                                visible: permissionRow.modelData.read
                                spacing: 4

                                SymbolImage {
                                    anchors.verticalCenter: parent.verticalCenter
                                    name: permissionRow.modelData.allowed ? "checkmark.circle.fill" : "circle.dashed"
                                    pointSize: TextStyle.callout
                                    color: permissionRow.modelData.allowed ? StorageColors.green : Appearance.secondaryText
                                }

                                Text {
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: permissionRow.modelData.words
                                    font.family: Appearance.fontFamily
                                    font.pixelSize: TextStyle.callout
                                    color: permissionRow.modelData.allowed ? StorageColors.green : Appearance.secondaryText
                                }
                            }
                        }
                    }
                }
            }
        }

        // The sections made elsewhere show only when given; a repeater of one makes them then.
        Repeater {
            model: page.state.connections ? [page.state.connections] : []

            ConnectionsSection {
                required property ConnectionsModel modelData

                width: parent ? parent.width : 0
                model: modelData
            }
        }

        Repeater {
            model: page.state.agent ? [page.state.agent] : []

            AgentSection {
                required property AgentSectionModel modelData

                width: parent ? parent.width : 0
                model: modelData
            }
        }

        SettingsCard {
            objectName: "settings.window"
            width: parent ? parent.width : 0
            visible: page.state.windowRows.length > 0
            title: qsTr("Window and menu bar")

            Repeater {
                model: page.state.windowRows

                Column {
                    id: windowRow

                    required property var modelData
                    required property int index

                    width: parent ? parent.width : 0

                    SettingsDivider { visible: windowRow.index > 0 }

                    SettingsRow {
                        width: parent.width
                        symbol: windowRow.modelData.symbol
                        title: windowRow.modelData.title
                        sentence: windowRow.modelData.sentence

                        SettingsSwitch {
                            objectName: windowRow.modelData.objectName
                            isOn: windowRow.modelData.isOn
                            label: windowRow.modelData.title
                            onFlipped: wanted => {
                                if (windowRow.modelData.objectName === "settings.readings")
                                    page.state.setShowsReadings(wanted)
                                else
                                    page.state.setShowsDownloads(wanted)
                            }
                        }
                    }
                }
            }
        }

        Repeater {
            model: page.state.health ? [page.state.health] : []

            HealthSettingsSection {
                required property SettingsHealth modelData

                width: parent ? parent.width : 0
                health: modelData
            }
        }

        RoutinesSection {
            width: parent ? parent.width : 0
            visible: page.state.hasRoutines
            state: page.state
        }

        Column {
            objectName: "settings.tidyRules"
            width: parent ? parent.width : 0
            visible: page.state.tidyRules !== undefined
            spacing: 10

            SectionHeader {
                width: parent.width
                title: qsTr("Tidy rules")
            }

            TidyRulesView {
                width: parent.width
                control: page.state.tidyRules ?? ({ on: [], age: "twoWeeks", screenshots: "Desktop", screenshotsLock: "" })
            }
        }

        UpdatesSection {
            width: parent ? parent.width : 0
            visible: page.state.showsUpdates
            state: page.state
        }

        AskAnywhereSection {
            width: parent ? parent.width : 0
            state: page.state
        }
    }

    Dialog {
        id: confirm

        objectName: "settings.confirmSelection"
        x: Math.round((page.width - width) / 2)
        y: Math.round((page.height - height) / 3)
        width: Math.min(440, page.width - 40)
        modal: true
        visible: page.state.asksToReadSelection
        title: page.state.confirmTitle
        onRejected: page.state.answerConfirmation(false)

        Label {
            width: Math.min(440, page.width - 40) - confirm.leftPadding - confirm.rightPadding
            text: page.state.confirmation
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
                objectName: "settings.confirmSelection.continue"
                text: qsTr("Continue")
                prominent: true
                onClicked: page.state.answerConfirmation(true)
            }

            SurfaceButton {
                objectName: "settings.confirmSelection.cancel"
                text: qsTr("Cancel")
                onClicked: page.state.answerConfirmation(false)
            }
        }
    }
}

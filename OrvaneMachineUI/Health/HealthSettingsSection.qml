pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import OrvaneDesign
import OrvaneMachineUI

// The Health section of the settings: the readings the tray icon shows and how, runaway alerts with
// their limits, and the health record, erased after a confirmation. Every value comes from `health`
// and every change goes back through it to its owner, which stores it.
SettingsCard {
    id: section

    required property SettingsHealth health

    objectName: "settings.health"
    title: "Health"

    component Checkbox: TickBox {}

    component Words: Text {
        anchors.verticalCenter: parent.verticalCenter
        font.family: Appearance.fontFamily
        font.pixelSize: TextStyle.callout
        color: section.health.alertsOn ? Appearance.text : Appearance.secondaryText
    }

    component Limit: PopUpButton {
        id: limit

        required property string field
        required property int chosen

        anchors.verticalCenter: parent.verticalCenter
        enabled: section.health.alertsOn
        model: section.health.choices(limit.field)
        textRole: "text"
        valueRole: "value"
        currentIndex: section.health.choiceIndex(limit.field, limit.chosen)
        onActivated: section.health.chooseLimit(limit.field, limit.currentValue)
    }

    Column {
        width: parent.width
        bottomPadding: Spacing.group

        SettingsRow {
            objectName: "settings.health.readings"
            width: parent.width
            symbol: "menubar.rectangle"
            title: "Readings in the menu bar"
            sentence: "In the tooltip of Orvane's icon, read every two seconds while one is on. Off by default."

            SegmentedPicker {
                objectName: "settings.health.style"
                label: "Show as"
                width: 220
                titles: ["Value", "Graph", "Both"]
                enabled: section.health.showsAny
                opacity: enabled ? 1 : 0.5
                currentIndex: section.health.styleIndex
                onCurrentIndexChanged: {
                    if (currentIndex !== section.health.styleIndex)
                        section.health.chooseStyleAt(currentIndex)
                }
            }
        }

        Row {
            x: 54
            spacing: Spacing.wide

            Repeater {
                model: [{ reading: "processor", title: "Processor" }, { reading: "memory", title: "Memory" },
                        { reading: "network", title: "Network" }]

                Checkbox {
                    required property var modelData

                    text: modelData.title
                    checked: section.health.shows(modelData.reading)
                    onToggled: section.health.turnReading(modelData.reading, checked)
                }
            }
        }
    }

    SettingsDivider {}

    Column {
        width: parent.width
        bottomPadding: Spacing.group

        SettingsRow {
            objectName: "settings.health.alerts"
            width: parent.width
            symbol: "bell.badge"
            title: "Alert me when an app runs away"
            sentence: section.health.alertsNote

            SettingsSwitch {
                label: "Alert me when an app runs away"
                isOn: section.health.alertsOn
                enabled: !section.health.alertsLocked
                onFlipped: wanted => section.health.switchAlerts(wanted)
            }
        }

        Row {
            objectName: "settings.health.limits"
            x: 54
            spacing: Spacing.close

            Words { text: "When an app uses over" }
            Limit { field: "cores"; chosen: section.health.cores }
            Words { text: "for" }
            Limit { field: "minutes"; chosen: section.health.minutes }
            Words { text: ", or its memory passes" }
            Limit { field: "memoryGB"; chosen: section.health.memoryGB }
        }
    }

    SettingsDivider {}

    SettingsRow {
        objectName: "settings.health.record"
        width: parent.width
        symbol: "chart.xyaxis.line"
        title: "Keep a record of this computer's health"
        sentence: section.health.recordNote

        Row {
            spacing: Spacing.row

            SurfaceButton {
                anchors.verticalCenter: parent.verticalCenter
                text: "Erase…"
                destructive: true
                enabled: section.health.canErase
                onClicked: confirm.open()
            }

            SettingsSwitch {
                anchors.verticalCenter: parent.verticalCenter
                label: "Keep a record of this computer's health"
                isOn: section.health.keepsRecord
                onFlipped: wanted => section.health.switchRecord(wanted)
            }
        }
    }

    Dialog {
        id: confirm

        objectName: "settings.health.confirmErase"
        parent: Overlay.overlay
        x: parent ? Math.round((parent.width - width) / 2) : 0
        y: parent ? Math.round((parent.height - height) / 3) : 0
        width: 420
        modal: true
        title: "Erase Health's record?"

        Label {
            width: parent.width
            text: "Orvane forgets how this computer has done until now. The record starts again while Orvane is open. This cannot be undone."
            wrapMode: Label.Wrap
            font.family: Appearance.fontFamily
            font.pixelSize: TextStyle.body
            color: Appearance.text
        }

        footer: Row {
            layoutDirection: Qt.RightToLeft
            spacing: Spacing.standard
            padding: Spacing.group

            SurfaceButton {
                text: "Erase"
                prominent: true
                destructive: true
                onClicked: {
                    confirm.close()
                    section.health.erase()
                }
            }

            SurfaceButton {
                text: "Cancel"
                onClicked: confirm.close()
            }
        }
    }
}

pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import OrvaneDesign
import OrvaneAgentUI
import OrvaneMachineUI

// The connections to the personal-data apps: one row per connection on offer with the app's icon, what
// the application does with it, its state and the button that asks for access or opens the settings.
// With nothing on offer the section draws nothing and reads nothing.
SettingsCard {
    id: connections

    required property ConnectionsModel model

    visible: connections.model.rows.length > 0
    title: qsTr("Connections")
    detail: qsTr("Orvane reads these only when a request needs them. Nothing about them leaves this computer.")

    Component.onCompleted: {
        if (connections.visible)
            connections.model.sectionAppeared()
    }
    Component.onDestruction: {
        if (connections.visible)
            connections.model.sectionDisappeared()
    }

    Repeater {
        model: connections.model.rows

        Column {
            id: connectionRow

            required property var modelData
            required property int index

            width: parent ? parent.width : 0

            SettingsDivider { visible: connectionRow.index > 0 }

            Item {
                width: parent.width
                implicitHeight: Math.max(texts.implicitHeight, trailing.implicitHeight, 28) + 28

                SystemIconImage {
                    id: appIcon

                    x: 14
                    anchors.verticalCenter: parent.verticalCenter
                    width: 28
                    height: 28
                    sourceSize.width: 56
                    sourceSize.height: 56
                    // Mail is whichever app opens "mailto:" links here; the others by their identifier.
                    // Where the theme has no icon for the app, the symbol of an app.
                    source: mailApp.appIcon.length > 0 ? mailApp.appIcon
                            : "image://systemicon/app/" + connectionRow.modelData.appIdentifier
                    symbol: "app"
                    symbolShare: 0.6
                    Accessible.ignored: true

                    ServiceAppIcon {
                        id: mailApp

                        service: connectionRow.modelData.connection
                        place: appIcon
                    }
                }

                Column {
                    id: texts

                    anchors.left: appIcon.right
                    anchors.leftMargin: 12
                    anchors.right: trailing.left
                    anchors.rightMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 2

                    Text {
                        text: connectionRow.modelData.name
                        font.family: Appearance.fontFamily
                        font.pixelSize: TextStyle.headline
                        font.weight: Font.DemiBold
                        color: Appearance.text
                    }

                    Text {
                        width: parent.width
                        text: connectionRow.modelData.detail
                        wrapMode: Text.Wrap
                        font.family: Appearance.fontFamily
                        font.pixelSize: TextStyle.subheadline + 1
                        color: Appearance.secondaryText
                    }
                }

                Row {
                    id: trailing

                    anchors.right: parent.right
                    anchors.rightMargin: 14
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 10

                    BusyMark {
                        anchors.verticalCenter: parent.verticalCenter
                        visible: !connectionRow.modelData.isRead
                        running: visible
                        implicitWidth: 16
                        implicitHeight: 16
                    }

                    Row {
                        anchors.verticalCenter: parent.verticalCenter
                        visible: connectionRow.modelData.isRead
                        spacing: 4

                        SymbolImage {
                            anchors.verticalCenter: parent.verticalCenter
                            name: connectionRow.modelData.symbol ?? ""
                            pointSize: TextStyle.callout
                            color: connectionRow.modelData.isGreen ? StorageColors.green : Appearance.secondaryText
                        }

                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: connectionRow.modelData.words ?? ""
                            font.family: Appearance.fontFamily
                            font.pixelSize: TextStyle.callout
                            color: connectionRow.modelData.isGreen ? StorageColors.green : Appearance.secondaryText
                        }
                    }

                    SurfaceButton {
                        anchors.verticalCenter: parent.verticalCenter
                        visible: (connectionRow.modelData.action ?? "").length > 0
                        text: connectionRow.modelData.action ?? ""
                        enabled: !connections.model.isAsking
                        // The linter of this Qt version does not resolve this attached type.
                        // qmllint disable
                        PageHelp.text: connectionRow.modelData.help ?? ""
                        ToolTip.visible: hovered && PageHelp.shown.length > 0
                        ToolTip.delay: 800
                        ToolTip.text: PageHelp.shown
                        // qmllint enable
                        onClicked: {
                            if (connectionRow.modelData.connects === true)
                                connections.model.startConnect(connectionRow.modelData.connection)
                            else
                                connections.model.openSettingsFor(connectionRow.modelData.connection)
                        }
                    }
                }
            }
        }
    }
}

pragma ComponentBehavior: Bound

import QtQuick
import OrvaneDesign

// The two appearances as small windows, Light then Dark, the chosen one ringed in the accent colour.
Row {
    id: appearance

    property bool isDark: false

    spacing: Spacing.group
    Accessible.ignored: true

    Repeater {
        model: [false, true]

        Column {
            id: option

            required property bool modelData
            readonly property bool chosen: option.modelData === appearance.isDark

            spacing: Spacing.close

            Rectangle {
                width: 76 + 6 + 5
                height: 50 + 6 + 5
                radius: 8
                color: "transparent"
                border.width: 2.5
                border.color: option.chosen ? Appearance.accent : "transparent"

                Rectangle {
                    anchors.centerIn: parent
                    width: 76
                    height: 50
                    radius: 6
                    color: Qt.rgba(option.modelData ? 0.16 : 0.97, option.modelData ? 0.16 : 0.97,
                                   option.modelData ? 0.16 : 0.97, 1)
                    border.width: 0.5
                    border.color: Appearance.separator

                    Column {
                        x: 7
                        y: 7
                        spacing: 5

                        Row {
                            spacing: 3
                            Repeater {
                                model: ["#ff5f57", "#febc2e", "#28c840"]
                                Rectangle {
                                    required property string modelData
                                    width: 5
                                    height: 5
                                    radius: 2.5
                                    color: modelData
                                    opacity: 0.85
                                }
                            }
                        }
                        Rectangle {
                            width: 46
                            height: 5
                            radius: 2
                            color: Qt.rgba(option.modelData ? 0.3 : 0.86, option.modelData ? 0.3 : 0.86,
                                           option.modelData ? 0.3 : 0.86, 1)
                        }
                        Rectangle {
                            width: 34
                            height: 5
                            radius: 2
                            color: Qt.rgba(option.modelData ? 0.26 : 0.9, option.modelData ? 0.26 : 0.9,
                                           option.modelData ? 0.26 : 0.9, 1)
                        }
                    }
                }
            }

            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: option.modelData ? "Dark" : "Light"
                font.family: Appearance.fontFamily
                font.pixelSize: TextStyle.caption
                font.weight: option.chosen ? Font.DemiBold : Font.Normal
                color: option.chosen ? Appearance.text : Appearance.secondaryText
            }
        }
    }
}

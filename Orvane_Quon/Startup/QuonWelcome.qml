pragma ComponentBehavior: Bound

import QtQuick
import OrvaneDesign

// The first-run welcome: the orb, a greeting, three points about what the application does, a note on
// which files it sees, and Continue (also the Return key).
FocusScope {
    id: welcome

    // The folders Home shows first, by the names the desktop gives them; the plain names when not given.
    property string everydayFolders
    // Whether this copy checks for updates on its own: without a feed nothing goes online by itself.
    property bool checksForUpdates

    signal continued()

    focus: true
    Keys.onReturnPressed: welcome.continued()
    Keys.onEnterPressed: welcome.continued()
    Accessible.role: Accessible.Pane
    Accessible.name: heading.text

    readonly property var points: [
        { symbol: "house", title: qsTr("Home"),
          text: qsTr("Finds, sorts and cleans up the files in your home folder. Nothing is deleted without your yes, and Undo puts it back.") },
        { symbol: "gauge.with.dots.needle.67percent", title: qsTr("Health"),
          text: qsTr("Reads this computer's processor, memory, storage, battery and security, and says what to do about anything that needs it.") },
        { symbol: "lock.shield", title: qsTr("Private"),
          text: welcome.checksForUpdates
                ? qsTr("Everything is read on this computer and stays here. Only the update check goes online, and the Privacy page lists every request that leaves this computer.")
                : qsTr("Everything is read on this computer and stays here. Nothing goes online on its own, and the Privacy page lists every request that leaves this computer.") }
    ]

    Flickable {
        anchors.fill: parent
        anchors.margins: Spacing.margin
        contentWidth: width
        contentHeight: Math.max(height, column.implicitHeight)
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: column

            width: Math.min(560, parent.width)
            anchors.centerIn: parent
            spacing: Spacing.page

            OrbView {
                size: 72
                activity: "idle"
            }

            Column {
                width: parent.width
                spacing: Spacing.close

                Text {
                    id: heading

                    width: parent.width
                    wrapMode: Text.Wrap
                    text: qsTr("Welcome to Orvane Quon")
                    font.family: Appearance.fontFamily
                    font.pixelSize: TextStyle.largeTitle
                    font.weight: Font.DemiBold
                    color: Appearance.text
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }

                Text {
                    width: parent.width
                    wrapMode: Text.Wrap
                    text: qsTr("Your files and your computer's health, in one calm place.")
                    font.family: Appearance.fontFamily
                    font.pixelSize: TextStyle.title3
                    color: Appearance.secondaryText
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }

            Item {
                width: parent.width
                height: pointsColumn.implicitHeight + 2 * Spacing.wide

                DrawnSurface {
                    anchors.fill: parent
                    radius: CornerRadius.card
                }

                Column {
                    id: pointsColumn

                    x: Spacing.wide
                    y: Spacing.wide
                    width: parent.width - 2 * Spacing.wide
                    spacing: Spacing.group

                    Repeater {
                        model: welcome.points

                        Row {
                            id: point

                            required property var modelData

                            width: pointsColumn.width
                            spacing: Spacing.group
                            Accessible.role: Accessible.StaticText
                            Accessible.name: modelData.title + ". " + modelData.text

                            Item {
                                width: 30
                                height: 22

                                SymbolImage {
                                    anchors.centerIn: parent
                                    name: point.modelData.symbol
                                    pointSize: 20
                                }
                            }

                            Column {
                                width: point.width - 30 - point.spacing
                                spacing: Spacing.line

                                Text {
                                    width: parent.width
                                    text: point.modelData.title
                                    font.family: Appearance.fontFamily
                                    font.pixelSize: TextStyle.headline
                                    font.weight: Font.DemiBold
                                    color: Appearance.text
                                }

                                Text {
                                    width: parent.width
                                    wrapMode: Text.Wrap
                                    text: point.modelData.text
                                    font.family: Appearance.fontFamily
                                    font.pixelSize: TextStyle.body
                                    lineHeight: 1.15
                                    color: Appearance.secondaryText
                                }
                            }
                        }
                    }
                }
            }

            Text {
                width: parent.width
                wrapMode: Text.Wrap
                text: qsTr("Orvane Quon sees the files your account may read. Your %1 show in Home.").arg(welcome.everydayFolders || "Desktop, Documents and Downloads")
                font.family: Appearance.fontFamily
                font.pixelSize: TextStyle.callout
                lineHeight: 1.15
                color: Appearance.secondaryText
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }

            SurfaceButton {
                objectName: "continue-button"
                text: qsTr("Continue")
                prominent: true
                large: true
                onClicked: welcome.continued()
            }
        }
    }
}

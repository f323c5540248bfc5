pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import OrvaneDesign
import OrvaneHomeUI

// Where the downloads came from: one card per source, which opens that source's files. The page starts
// the model's load when it has nothing yet.
Item {
    id: sourcesPage

    required property SourcesModel model
    // The window's shell, which goes to the source a card opens.
    property HomeShell shell: null
    // Read once: each read of the model's groups builds the list again.
    readonly property var groups: model.groups

    signal goSource(string key, string name)

    onGoSource: (key, name) => {
        if (sourcesPage.shell)
            sourcesPage.shell.goSource(key, name);
    }

    Component.onCompleted: {
        if (!sourcesPage.model.hasGroups)
            sourcesPage.model.startLoad();
    }

    Flickable {
        id: scroll

        anchors.fill: parent
        contentHeight: column.height + 30
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: column

            x: 28
            y: 6
            width: scroll.width - 56
            spacing: Spacing.wide

            PageHeader {
                width: parent.width
                title: "Downloaded from"
                line: sourcesPage.model.headerLine
                rule: "Where each file came from, as your computer recorded it when the file was downloaded."
                titleOnItsOwnLine: false
            }

            Grid {
                id: grid

                visible: sourcesPage.groups.length > 0
                width: parent.width
                // Cards at least 230 points wide, as many as fit.
                columns: Math.max(1, Math.floor((width + 12) / (230 + 12)))
                columnSpacing: Spacing.row
                rowSpacing: Spacing.row
                readonly property real cardWidth: (width - (columns - 1) * 12) / columns

                Repeater {
                    model: sourcesPage.groups

                    SourceCard {
                        required property var modelData

                        width: grid.cardWidth
                        name: modelData.name
                        count: modelData.count
                        bytes: modelData.bytes
                        samples: modelData.samples
                        symbol: FileBlocks.sourceSymbol(modelData.key)
                        onClicked: sourcesPage.goSource(modelData.key, modelData.name)
                    }
                }
            }

            Item {
                visible: sourcesPage.model.hasGroups && sourcesPage.groups.length === 0
                width: parent.width
                height: visible ? empty.implicitHeight + 48 : 0

                EmptyState {
                    id: empty

                    y: 48
                    width: parent.width
                    title: "Nothing downloaded yet"
                    symbol: "arrow.down.circle"
                    message: "Files you download from the web, email or chats show up here, by where they came from."
                }
            }

            Row {
                visible: !sourcesPage.model.hasGroups
                spacing: Spacing.standard

                BusyMark {
                    width: 16
                    height: 16
                    running: parent.visible
                }

                Text {
                    text: "Looking at where your downloads came from"
                    font.family: Appearance.fontFamily
                    font.pixelSize: TextStyle.body
                    color: Appearance.secondaryText
                }
            }
        }
    }
}

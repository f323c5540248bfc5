pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import OrvaneDesign
import OrvaneHomeUI

// The top of the home window's main column: Back and Forward, the search field (read live into chips
// under it, submitted with Return), Refresh and the inspector button.
Item {
    id: toolbar

    required property HomeShell shell
    property bool isReading: false

    signal refreshRequested

    implicitHeight: row.implicitHeight + 14 + 12

    component ToolButton: AbstractButton {
        id: toolButton

        property string symbol: ""
        property string help: ""
        property bool filled: false

        implicitWidth: 32
        implicitHeight: 28
        // Tab reaches it; a click leaves the keys where they were (in the files, the search field).
        focusPolicy: Qt.TabFocus
        opacity: enabled ? 1 : 0.4
        Accessible.name: text
        ToolTip.visible: hovered && help.length > 0
        ToolTip.delay: 800
        ToolTip.text: help
        background: Rectangle {
            radius: 7
            color: toolButton.filled || toolButton.hovered ? Appearance.quaternaryFill : "transparent"
            border.width: 1
            border.color: Appearance.separator

            FocusRing {
                control: toolButton
                controlRadius: 7
            }
        }
        contentItem: Item {
            SymbolImage {
                anchors.centerIn: parent
                width: 16
                height: 16
                name: toolButton.symbol
                color: Appearance.text
            }
        }
    }

    Row {
        id: row

        x: 28
        y: 14
        width: parent.width - 56
        spacing: Spacing.row

        Row {
            anchors.verticalCenter: parent.verticalCenter
            spacing: Spacing.line

            ToolButton {
                objectName: "back"
                text: "Back"
                symbol: "chevron.left"
                help: "Back (Alt+Left)"
                enabled: toolbar.shell.navigation.canGoBack
                onClicked: toolbar.shell.navigation.back()
            }

            ToolButton {
                objectName: "forward"
                text: "Forward"
                symbol: "chevron.right"
                help: "Forward (Alt+Right)"
                enabled: toolbar.shell.navigation.canGoForward
                onClicked: toolbar.shell.navigation.forward()
            }
        }

        SearchBar {
            id: search

            objectName: "searchField"
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(520, row.width - x - refresh.width - inspectorButton.width - 3 * 12 - 12)
            placeholder: "Search anything on this computer"
            isSearching: toolbar.shell.isSearching
            onSubmitted: toolbar.shell.submitSearch()
            Component.onCompleted: search.text = toolbar.shell.query
            onTextChanged: {
                if (toolbar.shell.query !== search.text)
                    toolbar.shell.query = search.text;
            }
            onFieldFocusChanged: toolbar.shell.searchFocused = search.fieldFocus

            Connections {
                target: toolbar.shell
                function onQueryChanged() {
                    if (search.text !== toolbar.shell.query)
                        search.text = toolbar.shell.query;
                }
                function onSearchFocusedChanged() {
                    if (search.fieldFocus !== toolbar.shell.searchFocused)
                        search.fieldFocus = toolbar.shell.searchFocused;
                }
                function onSearchFocusRequested() {
                    search.takeFocus();
                }
            }
        }

        Item {
            width: Math.max(12, row.width - search.x - search.width - refresh.width - inspectorButton.width - 3 * 12)
            height: 1
        }

        ToolButton {
            id: refresh

            objectName: "refresh"
            anchors.verticalCenter: parent.verticalCenter
            text: "Refresh"
            symbol: "arrow.clockwise"
            help: "Read your files again"
            enabled: !toolbar.isReading
            onClicked: toolbar.refreshRequested()
        }

        ToolButton {
            id: inspectorButton

            objectName: "inspectorButton"
            anchors.verticalCenter: parent.verticalCenter
            text: "Inspector"
            symbol: toolbar.shell.commands.showsInspector ? "info.circle.fill" : "info.circle"
            filled: toolbar.shell.commands.showsInspector
            help: toolbar.shell.commands.showsInspector ? "Hide Inspector (Ctrl+I)" : "Show Inspector (Ctrl+I)"
            Accessible.description: toolbar.shell.commands.showsInspector ? "Shown" : "Hidden"
            onClicked: toolbar.shell.commands.toggleInspector()
        }
    }
}

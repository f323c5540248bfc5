pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import OrvaneDesign
import OrvaneHomeUI

// The three controls of a file page: the sort menu, the thumbnail size slider (for the grid) and the
// grid or list switch. They change the page model's settings, which keeps and snaps them.
Row {
    id: controls

    required property FilePage page

    spacing: Spacing.group

    // The keys the layout switch's tooltip names.
    Shortcut {
        sequence: "Ctrl+1"
        enabled: controls.visible
        onActivated: controls.page.layout = "grid"
    }

    Shortcut {
        sequence: "Ctrl+2"
        enabled: controls.visible
        onActivated: controls.page.layout = "list"
    }

    SurfaceButton {
        id: sortButton

        objectName: "sortMenu"
        anchors.verticalCenter: parent.verticalCenter
        text: controls.page.orderKeyTitle
        Accessible.name: "Sort by"
        Accessible.description: controls.page.orderLabel
        ToolTip.visible: hovered
        ToolTip.delay: 800
        ToolTip.text: "Sorted by " + controls.page.orderLabel
        onClicked: sortMenu.popup(sortButton, 0, sortButton.height + 4)
        contentItem: Row {
            spacing: Spacing.close

            SymbolImage {
                anchors.verticalCenter: parent.verticalCenter
                width: 14
                height: 14
                name: "arrow.up.arrow.down"
                color: Appearance.text
            }

            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: controls.page.orderKeyTitle
                font.family: Appearance.fontFamily
                font.pixelSize: 13
                font.weight: Font.Medium
                color: Appearance.text
            }
        }

        Menu {
            id: sortMenu

            palette.window: Appearance.window
            palette.windowText: Appearance.text
            palette.text: Appearance.text
            palette.highlight: Appearance.accent
            palette.highlightedText: Appearance.accentText

            MenuItem {
                enabled: false
                text: "Sort By"
            }

            Repeater {
                model: controls.page.orderChoices

                MenuItem {
                    required property var modelData

                    text: modelData.title
                    checkable: true
                    checked: controls.page.orderKey === modelData.key
                    onTriggered: controls.page.chooseOrderKey(modelData.key)
                }
            }

            MenuSeparator {
                visible: controls.page.directionChoices.length > 0
            }

            MenuItem {
                enabled: false
                visible: controls.page.directionChoices.length > 0
                height: visible ? implicitHeight : 0
                text: "Order"
            }

            Repeater {
                model: controls.page.directionChoices

                MenuItem {
                    required property var modelData

                    text: modelData.title
                    checkable: true
                    checked: controls.page.orderAscending === modelData.ascending
                    onTriggered: controls.page.chooseOrderDirection(modelData.ascending)
                }
            }
        }
    }

    Row {
        objectName: "sizeSlider"
        anchors.verticalCenter: parent.verticalCenter
        spacing: Spacing.close
        enabled: controls.page.layout === "grid"
        opacity: enabled ? 1 : 0.45
        ToolTip.visible: sizeHover.hovered
        ToolTip.delay: 800
        ToolTip.text: controls.page.layout === "grid" ? "Thumbnail size" : "Thumbnail size, for the grid"

        HoverHandler {
            id: sizeHover
        }

        SymbolImage {
            anchors.verticalCenter: parent.verticalCenter
            width: 11
            height: 11
            name: "photo"
            color: Appearance.secondaryText
            Accessible.ignored: true
        }

        Slider {
            id: sizeSlider

            anchors.verticalCenter: parent.verticalCenter
            width: 96
            from: 64
            to: 224
            value: controls.page.tileSize
            Accessible.name: "Thumbnail size"
            onMoved: controls.page.tileSize = value

            FocusRing {
                control: sizeSlider
                controlRadius: height / 2
            }
        }

        SymbolImage {
            anchors.verticalCenter: parent.verticalCenter
            width: 17
            height: 17
            name: "photo"
            color: Appearance.secondaryText
            Accessible.ignored: true
        }
    }

    Row {
        objectName: "layoutPicker"
        anchors.verticalCenter: parent.verticalCenter
        Accessible.role: Accessible.PageTabList
        Accessible.name: "View as"
        ToolTip.visible: layoutHover.hovered
        ToolTip.delay: 800
        ToolTip.text: "Show as a grid (Ctrl+1) or a list (Ctrl+2)"

        HoverHandler {
            id: layoutHover
        }

        Repeater {
            model: [{ "layout": "grid", "symbol": "square.grid.2x2", "title": "Grid" },
                    { "layout": "list", "symbol": "list.bullet", "title": "List" }]

            AbstractButton {
                id: segment

                required property var modelData
                required property int index

                objectName: modelData.layout + "Layout"
                width: 34
                height: 26
                // Tab reaches it; a click leaves the keys with the files.
                focusPolicy: Qt.TabFocus
                Accessible.name: modelData.title
                checked: controls.page.layout === modelData.layout
                onClicked: controls.page.layout = modelData.layout
                background: Rectangle {
                    radius: 7
                    color: segment.checked ? Appearance.quaternaryFill : "transparent"
                    border.width: 1
                    border.color: Appearance.separator

                    FocusRing {
                        control: segment
                        controlRadius: 7
                    }
                }
                contentItem: Item {
                    SymbolImage {
                        anchors.centerIn: parent
                        width: 15
                        height: 15
                        name: segment.modelData.symbol
                        color: segment.checked ? Appearance.text : Appearance.secondaryText
                    }
                }
            }
        }
    }
}

pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import OrvaneDesign
import OrvaneHomeUI

// Keeps a search in the sidebar: "Save to Sidebar" until it is kept, then "Saved to Sidebar", disabled.
// The button keeps the width of its wider label, so the header does not move when it changes.
SurfaceButton {
    id: saveButton

    required property HomeShell shell
    required property string words
    // Asked again after every save.
    readonly property bool saved: saveButton.shell.savedSearchesRevision >= 0 && saveButton.shell.isSearchSaved(saveButton.words)

    objectName: "saveSearchButton"
    text: saved ? "Saved to Sidebar" : "Save to Sidebar"
    symbol: saved ? "checkmark" : "plus"
    enabled: !saved
    implicitWidth: Math.max(64, Math.ceil(Math.max(savedLabel.advanceWidth, saveLabel.advanceWidth)) + glyphWidth + leftPadding + rightPadding)
    onClicked: saveButton.shell.saveSearch(saveButton.words)

    // Disabled buttons take no hover; the help shows over the whole button either way.
    HoverHandler {
        id: helpHover
    }

    ToolTip.visible: helpHover.hovered
    ToolTip.delay: 600
    ToolTip.text: saved ? "This search is in the sidebar, under Library" : "Keep this search in the sidebar, under Library (Ctrl+S)"

    TextMetrics {
        id: savedLabel

        font.family: Appearance.fontFamily
        font.pixelSize: saveButton.labelSize
        font.weight: Font.Medium
        text: "Saved to Sidebar"
    }

    TextMetrics {
        id: saveLabel

        font.family: Appearance.fontFamily
        font.pixelSize: saveButton.labelSize
        font.weight: Font.Medium
        text: "Save to Sidebar"
    }
}

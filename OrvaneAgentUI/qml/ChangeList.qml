pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import OrvaneDesign

// What a run changed, under a header that folds the list away, on the inset surface. Given `gallery`
// (the run's changes held for QML, `RunCard.heldChanges`) it shows the changes gallery with `restorable`
// and `putBack` (change ids) cut to `limit`; otherwise one row per map of `changes` (summary, name,
// putBack).
Item {
    id: changeList

    property var changes: []
    property var gallery
    property var restorable: []
    property var putBack: []
    property int limit: 12
    property int total: changes.length
    property bool collapsible: true
    property bool expanded: true

    implicitHeight: stack.implicitHeight + 28
    implicitWidth: 320

    InsetSurface {
        anchors.fill: parent
        radius: 12
    }

    ColumnLayout {
        id: stack

        anchors.fill: parent
        anchors.margins: 14
        spacing: 10

        RowLayout {
            Layout.fillWidth: true
            spacing: 6

            Text {
                text: "What changed"
                color: Appearance.secondaryText
                font.pixelSize: TextStyle.callout
                font.weight: Font.DemiBold
            }
            Text {
                text: Number(changeList.total).toLocaleString(Qt.locale(), "f", 0)
                color: Appearance.tertiaryText
                font.pixelSize: TextStyle.callout
            }
            Item {
                Layout.fillWidth: true
                Layout.minimumWidth: 8
            }
            SymbolImage {
                visible: changeList.collapsible
                Layout.preferredWidth: 10
                Layout.preferredHeight: 10
                name: "chevron.right"
                color: Appearance.secondaryText
                rotation: changeList.expanded ? 90 : 0
            }
            TapHandler {
                enabled: changeList.collapsible
                onTapped: changeList.expanded = !changeList.expanded
            }
            Accessible.role: changeList.collapsible ? Accessible.Button : Accessible.StaticText
            Accessible.name: changeList.collapsible
                ? (changeList.expanded ? "Hide what changed" : "Show what changed") : "What changed"
        }

        ChangesGallery {
            objectName: "changesGallery"
            Layout.fillWidth: true
            visible: changeList.gallery !== undefined && (!changeList.collapsible || changeList.expanded)
            changes: changeList.gallery
            restorable: changeList.restorable
            putBack: changeList.putBack
            limit: changeList.limit
        }

        ColumnLayout {
            objectName: "changeRows"
            Layout.fillWidth: true
            visible: changeList.gallery === undefined && (!changeList.collapsible || changeList.expanded)
            spacing: 6

            Repeater {
                model: changeList.changes

                delegate: RowLayout {
                    id: changeRow

                    required property var modelData

                    Layout.fillWidth: true
                    spacing: 8

                    SymbolImage {
                        Layout.preferredWidth: 13
                        Layout.preferredHeight: 13
                        name: changeRow.modelData.putBack ? "arrow.uturn.backward" : "checkmark"
                        color: changeRow.modelData.putBack ? Appearance.secondaryText : Appearance.green
                    }
                    Text {
                        Layout.fillWidth: true
                        text: changeRow.modelData.summary || changeRow.modelData.name
                        elide: Text.ElideMiddle
                        color: changeRow.modelData.putBack ? Appearance.secondaryText : Appearance.text
                        font.pixelSize: TextStyle.callout
                        font.strikeout: changeRow.modelData.putBack
                    }
                }
            }
        }
    }
}

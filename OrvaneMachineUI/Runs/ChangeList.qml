pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import OrvaneDesign

// What a run changed, under a header that folds the list away, on the inset surface: the changes gallery
// of `gallery` (the run's changes held for QML, `RunCard.heldChanges`) with `restorable` and `putBack`
// (change ids), cut to `limit` until its "Show all"; `total` is the number of all the changes.
Item {
    id: changeList

    property var gallery
    property var restorable: []
    property var putBack: []
    property int limit: 12
    property int total: 0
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
        anchors.margins: Spacing.group
        spacing: Spacing.section

        RowLayout {
            Layout.fillWidth: true
            spacing: Spacing.close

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
            visible: !changeList.collapsible || changeList.expanded
            changes: changeList.gallery
            restorable: changeList.restorable
            putBack: changeList.putBack
            limit: changeList.limit
        }
    }
}

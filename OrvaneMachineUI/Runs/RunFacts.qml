pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import OrvaneDesign

// How a run reached its answer: how the request was understood, the decisions, the checks, what the
// rules refused, what changed on the way and what left the computer; then one line of totals.
ColumnLayout {
    id: facts

    // A model of sections with the roles heading and rows.
    property QtObject sections: null
    property string footer: ""

    spacing: Spacing.row

    Repeater {
        model: facts.sections

        delegate: ColumnLayout {
            id: section

            required property string heading
            required property var rows

            Layout.fillWidth: true
            spacing: Spacing.tight

            Text {
                text: section.heading
                color: Appearance.secondaryText
                font.pixelSize: TextStyle.callout
                font.weight: Font.DemiBold
            }
            Repeater {
                model: section.rows

                delegate: RowLayout {
                    id: factRow

                    required property var modelData

                    Layout.fillWidth: true
                    spacing: Spacing.close

                    SymbolImage {
                        visible: (factRow.modelData.symbol ?? "").length > 0
                        Layout.preferredWidth: 12
                        Layout.preferredHeight: 12
                        name: factRow.modelData.symbol ?? ""
                        color: factRow.modelData.symbol === "checkmark.circle" ? Appearance.green : Appearance.red
                    }
                    Text {
                        visible: text.length > 0
                        text: factRow.modelData.label ?? ""
                        color: Appearance.secondaryText
                        font.pixelSize: TextStyle.callout
                    }
                    Text {
                        Layout.fillWidth: !(factRow.modelData.detail ?? "")
                        text: factRow.modelData.value ?? ""
                        color: Appearance.text
                        elide: Text.ElideRight
                        font.pixelSize: TextStyle.callout

                        // A value with a label beside it can be copied on its own.
                        CopyMenu {
                            hasText: (factRow.modelData.label ?? "").length > 0
                            text: factRow.modelData.value ?? ""
                        }
                    }
                    Item {
                        visible: (factRow.modelData.detail ?? "").length > 0
                        Layout.fillWidth: true
                        Layout.minimumWidth: 8
                    }
                    Text {
                        visible: text.length > 0
                        text: factRow.modelData.detail ?? ""
                        color: Appearance.tertiaryText
                        font.pixelSize: TextStyle.callout
                    }
                }
            }
        }
    }

    Text {
        objectName: "factFooter"
        Layout.fillWidth: true
        visible: text.length > 0
        text: facts.footer
        wrapMode: Text.Wrap
        color: Appearance.tertiaryText
        font.pixelSize: TextStyle.callout
    }
}

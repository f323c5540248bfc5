pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import OrvaneDesign

// The search field: a capsule with a magnifying glass, the text, and a clear button, or a spinner
// while a search runs, ringed while it has the keys. Return submits whatever the text holds.
Item {
    id: searchBar

    property alias text: field.text
    property string placeholder: ""
    property bool isSearching: false
    property alias fieldFocus: field.focus

    signal submitted()

    function takeFocus(): void {
        field.forceActiveFocus();
    }

    implicitHeight: 38
    implicitWidth: 320

    DrawnSurface {
        anchors.fill: parent
        radius: height / 2
    }

    // Around the whole capsule while the field has the keys: a text field's caret alone is hard to
    // find after Tab.
    FocusRing {
        control: field
        controlRadius: searchBar.height / 2
    }

    Row {
        anchors.fill: parent
        anchors.leftMargin: Spacing.group
        anchors.rightMargin: Spacing.group
        spacing: Spacing.standard

        SymbolImage {
            name: "magnifyingglass"
            pointSize: TextStyle.title3
            color: Appearance.secondaryText
            width: 18
            height: 18
            anchors.verticalCenter: parent.verticalCenter
            Accessible.ignored: true
        }

        TextField {
            id: field
            width: parent.width - 18 - 8 - trailing.width - (trailing.width > 0 ? 8 : 0)
            anchors.verticalCenter: parent.verticalCenter
            placeholderText: searchBar.placeholder
            placeholderTextColor: Appearance.tertiaryText
            color: Appearance.text
            font.family: Appearance.fontFamily
            font.pixelSize: TextStyle.title3
            background: null
            leftPadding: 0
            rightPadding: 0
            Accessible.name: searchBar.placeholder
            onAccepted: searchBar.submitted()
        }

        Item {
            id: trailing
            width: searchBar.isSearching || field.text.length > 0 ? 16 : 0
            height: 16
            anchors.verticalCenter: parent.verticalCenter

            BusyMark {
                anchors.centerIn: parent
                width: 16
                height: 16
                running: searchBar.isSearching
                visible: searchBar.isSearching
            }

            SymbolImage {
                anchors.fill: parent
                visible: !searchBar.isSearching && field.text.length > 0
                name: "xmark.circle.fill"
                pointSize: TextStyle.title3
                color: Appearance.tertiaryText
                Accessible.role: Accessible.Button
                Accessible.name: "Clear"

                TapHandler {
                    onTapped: field.clear()
                }
            }
        }
    }
}

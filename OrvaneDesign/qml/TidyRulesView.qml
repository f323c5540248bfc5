pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import OrvaneDesign

// The panel of the two automatic tidy rules: each with its symbol, title, the sentence that says what
// it does and a switch; the installers rule also has a menu of ages. It draws a control and only calls
// the control's actions: what it shows follows the next control its owner gives it.
Item {
    id: panel

    // { on: ["screenshotsByMonth", …], age: "twoWeeks", screenshots: "Desktop", screenshotsLock: "" or a
    //   sentence, set: function(rule, on), setAge: function(age) }
    property var control: ({ on: [], age: "twoWeeks", screenshots: "Desktop", screenshotsLock: "" })
    readonly property bool locked: !!control.screenshotsLock

    implicitWidth: 560
    implicitHeight: rules.implicitHeight

    DrawnSurface {
        anchors.fill: parent
        radius: 20
    }

    Column {
        id: rules

        width: parent.width

        Rule {
            rule: "screenshotsByMonth"
            symbol: "rectangle.stack"
            title: "Sort screenshots into monthly folders"
            detail: panel.locked ? panel.control.screenshotsLock
                                 : FileBlocks.screenshotsSentence(panel.control.screenshots)
            on: !panel.locked && panel.control.on.indexOf("screenshotsByMonth") >= 0
            switchable: !panel.locked
        }

        Rectangle {
            x: 52
            width: parent.width - 52
            height: 1
            color: Appearance.separator
        }

        Rule {
            rule: "oldInstallers"
            symbol: "shippingbox"
            title: "Clear out old installers"
            detail: FileBlocks.installersSentence(panel.control.age)
            on: panel.control.on.indexOf("oldInstallers") >= 0
            switchable: true
            hasAges: true
        }
    }

    component Rule: Item {
        id: ruleRow

        property string rule
        property string symbol
        property string title
        property string detail
        property bool on
        property bool switchable
        property bool hasAges: false

        width: rules.width
        implicitHeight: Math.max(texts.implicitHeight, 32) + 28
        Accessible.role: Accessible.Grouping
        Accessible.name: title

        SymbolImage {
            id: icon

            x: 14
            anchors.verticalCenter: parent.verticalCenter
            width: 20
            height: 20
            name: ruleRow.symbol
            color: Appearance.secondaryText
        }

        Column {
            id: texts

            x: 14 + 28 + 12
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - x - 14 - toggle.width - 12 - (ages.visible ? ages.width + 12 : 0)
            spacing: 2

            Text {
                width: parent.width
                text: ruleRow.title
                font.family: Appearance.fontFamily
                font.pixelSize: TextStyle.headline
                font.weight: Font.DemiBold
                color: Appearance.text
                wrapMode: Text.WordWrap
            }

            Text {
                width: parent.width
                text: ruleRow.detail
                font.family: Appearance.fontFamily
                font.pixelSize: TextStyle.subheadline
                color: Appearance.secondaryText
                wrapMode: Text.WordWrap
            }
        }

        PopUpButton {
            id: ages

            anchors.right: toggle.left
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            visible: ruleRow.hasAges
            implicitContentWidthPolicy: ComboBox.ContentItemImplicitWidth
            model: Array.from(FileBlocks.installerAges(), age => ({ age: age, words: FileBlocks.ageWords(age) }))
            textRole: "words"
            valueRole: "age"
            // Read again once the list is made, which comes after the first evaluation.
            currentIndex: ages.count > 0 ? indexOfValue(panel.control.age) : -1
            Accessible.name: qsTr("Older than")
            ToolTip.visible: hovered
            ToolTip.delay: 800
            ToolTip.text: qsTr("How old an installer is before it is gathered")
            onActivated: index => {
                if (typeof panel.control.setAge === "function")
                    panel.control.setAge(valueAt(index))
            }
        }

        SettingsSwitch {
            id: toggle

            anchors.right: parent.right
            anchors.rightMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            isOn: ruleRow.on
            enabled: ruleRow.switchable
            label: ruleRow.title
            onFlipped: wanted => {
                if (typeof panel.control.set === "function")
                    panel.control.set(ruleRow.rule, wanted)
            }
        }
    }
}

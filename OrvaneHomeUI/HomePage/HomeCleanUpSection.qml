pragma ComponentBehavior: Bound

import QtQuick
import OrvaneDesign
import OrvaneHomeUI

// The clean-up offers: a card per smart list with something to free and the rebuildable space, then
// the tidy rules where the window offers them.
Column {
    id: section

    property HomePageState home
    // The linter of this Qt version cannot see the attached type's properties.
    // qmllint disable
    readonly property QtObject tidyRules: PageContext.tidyRules
    // qmllint enable
    readonly property bool ready: home ? home.cleanUpReady : false

    spacing: Spacing.row
    SectionHeader {
        width: parent.width
        title: qsTr("Clean up")
        detail: section.home ? section.home.cleanUpDetail : ""
    }
    Row {
        objectName: "nothingToClean"
        visible: section.home ? section.home.nothingToClean : false
        spacing: Spacing.standard
        SymbolImage {
            width: 16
            height: 16
            name: "checkmark.circle"
            color: Appearance.secondaryText
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            text: qsTr("Nothing to clean up right now.")
            font.family: Appearance.fontFamily
            font.pixelSize: TextStyle.body
            color: Appearance.secondaryText
            anchors.verticalCenter: parent.verticalCenter
        }
    }
    CardRows {
        visible: section.home ? !section.home.nothingToClean : true
        width: parent.width
        minimum: 260
        maximum: 6
        spacing: Spacing.row
        keepsRows: false
        key: 0
        Repeater {
            // Rows kept by the cell's id: a reading that changes a figure changes that cell in place.
            model: section.home ? section.home.cleanUpCellRows : []
            CleanUpCell {
                home: section.home
            }
        }
    }
    // The tidy rules, made only where the window offers them and once the section is ready.
    Item {
        id: tidyRulesPlace
        objectName: "tidyRules"
        visible: section.ready && section.tidyRules !== null
        width: parent.width
        height: visible ? 6 + rules.height : 0
        Column {
            id: rules
            y: 6
            width: parent.width
            Repeater {
                model: tidyRulesPlace.visible ? 1 : 0
                TidyRulesView {
                    width: rules.width
                    control: section.tidyRules ? section.tidyRules
                                               : ({ on: [], age: "twoWeeks", screenshots: "Desktop", screenshotsLock: "" })
                }
            }
        }
    }
}

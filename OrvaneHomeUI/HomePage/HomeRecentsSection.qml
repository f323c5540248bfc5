pragma ComponentBehavior: Bound

import QtQuick
import OrvaneDesign
import OrvaneHomeUI

// The files opened lately, in one row.
Column {
    id: section

    property HomePageState home

    spacing: Spacing.row
    SectionHeader {
        width: parent.width
        title: qsTr("Recents")
        detail: qsTr("Opened in the last 30 days")
        hasSeeAll: true
        onSeeAll: section.home.goToList("recents")
    }
    RecentsStrip {
        id: strip
        width: parent.width
        items: section.home ? section.home.recents : []
        fits: width > 0 && section.home ? section.home.recentsFitting(width) : 8
        onOpen: index => section.home.openRecent(index)
        // The window's command hub learns what is picked here and what is shown.
        function report(): void {
            if (section.home)
                section.home.reportChoice(strip.chosen, strip.shown)
        }
        onChosenChanged: report()
        onShownChanged: report()
        Component.onDestruction: if (section.home) section.home.stopReporting()
    }
}

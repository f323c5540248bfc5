pragma ComponentBehavior: Bound

import QtQuick
import OrvaneDesign
import OrvaneHomeUI

// The files opened lately, in one row.
Column {
    id: section

    property HomePageState home

    spacing: 12
    HomeSectionHeader {
        width: parent.width
        title: qsTr("Recents")
        detail: qsTr("Opened in the last 30 days")
        seeAll: true
        onSeeAllClicked: section.home.go({ "case": "list", "list": "recents" })
    }
    RecentsStrip {
        width: parent.width
        items: section.home ? section.home.recents : []
        fits: width > 0 && section.home ? section.home.recentsFitting(width) : 8
        onOpen: index => section.home.openRecent(index)
    }
}

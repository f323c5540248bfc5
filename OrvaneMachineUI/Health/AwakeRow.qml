pragma ComponentBehavior: Bound

import QtQuick
import OrvaneDesign
import OrvaneMachineUI

// One thing that keeps the machine awake: its icon, its name, why, and for how long (written anew
// every minute).
Item {
    id: row

    property var holder: ({})
    property string heldFor: holder.since !== undefined && holder.since !== null
                             ? HealthWords.heldFor(holder.since) : ""

    implicitHeight: 24
    Accessible.role: Accessible.StaticText
    Accessible.name: (holder.name ?? "") + " " + (holder.reason ?? "") + " " + heldFor

    Timer {
        interval: 60000
        repeat: true
        running: row.holder.since !== undefined && row.holder.since !== null
        onTriggered: row.heldFor = HealthWords.heldFor(row.holder.since)
    }

    SymbolImage {
        id: icon

        anchors.verticalCenter: parent.verticalCenter
        width: 20
        height: 20
        name: row.holder.symbol ?? "gearshape"
        color: Appearance.secondaryText
        pointSize: 16
    }

    Text {
        id: nameText

        anchors.left: icon.right
        anchors.leftMargin: Spacing.standard
        anchors.verticalCenter: parent.verticalCenter
        width: Math.min(implicitWidth, row.width - icon.width - 8 - timeText.width - 14)
        text: row.holder.name ?? ""
        elide: Text.ElideRight
        font.family: Appearance.fontFamily
        font.pixelSize: TextStyle.callout
        color: Appearance.text
    }

    Text {
        anchors.left: nameText.right
        anchors.leftMargin: Spacing.standard
        anchors.right: timeText.left
        anchors.rightMargin: Spacing.close
        anchors.verticalCenter: parent.verticalCenter
        text: row.holder.reason ?? ""
        elide: Text.ElideRight
        font.family: Appearance.fontFamily
        font.pixelSize: TextStyle.callout
        color: Appearance.secondaryText
    }

    Text {
        id: timeText

        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        text: row.heldFor
        font.family: Appearance.fontFamily
        font.pixelSize: TextStyle.callout
        color: Appearance.secondaryText
    }
}

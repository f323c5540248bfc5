import QtQuick
import OrvaneDesign

// The one place that picks the card for a result card (`result` holds a `RichResult`), with the limits
// of a run's answer: 12 files, 6 storage rows. A kind without a card of its own draws nothing. `answer`
// (the run's answer text) and `isQuiet` reach the fact card only.
Loader {
    id: view

    property var result
    property string answer
    property bool isQuiet: false
    readonly property string kind: ReplyParts.kindOf(view.result)

    sourceComponent: {
        switch (view.kind) {
        case "files":
            return filesCard
        case "settings":
            return settingsCard
        case "routine":
            return routineCard
        case "mac":
            return macStateCard
        case "balance":
            return balanceCard
        case "storage":
            return storageCard
        }
        return null
    }

    // The cards read this file's ids; ComponentBehavior: Bound, which would let the linter see that,
    // keeps a Loader from making the components on Qt 6.4.
    // qmllint disable unqualified
    Component {
        id: filesCard

        FilesCard {
            width: view.width
            result: view.result
            limit: 12
        }
    }

    Component {
        id: settingsCard

        ReplySettingsCard {
            width: view.width
            result: view.result
        }
    }
    Component {
        id: routineCard

        RoutineCard {
            width: view.width
            result: view.result
        }
    }
    Component {
        id: macStateCard

        MacStateCard {
            width: view.width
            result: view.result
        }
    }
    Component {
        id: balanceCard

        BalanceCard {
            width: view.width
            result: view.result
        }
    }
    Component {
        id: storageCard

        StorageCard {
            width: view.width
            result: view.result
            limit: 6
        }
    }
    // qmllint enable unqualified
}

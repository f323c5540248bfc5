import QtQuick
import OrvaneDesign

// The one place that picks the card for a result card (`result` holds a `RichResult`), with the limits
// of a run's answer: 12 files, 6 storage rows. A kind without a card of its own draws nothing. The fact
// card also shows the run's answer (`answer`, quieter with `isQuiet`).
Loader {
    id: view

    property var result
    // The run's answer and its quiet flag, which the fact card shows under the article.
    property string answer: ""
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
        case "fact":
            return factCard
        case "agenda":
            return agendaCard
        case "mail":
            return mailCard
        case "photos":
            return photosCard
        case "images":
            return imagesCard
        case "places":
            return placesCard
        case "weather":
            return weatherCard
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

    Component {
        id: factCard

        FactCard {
            width: view.width
            result: view.result
            answer: view.answer
            isQuiet: view.isQuiet
        }
    }

    Component {
        id: agendaCard

        AgendaCard {
            width: view.width
            result: view.result
        }
    }

    Component {
        id: mailCard

        MailCardView {
            width: view.width
            result: view.result
        }
    }

    Component {
        id: photosCard

        PhotosCard {
            width: view.width
            result: view.result
        }
    }

    Component {
        id: imagesCard

        ImagesCard {
            width: view.width
            result: view.result
        }
    }

    Component {
        id: placesCard

        PlacesCard {
            width: view.width
            result: view.result
        }
    }

    Component {
        id: weatherCard

        WeatherCard {
            width: view.width
            result: view.result
        }
    }
    // qmllint enable unqualified
}

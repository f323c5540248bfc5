pragma ComponentBehavior: Bound

import QtQuick

// Part of a page made once the page's making has reached `step` (none: once the page is fully made).
// Until then nothing stands in its place.
Loader {
    // The making step the page has reached; undefined when it is fully made.
    property var making: undefined
    property var step: undefined
    // False while the part has nothing to show: it is then not made at all, rather than made and hidden.
    property bool wanted: true

    active: wanted && (making === undefined || making === null
                       || (step !== undefined && step !== null && step <= making))
    visible: active
}

import QtQuick

// A view made from its file while it is shown, and let go when it is not. Its file and the files only
// it uses are read the first time it is shown, not with the window that holds it: the window's first
// frame waits only on what it shows at first.
Loader {
    id: view

    // Whether the view is made.
    required property bool shown
    // The view's file, and the values its root is made with (read once as it is made: give constant
    // ones; a signal is connected in `onLoaded`).
    required property url address
    property var values: ({})

    function follow() {
        if (!view.shown)
            view.source = "";
        else if (view.status === Loader.Null)
            view.setSource(view.address, view.values);
    }

    onShownChanged: view.follow()
    Component.onCompleted: view.follow()
}

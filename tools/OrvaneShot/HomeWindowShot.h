// The home window's content (toolbar, a page of one destination, the inspector) read from a sandbox
// folder's real files, for pictures of the file pages, the search, duplicates and sources pages and the
// inspector.
#pragma once

#include <QSize>
#include <QString>
#include <QStringList>

#include <memory>

class QObject;
class QQuickWindow;

namespace orvane::shot {

struct HomeWindowScene {
    // "kind:images", "kind:documents", "folder:Documents", "search:<sentence>", "duplicates", "sources",
    // "list:<smart list>".
    QString destination;
    QString layout; // "grid", "list" or empty for the page's own
    int chosen = 0; // how many of the listed files are chosen
    QString choose; // a file name to choose instead
    bool inspector = false;
    bool sidebar = false;
    QString typed; // text in the search field, with the live chips shown
    bool quickLook = false; // the preview window of the chosen file
    bool flight = false; // the chosen files flying to a point under the window, pictured mid-way
    // The chosen files (on the duplicates page: the files of its deletion request) moved to the
    // sandbox's Trash the way the application moves them, pictured once Home has read again.
    bool remove = false;
    bool undo = false; // with `remove`: then put back, pictured once Home has read again
    QString enter; // a folder listed on the page, entered with a double click on its tile
    int narrowTo = 0; // a width the window is narrowed to once the page is shown (0: kept)
};

class HomeWindowShot {
public:
    static std::unique_ptr<HomeWindowShot> show(const QString &sandbox, QSize size,
                                                const HomeWindowScene &scene, QString &problem);
    ~HomeWindowShot();

    QQuickWindow *window() const;

private:
    HomeWindowShot();
    struct Parts;
    static bool removeAndPutBack(Parts &parts, const QString &home, QObject *page, bool undo,
                                 QString &problem);
    std::unique_ptr<Parts> m_parts;
};

} // namespace orvane::shot

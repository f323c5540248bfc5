// The menu bar panel's file search and its recent downloads. Every change of the text searches again:
// after 0.12 seconds without another key the library reads the trimmed text as a search sentence and
// answers at most 8 files; a newer text cancels the older search, whose files are never shown. Loading
// the downloads starts watching the folder and waits up to about a second for its first files.
// Main thread only.
#pragma once

#include "OrvaneSpec/Concurrency/CancellationFlag.h"
#include "OrvaneSpec/Library/FileItem.h"

#include <QObject>
#include <qcoro/qcorotask.h>

#include <optional>

namespace orvane {
class Clock;
class LibraryProviding;
} // namespace orvane

namespace orvane::machineui {
class RecentDownloads;
}

namespace orvane::quon {

class PanelSearch : public QObject {
    Q_OBJECT

public:
    static constexpr qint64 limit = 8;

    PanelSearch(LibraryProviding &library, const QString &downloadsFolder, Clock &clock,
                QObject *parent = nullptr);
    ~PanelSearch() override;

    const QString &text() const { return m_text; }
    // Searches again on every assignment, also of the same text.
    void setText(const QString &text);
    const QList<FileItem> &found() const { return m_found; }
    bool searching() const { return m_searching; }
    // Why the search lists nothing whatever the files hold, once it has run: the library's line.
    const std::optional<QString> &listsNothingBecause() const { return m_listsNothingBecause; }
    // Yes once the first downloads are in or the wait for them ran out; never back to no.
    bool loaded() const { return m_loaded; }
    machineui::RecentDownloads &downloads() const { return *m_downloads; }

    void search();
    QCoro::Task<> loadDownloads();

signals:
    void textChanged();
    void foundChanged();
    void searchingChanged();
    void loadedChanged();

private:
    QCoro::Task<> searchAfterPause(CancellationFlag task, QString text);
    void setFound(const QList<FileItem> &found);
    void setSearching(bool searching);

    LibraryProviding &m_library;
    Clock &m_clock;
    machineui::RecentDownloads *m_downloads;
    QString m_text;
    QList<FileItem> m_found;
    std::optional<QString> m_listsNothingBecause;
    bool m_searching = false;
    bool m_loaded = false;
    std::optional<CancellationFlag> m_task;
    CancellationFlag m_alive;
};

} // namespace orvane::quon

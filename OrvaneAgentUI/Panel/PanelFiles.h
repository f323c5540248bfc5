// The files answer of a run that did nothing but find files: the count line ("12 files over 500 MB"),
// the size and time line, one entry per file with its place and age, and whether removing some of them
// is offered (the request was about size or clearing out). Made afresh from the run whenever the panel
// needs it. Also the words of a request it reads, the measured size of a file with its process-wide
// cache, and the line that sums up a run that moved files to the Trash.
#pragma once

#include "OrvaneDesign/Page/FileCommands.h"
#include "OrvaneSpec/Library/FileItem.h"

#include <QDateTime>
#include <QLocale>
#include <QString>

#include <functional>
#include <optional>

namespace orvane::machineui {
struct RunState;
} // namespace orvane::machineui

namespace orvane::agentui {

struct PanelFiles {
    struct Entry {
        QString path; // its folder resolved, a link kept as the link (the item the user sees)
        QString name;
        QString line; // place and age
        quint64 bytes = 0;
        std::optional<QDateTime> modified;
        bool removable = false;

        const QString &id() const { return path; }
        FileItem fileItem() const;
        bool operator==(const Entry &) const = default;
    };

    QString header;
    QString line;
    QList<Entry> entries;
    bool offersRemoval = false;
    qint64 total = 0;

    using RemovalTest = std::function<bool(const QUrl &file)>;

    // None unless the run changed nothing, waits on no question and showed only files cards, the last
    // of which lists a file.
    static std::optional<PanelFiles> make(const machineui::RunState &run, const QString &home,
                                          const RemovalTest &canRemove, const QDateTime &now,
                                          const QLocale &locale = QLocale());
    // With the commands' removal check; no entry is removable without one.
    static std::optional<PanelFiles> make(const machineui::RunState &run, const QString &home,
                                          const QDateTime &now, const design::FileCommands &commands,
                                          const QLocale &locale = QLocale());

    QList<Entry> removableEntries() const;

    // "over 500 MB", "under 1.5 GB"; none without one.
    static std::optional<QString> sizePhrase(const QString &request);
    static bool asksAboutSize(const QString &request);
    // About size, or about clearing out (installers, duplicates, junk, old things).
    static bool invitesRemoval(const QString &request);
    static QString countLine(qint64 count, const QString &request, const std::optional<QString> &digest,
                             const QLocale &locale = QLocale());
    // "1.4 s", "1 min 5 s".
    static QString duration(qint64 milliseconds);
    // "Documents › Taxes · 3 days ago".
    static QString placeLine(const QString &path, const QString &home,
                             const std::optional<QDateTime> &modified, const QDateTime &now,
                             const QLocale &locale = QLocale());
    // The logical size in bytes (0 when it cannot be read), cached for the process by the path as given.
    // Any thread.
    static quint64 measuredSize(const QString &path);
    // Any thread.
    static void forgetSizes(const QStringList &paths);

    bool operator==(const PanelFiles &) const = default;
};

// The title and detail that sum up a run whose every change moved a file to the Trash; none otherwise.
std::optional<std::pair<QString, QString>> trashMoveLine(const machineui::RunState &run,
                                                         const QLocale &locale);

} // namespace orvane::agentui

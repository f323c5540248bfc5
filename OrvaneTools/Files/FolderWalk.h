// A bounded walk of the items below folders, level by level, for the file search and the file
// selector. It stops at a number of items, at a moment in time (the clock is read every 256th item)
// and never visits one excluded path. It never enters what a person does not see as a folder: hidden
// items, packages, apps' private libraries, the usual build and dependency folders, and folders whose
// contents are not on this machine (FUSE and network file systems). Synchronous, on the caller's thread.
#pragma once

#include <QDateTime>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

struct statx;

namespace orvane::tools {

struct FolderWalk {
    qint64 entryLimit = 0;
    QDateTime deadline; // an invalid date means no deadline
    std::optional<QString> excluded; // neither visited nor entered
    // The clock the deadline is read against; a caller with a clock of its own passes it on.
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTimeUtc(); };

    // Visited but never entered; letter case counts.
    static const QSet<QString> &skippedFolders();
    // Lower-case extensions of folders taken as packages.
    static const QSet<QString> &packageExtensions();

    // Visits items breadth first, each folder's items in plain text order of their names; `visit`
    // returns false to stop. True when every item was visited. Items the walk cannot reach by a path,
    // those nested deeper than the longest path the kernel opens and those whose names are not UTF-8,
    // are passed over and counted in `passedOver`; the walk is then not whole either.
    bool walk(const QStringList &folders, const std::function<bool(const QString &path)> &visit,
              qint64 *passedOver = nullptr) const;
    // The same, handing each item over with what one look at it found (its own status, a link's not
    // followed, with its birth time where the file system keeps one); null when it could not be looked at.
    bool walkLooking(const QStringList &folders,
                     const std::function<bool(const QString &path, const struct statx *status)> &visit,
                     qint64 *passedOver = nullptr) const;

    // Whether the walk of root would leave path out (the root itself counts as outside).
    static bool isSkipped(const QString &path, const QString &root);
};

} // namespace orvane::tools

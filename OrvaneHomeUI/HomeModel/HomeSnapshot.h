// The Home page's last picture, kept in "Library/home.json" of the support folder so that the page
// fills at once on start. The summary is not in it: it comes from the library's own kept summary.
#pragma once

#include "OrvaneHomeUI/HomeModel/HomeSpace.h"
#include "OrvaneSpec/Library/LibraryRecords.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

namespace orvane::homeui {

struct HomeSnapshot {
    QDateTime read; // when it was made
    // The tiles in their order, then the large-files card.
    std::optional<QList<CleanUpCard>> cleanUp;
    std::optional<QList<SourceGroup>> sources;
    std::optional<QList<FileItem>> recents;
    std::optional<quint64> freeable;
    std::optional<RebuildableSpace> rebuildable;
    bool storageRead = false;

    bool operator==(const HomeSnapshot &) const = default;

    // Compact JSON; none when a value has no JSON form.
    std::optional<QByteArray> encoded() const;
    // None for bad JSON, a missing "read" or "storageRead", or a value of the wrong type anywhere.
    static std::optional<HomeSnapshot> decoded(const QByteArray &bytes);

    // Younger than `freshSeconds` at `now`; a date in the future counts as fresh.
    bool isFresh(const QDateTime &now, double freshSeconds) const;

    // Blocking file access, for a worker thread: the file's snapshot, or none when it is missing or
    // unreadable; writing makes the folder, then (with bytes) replaces the file whole; a failure leaves
    // the old file. Writes run on any worker and may finish in any order, so a snapshot made at `made`
    // never replaces one the file holds that was made later, nor one that cannot be read just then.
    static constexpr qint64 largestFile = 64 * 1024 * 1024;
    static std::optional<HomeSnapshot> readFile(const QString &path);
    static void writeFile(const QString &path, const std::optional<QByteArray> &bytes, const QDateTime &made);
};

} // namespace orvane::homeui

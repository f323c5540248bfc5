// The two figures behind "can free up to": the space the six clean-up lists hold, each file counted
// once, and the caches and build data that their apps make again by themselves, taken from the
// storage overview. Also the folder test that the freeable sum and the home window's pages share.
#pragma once

#include "OrvaneCore/Hashing.h"
#include "OrvaneSpec/Json/CoderDeclaration.h"
#include "OrvaneSpec/Library/LibraryRecords.h"
#include "OrvaneSpec/Storage/StorageOverview.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QSet>
#include <QStringList>

#include <optional>

namespace orvane {
class LibraryProviding;
}

namespace orvane::homeui {

// The overview's categories that apps rebuild by themselves and that hold any bytes: never empty,
// largest first, equal sizes by title.
struct RebuildableSpace {
    QList<StorageCategoryInfo> categories;
    bool cleaningEnabled = false; // this edition's storage cleaning may set items aside
    QDateTime scannedAt;

    // None when no category of the overview qualifies.
    static std::optional<RebuildableSpace> make(const StorageOverview &overview, bool cleaningEnabled);

    quint64 totalBytes() const;
    // What can be freed now: categories freed by their own tool add nothing.
    quint64 readyBytes() const;
    quint64 restBytes() const;
    // The notes of the categories this application frees, in order.
    QStringList notes() const;
    // "Browser caches, Build data and 2 more": the titles of the categories ready to free, largest
    // first, or of every category when none is ready.
    QString namesLine() const;

    bool operator==(const RebuildableSpace &) const = default;
};

inline size_t qHash(const RebuildableSpace &space, size_t seed = 0)
{
    return hashFields(seed, space.categories, space.cleaningEnabled, space.scannedAt);
}

// Whether `path` lies below one of `folders` (a folder itself is not inside itself).
bool isInsideFolders(const QStringList &folders, const QString &path);

// The form in which the pages match paths just moved to the Trash against the items they list: the
// real path of the item's folder and its own name, so a folder reached through a link still matches.
QString removalForm(const QString &path);
// The paths of `paths` in that form.
QSet<QString> removalForms(const QSet<QString> &paths);

namespace FreeableSpace {

// Lists longer than this are not read for the freeable figure.
inline constexpr qint64 homeLimit = 20000;

// The total size of the files the clean-up cards' lists hold, every path counted once; with `reach`,
// only files inside those folders count. None when a list holds more than `limit` files.
QCoro::Task<std::optional<quint64>> total(QList<CleanUpCard> cards, LibraryProviding &library,
                                          std::optional<QStringList> reach, qint64 limit);

} // namespace FreeableSpace

} // namespace orvane::homeui

// "categories", "cleaningEnabled" and "scannedAt" (seconds since 2001), all three required.
ORVANE_DECLARE_CODER(orvane::homeui::RebuildableSpace)

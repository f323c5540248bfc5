// The storage picture of the start-up volume that the storage scan hands to every page that shows
// it, and that is kept in "Library/storage.json" of the support folder for a quick start: the
// measured categories with how safe each is to free, and what the holding folder of set-aside items
// holds. Beyond their fields the records sum up the bytes ready to clean now and the bytes of
// rebuildable categories beyond that. JSON in StorageOverviewJson.h.
#pragma once

#include "OrvaneCore/Enumeration.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace orvane {

// How safe a category is to free, in the order the Storage page walks through them.
enum class StorageSafety {
    regenerable, // rebuilt when needed; the only safety whose bytes count as ready to clean
    reviewItems, // to be looked at one by one before anything is freed
    yours, // the user's own files
    protected_, // not to be touched ("protected"; the word itself is taken by C++)
};
ORVANE_ENUM_TEXTS(StorageSafety, { StorageSafety::regenerable, "regenerable" },
                  { StorageSafety::reviewItems, "reviewItems" }, { StorageSafety::yours, "yours" },
                  { StorageSafety::protected_, "protected" })

struct StorageCategoryInfo {
    QString id; // the category rule's identifier ("old_installers")
    QString title;
    QString explanation; // one or two sentences on what it holds
    StorageSafety safety = StorageSafety::protected_;
    quint64 bytes = 0;
    qint64 itemCount = 0;
    quint64 readyBytes = 0; // can be freed now
    std::optional<QString> note; // a remark on the figures, such as a part that was unreadable
    std::optional<QString> restNote; // a remark on the part that is not ready to clean
    std::optional<QString> folder; // the folder that holds its items
    bool byItsOwnTool = false; // freed with its owner's own tool, not by this application
    // The files its places hold (folders not counted); none where the overview did not say.
    std::optional<qint64> fileCount;

    // 0 unless regenerable and freed by this application; then the smaller of bytes and readyBytes.
    quint64 readyToCleanBytes() const;
    // Whether its places hold a file (or the overview did not say): one whose places hold only folders,
    // as an emptied Trash does, has nothing to look at or free, whatever the folders take on disk.
    bool holdsFiles() const { return fileCount.value_or(1) != 0; }
    bool operator==(const StorageCategoryInfo &) const = default;
};

struct StorageOverview {
    quint64 volumeTotal = 0;
    quint64 volumeAvailable = 0; // for important use, counting space macOS can free on demand
    quint64 purgeable = 0; // the part of volumeAvailable macOS would have to free first
    QList<StorageCategoryInfo> categories;
    quint64 unseenBytes = 0; // in use, accounted for by no category
    bool hasFullDiskAccess = false; // the application could read everything when it scanned
    QDateTime scannedAt;
    bool isPartial = false; // the scan did not finish, so figures may be low

    // Bytes ready to clean now: the categories' readyToCleanBytes added up.
    quint64 readyBytes() const;
    // Bytes of regenerable categories (those freed by their own tool included) beyond readyBytes.
    quint64 regenerableRestBytes() const;
    bool operator==(const StorageOverview &) const = default;
};

// What the holding folder of set-aside items holds.
struct RecentlyDeletedInfo {
    static constexpr qint64 standardKeptDays = 30;

    qint64 items = 0;
    quint64 bytes = 0;
    std::optional<QDateTime> oldest; // when the oldest was set aside; absent when there is none
    qint64 keptDays = standardKeptDays; // how long set-aside items stay

    bool operator==(const RecentlyDeletedInfo &) const = default;
};

size_t qHash(const StorageCategoryInfo &v, size_t seed = 0);
size_t qHash(const StorageOverview &v, size_t seed = 0);
size_t qHash(const RecentlyDeletedInfo &v, size_t seed = 0);

} // namespace orvane

/*
 * Works out how much storage can be freed, first per category and then over the whole overview.
 * The hashes take in the same fields that the records' equality compares, so a field added to a
 * record belongs in its hash too.
 */
#include "OrvaneSpec/Storage/StorageOverview.h"

#include "OrvaneCore/Hashing.h"

#include <algorithm>

namespace orvane {

quint64 StorageCategoryInfo::readyToCleanBytes() const
{
    if (safety != StorageSafety::regenerable || byItsOwnTool)
        return 0;
    // A category never offers more than it holds: 100 bytes with 120 ready count as 100.
    return std::min(bytes, readyBytes);
}

quint64 StorageOverview::readyBytes() const
{
    quint64 sum = 0;
    for (const StorageCategoryInfo &category : categories)
        sum += category.readyToCleanBytes();
    return sum;
}

quint64 StorageOverview::regenerableRestBytes() const
{
    quint64 regenerable = 0;
    for (const StorageCategoryInfo &category : categories)
        if (category.safety == StorageSafety::regenerable)
            regenerable += category.bytes;
    const quint64 ready = readyBytes();
    // The figures are unsigned, so a difference below zero would wrap to a huge number. With 500
    // regenerable and 300 ready, 200 remain.
    return ready >= regenerable ? 0 : regenerable - ready;
}

size_t qHash(const StorageCategoryInfo &v, size_t seed)
{
    return hashFields(seed, v.id, v.title, v.explanation, v.safety, v.bytes, v.itemCount, v.fileCount,
                      v.readyBytes, v.note, v.restNote, v.folder, v.byItsOwnTool);
}

size_t qHash(const StorageOverview &v, size_t seed)
{
    return hashFields(seed, v.volumeTotal, v.volumeAvailable, v.purgeable, v.categories, v.unseenBytes,
                      v.hasFullDiskAccess, v.scannedAt, v.isPartial);
}

size_t qHash(const RecentlyDeletedInfo &v, size_t seed)
{
    return hashFields(seed, v.items, v.bytes, v.oldest, v.keptDays);
}

} // namespace orvane

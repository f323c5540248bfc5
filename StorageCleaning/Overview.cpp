// A finished storage report turned into the shared storage overview that the Storage page, the home
// overview, the saved copy and the storage card show.
#include "StorageCleaning/StorageReport.h"

#include <QFileInfo>

namespace orvane::storage {
namespace {

// Negative figures become 0 before the cast; without that, -5 turned into quint64 would wrap to a
// number near 2^64.
quint64 atLeastZero(qint64 value)
{
    return quint64(std::max<qint64>(0, value));
}

StorageSafety safetyOf(SafetyClass safety)
{
    switch (safety) {
    case SafetyClass::a:
        return StorageSafety::regenerable;
    case SafetyClass::b:
        return StorageSafety::reviewItems;
    case SafetyClass::c:
        return StorageSafety::yours;
    case SafetyClass::d:
        // Class d shares the return after the switch, so a value that matches no case is shown as
        // protected too.
        break;
    }
    return StorageSafety::protected_;
}

} // namespace

std::optional<StorageReport::Waiting> StorageReport::Category::largestWaiting() const
{
    std::optional<Waiting> best;
    // Equal sizes are settled by the reason that sorts first, so the choice does not hang on the
    // order of the groups: 5 bytes for "b" and 5 bytes for "a" give "a" either way round.
    for (const Waiting &group : waiting)
        if (!best || group.bytes > best->bytes || (group.bytes == best->bytes && group.reason < best->reason))
            best = group;
    return best;
}

std::optional<QString> StorageReport::Category::overviewNote() const
{
    // The first case that applies wins, so the order is a ranking: unreadable, the owner's tool,
    // what is waiting, a partial measurement, then the closed library note.
    if (isUnreadable())
        // Linux has no Full Disk Access: the sentence ends after its first part.
        return QStringLiteral("This computer did not let Orvane read it.");
    if (method.kind == FreeMethod::Kind::ownersTool)
        return method.instruction;
    const auto group = largestWaiting();
    if (group && readyBytes < reclaimableBytes)
        return group->reason;
    if (isLowerBound())
        return QStringLiteral("Part of it could not be read, so it may hold more.");
    return closedLibraryNote();
}

std::optional<QString> StorageReport::Category::overviewRestNote() const
{
    if (isUnreadable() || method.kind == FreeMethod::Kind::ownersTool)
        return std::nullopt;
    const auto group = largestWaiting();
    // Needs a category that is split: with 3 of 10 bytes ready the rest note appears, with 0 ready
    // overviewNote's reason stands alone, and with 10 of 10 nothing waits.
    if (group && readyBytes > 0 && readyBytes < reclaimableBytes)
        return group->rest;
    return std::nullopt;
}

std::optional<QString> StorageReport::Category::commonFolder() const
{
    QStringList paths;
    // Items whose path is not absolute are passed over; if none is left there is no folder to
    // show.
    for (const Item &item : items)
        if (item.path.startsWith(QLatin1Char('/')))
            paths << item.path;
    if (paths.isEmpty())
        return std::nullopt;
    // A single real folder is its own answer, but a file or a link gives its parent. For
    // "/notes.txt" the last slash is at 0, and left(0) would be empty, so "/" is returned instead.
    if (paths.size() == 1) {
        const QFileInfo info(paths.first());
        if (info.isDir() && !info.isSymLink())
            return paths.first();
        const qsizetype slash = paths.first().lastIndexOf(QLatin1Char('/'));
        return slash == 0 ? QStringLiteral("/") : paths.first().left(slash);
    }
    QStringList shared = splitPath(paths.first());
    for (const QString &path : paths) {
        const QStringList parts = splitPath(path);
        qsizetype common = 0;
        // Whole components are compared, not characters: "/u/ab/x" and "/u/ac/y" share "/u", not
        // "/u/a". The shared list can only shrink from path to path.
        while (common < shared.size() && common < parts.size() && shared[common] == parts[common])
            ++common;
        shared = shared.mid(0, common);
    }
    if (shared.isEmpty())
        return std::nullopt;
    return QLatin1Char('/') + shared.join(QLatin1Char('/'));
}

StorageOverview StorageReport::overview() const
{
    StorageOverview overview;
    if (volume) {
        overview.volumeTotal = atLeastZero(volume->totalBytes);
        overview.volumeAvailable = atLeastZero(volume->importantBytes);
        overview.purgeable = atLeastZero(volume->importantBytes - volume->availableBytes);
        // What the scan did not account for makes sense just for a full scan: 500 total, 100
        // available and 380 measured leave 20 unseen.
        if (depth == ScanDepth::full)
            overview.unseenBytes
                = atLeastZero((volume->totalBytes - volume->availableBytes) - measuredBytes());
    }
    for (const Category &category : categories) {
        StorageCategoryInfo info;
        info.id = category.id;
        info.title = category.title;
        info.explanation = category.explanation;
        info.safety = safetyOf(category.safety);
        info.bytes = atLeastZero(category.reclaimableBytes);
        info.itemCount = category.itemCount();
        info.fileCount = category.fileCount;
        info.readyBytes = atLeastZero(category.readyBytes);
        info.note = category.overviewNote();
        info.folder = category.commonFolder();
        info.byItsOwnTool = category.safety == SafetyClass::a && !category.isPlannable;
        info.restNote = category.overviewRestNote();
        overview.categories << info;
    }
    // An access state that is not known counts as no access here.
    overview.hasFullDiskAccess = hasFullDiskAccess == std::optional<bool>(true);
    overview.scannedAt = at;
    overview.isPartial = depth != ScanDepth::full;
    return overview;
}

} // namespace orvane::storage

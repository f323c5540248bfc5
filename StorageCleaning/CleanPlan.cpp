/*
 * Adds up what a plan intends and counts what a receipt says was done, and gives the plan and
 * receipt types their hashes. The sums and counts are worked out from the lists on each call, so
 * they follow any change to them. The hashes nest: a receipt's takes in its outcomes, and an
 * outcome's its item and result.
 */
#include "StorageCleaning/CleanPlan.h"

#include "OrvaneCore/Hashing.h"

#include <algorithm>

namespace orvane::storage {
namespace {

// Counts the outcomes whose result currently holds the type T; an empty list gives 0.
template <typename T> qint64 count(const QList<CleanReceipt::Outcome> &outcomes)
{
    return std::count_if(outcomes.begin(), outcomes.end(),
                         [](const CleanReceipt::Outcome &o) { return std::holds_alternative<T>(o.result); });
}

qint64 sumOf(const QList<CleanPlan::Item> &items, CleanPlan::Action action)
{
    qint64 sum = 0;
    for (const CleanPlan::Item &item : items)
        if (item.action == action)
            sum += item.bytes;
    return sum;
}

} // namespace

// Sizes as shown in the plan, before any fresh measurement.
qint64 CleanPlan::removeBytes() const
{
    return sumOf(items, Action::remove);
}

qint64 CleanPlan::holdBytes() const
{
    return sumOf(items, Action::hold);
}

// Items removed only in part are not counted.
qint64 CleanReceipt::removedCount() const
{
    return count<Removed>(outcomes);
}

qint64 CleanReceipt::heldCount() const
{
    return count<Held>(outcomes);
}

// Equal values must give equal hashes, so a field that equality ignores must not be added here.
// The same holds for each overload below.
size_t qHash(const Tally &t, size_t seed)
{
    return hashFields(seed, t.files, t.folders, t.links, t.logicalBytes, t.allocatedBytes, t.reclaimableBytes,
                      t.pinnedBytes, t.newestWrite, t.newestFolderChange, t.meetingPoints, t.keepsakes,
                      t.privacyRefusals, t.ownershipRefusals, t.otherErrors, t.refusedSamples, t.mountPoints,
                      t.cloudOnlyFolders, t.closedLibraries);
}

size_t qHash(const Lineage &l, size_t seed)
{
    return hashFields(seed, l.born, l.changed, l.size);
}

size_t qHash(const ItemFacts &f, size_t seed)
{
    return hashFields(seed, f.kind, f.identity, f.lineage, f.tally, f.modified, f.added, f.ownersRecord,
                      f.wasInspected, f.opened, f.isEncryptedImage);
}

size_t qHash(const CleanPlan::Item &i, size_t seed)
{
    // Safety and action go in through their converted values, not as the enums themselves.
    return hashFields(seed, i.id, i.category, i.title, i.name, i.path, i.bytes, rawValue(i.safety),
                      toString(i.action), i.allowedBecause, i.parts, i.measurement, i.measuredAt);
}

size_t qHash(const CleanPlan::LeftAlone &e, size_t seed)
{
    return hashFields(seed, e.category, e.name, e.bytes, e.reason);
}

size_t qHash(const CleanPlan &p, size_t seed)
{
    return hashFields(seed, p.id, p.createdAt, p.home, p.holding, p.holdingPin, p.items, p.leftAlone);
}

size_t qHash(const CleanRefusal &r, size_t seed)
{
    return hashFields(seed, toString(r.kind), r.message);
}

size_t qHash(const CleanReceipt::Held &r, size_t seed)
{
    return hashFields(seed, r.at);
}

size_t qHash(const CleanReceipt::PartlyRemoved &r, size_t seed)
{
    return hashFields(seed, r.leftBytes, r.reason);
}

size_t qHash(const CleanReceipt::LeftAlone &r, size_t seed)
{
    return hashFields(seed, r.reason);
}

size_t qHash(const CleanReceipt::Outcome &o, size_t seed)
{
    return hashFields(seed, o.item, o.result, o.measuredBytes, o.freedBytes);
}

size_t qHash(const CleanReceipt &r, size_t seed)
{
    return hashFields(seed, r.plan, r.outcomes, r.freedBytes, r.heldBytes, r.measuredFreedBytes, r.undo);
}

} // namespace orvane::storage

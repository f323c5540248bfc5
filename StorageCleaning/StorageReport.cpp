/*
 * Answers questions about a finished scan: finds categories and items, adds up sizes by what can
 * be done with them, and makes the short ids by which items are looked up again. The sums divide
 * categories by safety class and by isPlannable, so each amount falls under one heading. Nothing
 * here changes the report. Methods that return pointers point into its own lists, so the report
 * must outlive them and stay unmodified while they are used.
 */
#include "StorageCleaning/StorageReport.h"

#include "Platform/VolumeSpace.h"

#include <QSet>

#include <algorithm>

namespace orvane::storage {

QString rawValue(PermissionGap::Reason reason)
{
    switch (reason) {
    case PermissionGap::Reason::privacy:
        return QStringLiteral("privacy");
    case PermissionGap::Reason::ownership:
        return QStringLiteral("ownership");
    case PermissionGap::Reason::other:
        break;
    }
    return QStringLiteral("other");
}

// Returns nullopt when the capacity of the folder's volume cannot be read, so zeros never stand in
// for a failed read.
std::optional<VolumeState> VolumeState::read(const QString &folder)
{
    const auto capacity = platform::LinuxVolumeSpace().read(folder);
    if (!capacity)
        return std::nullopt;
    // Unlike macOS, Linux clears no space by itself: important-use capacity is the available space.
    const qint64 available = qint64(capacity->availableBytes);
    return VolumeState { qint64(capacity->totalBytes), available, available };
}

QString shortCode(const QString &text)
{
    quint64 h = 0xcbf29ce484222325ULL;
    // The step through quint8 matters where char is signed: byte 0xC3 would otherwise widen to a
    // number with all its upper bits set and give another hash.
    for (const char byte : text.toUtf8()) {
        h ^= quint64(quint8(byte));
        h *= 0x100000001b3ULL;
    }
    // Mixes bits 24 to 47 into the lowest 24 and keeps those. Small values are padded, so 0xab
    // becomes "0000ab". With about 16.8 million codes, two texts can share one.
    const quint64 v = ((h >> 24) ^ h) & 0xFFFFFF;
    return QStringLiteral("%1").arg(v, 6, 16, QLatin1Char('0'));
}

// The inode ties the id to the thing measured: a folder replaced at the same path by one with
// another inode gets a new id, and the old id then finds nothing.
QString StorageReport::Item::toolID() const
{
    const QString text
        = parts.join(QLatin1Char('/')) + QLatin1Char('#') + QString::number(measurement.identity.inode);
    return category + QLatin1Char(':') + shortCode(text);
}

qint64 StorageReport::Category::unreadableCount() const
{
    return std::count_if(items.begin(), items.end(), [](const Item &item) {
        return item.readiness.kind() == Readiness::Case::unreadable;
    });
}

bool StorageReport::Category::isUnreadable() const
{
    // An empty category is not unreadable; without the first test 0 == 0 would make it so.
    return !items.isEmpty() && unreadableCount() == items.size();
}

bool StorageReport::Category::isLowerBound() const
{
    // One unreadable item, or one with refused parts, is enough to make the sizes a minimum.
    return unreadableCount() > 0 || std::any_of(items.begin(), items.end(), [](const Item &item) {
               return item.hasUnreadableParts();
           });
}

bool StorageReport::Category::preconditionHolds() const
{
    // An empty category fails here too, although no item in it is waiting.
    return !items.isEmpty() && readyCount == items.size();
}

bool StorageReport::Category::comesBack() const
{
    const Rule *rule = RuleTable::builtIn().rule(id);
    // A category without a built-in rule counts as coming back.
    return !rule || rule->comesBack;
}

QStringList StorageReport::Category::closedLibraryNames() const
{
    QStringList names;
    for (const Item &item : items) {
        for (QString name : item.measurement.tally.closedLibraries) {
            // Only the last extension goes: "Trip 2.1.photoslibrary" becomes "Trip 2.1". A name
            // whose only dot is its first character stays whole. Libraries that differ only by
            // extension are listed once.
            const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
            if (dot > 0)
                name.truncate(dot);
            if (!names.contains(name))
                names << name;
        }
    }
    return names;
}

const StorageReport::Category *StorageReport::category(const QString &id) const
{
    for (const Category &category : categories)
        if (category.id == id)
            return &category;
    return nullptr;
}

const StorageReport::Item *StorageReport::item(const QString &toolID) const
{
    // The part before the first colon selects the category, so a category id must not contain one.
    // A text without a colon may find a category but no item, since every toolID has a colon.
    const qsizetype colon = toolID.indexOf(QLatin1Char(':'));
    const Category *found = category(colon < 0 ? toolID : toolID.left(colon));
    if (!found)
        return nullptr;
    for (const Item &item : found->items)
        if (item.toolID() == toolID)
            return &item;
    return nullptr;
}

// The common base for what can be freed now: freeableNowBytes sums it and StoragePolicy::advice
// proposes from it. Largest first; equal sizes keep the report's order.
QList<const StorageReport::Category *> StorageReport::readyCategories() const
{
    QList<const Category *> result;
    for (const Category &category : categories)
        if (category.safety == SafetyClass::a && category.isPlannable && category.readyBytes > 0)
            result << &category;
    std::stable_sort(result.begin(), result.end(),
                     [](const Category *x, const Category *y) { return x->readyBytes > y->readyBytes; });
    return result;
}

qint64 StorageReport::freeableNowBytes() const
{
    qint64 sum = 0;
    for (const Category *category : readyCategories())
        sum += category->readyBytes;
    return sum;
}

qint64 StorageReport::waitingBytes() const
{
    qint64 sum = 0;
    for (const Category &category : categories)
        if (category.safety == SafetyClass::a && category.isPlannable)
            sum += std::max<qint64>(0, category.reclaimableBytes - category.readyBytes);
    // Held at zero for each category, so one whose ready bytes exceed its reclaimable bytes does
    // not reduce the others' share.
    return sum;
}

qint64 StorageReport::ownersToolBytes() const
{
    qint64 sum = 0;
    for (const Category &category : categories)
        if (category.safety == SafetyClass::a && !category.isPlannable)
            sum += category.reclaimableBytes;
    return sum;
}

qint64 StorageReport::reviewBytes() const
{
    // Read from the totals rather than summed from the categories, so it is right only if totals
    // was filled to match them. A missing class counts as zero.
    return totals.contains(SafetyClass::b) ? totals.value(SafetyClass::b).reclaimableBytes : 0;
}

qint64 StorageReport::setAsideBytes() const
{
    qint64 sum = 0;
    // Counts ready bytes only, whereas pointedAtBytes takes the reclaimable bytes of the class b
    // categories that cannot be planned.
    for (const Category &category : categories)
        if (category.safety == SafetyClass::b && category.isPlannable)
            sum += category.readyBytes;
    return sum;
}

qint64 StorageReport::pointedAtBytes() const
{
    qint64 sum = 0;
    for (const Category &category : categories)
        if (category.safety == SafetyClass::b && !category.isPlannable)
            sum += category.reclaimableBytes;
    return sum;
}

qint64 StorageReport::heldBytes() const
{
    qint64 sum = 0;
    for (const HeldItem &item : held)
        sum += item.bytes;
    return sum;
}

qint64 StorageReport::measuredBytes() const
{
    // Adds full sizes, not reclaimable ones, and includes what is already in the holding folder.
    qint64 sum = heldBytes();
    for (const Category &category : categories)
        sum += category.bytes;
    return sum;
}

QList<const StorageReport::Item *> StorageReport::setAsideItems() const
{
    QList<const Item *> result;
    for (const Category &category : categories)
        if (category.safety == SafetyClass::b && category.isPlannable)
            for (const Item &item : category.items)
                if (item.readiness.isReady())
                    result << &item;
    // The path settles equal sizes, because std::sort does not keep the order of equals and the
    // list could otherwise vary.
    std::sort(result.begin(), result.end(), [](const Item *x, const Item *y) {
        if (x->reclaimableBytes != y->reclaimableBytes)
            return x->reclaimableBytes > y->reclaimableBytes;
        return x->path < y->path;
    });
    return result;
}

std::optional<QString> StorageReport::largestWaitingReason() const
{
    // Sums each reason across categories before comparing: one that holds 2 GB in each of two
    // categories beats one that holds 3 GB in a single category.
    QMap<QString, qint64> sums;
    for (const Category &category : categories)
        if (category.safety == SafetyClass::a && category.isPlannable)
            for (const Waiting &group : category.waiting)
                sums[group.reason] += group.bytes;
    std::optional<QString> best;
    qint64 bestBytes = 0;
    for (auto it = sums.cbegin(); it != sums.cend(); ++it) { // ascending by reason: ties keep the first
        if (!best || it.value() > bestBytes) {
            best = it.key();
            bestBytes = it.value();
        }
    }
    return best;
}

QStringList StorageReport::unreadPlaceCategories() const
{
    QSet<QString> named;
    // A gap tied to no category cannot be assigned to a rule and is passed over.
    for (const PermissionGap &gap : gaps)
        if (gap.category)
            named.insert(*gap.category);
    QStringList result;
    for (const Rule &rule : RuleTable::builtIn().rules()) {
        const Category *found = category(rule.id);
        // Listed when a gap names the category and the report lacks it, or when all its items are
        // unreadable. A category read in part is left out despite its gaps. Going through the
        // rules gives their order and lists no id that the table lacks.
        if ((named.contains(rule.id) && !found) || (found && found->isUnreadable()))
            result << rule.id;
    }
    return result;
}

} // namespace orvane::storage

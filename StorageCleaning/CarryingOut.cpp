/*
 * Carries out a cleaning plan item by item, either deleting an item for good or moving it into a
 * holding folder from which it can be put back. carryOutItems runs freshChecks on an item first
 * and passes the admitted entry, with its parent folder held open, to deleteForGood or setAside.
 * Both act through open descriptors and single names, not whole paths, so the entry that was
 * checked is looked up in the same folder when it is acted on. Failures become sentences in the
 * item's outcome and the loop goes on; the receipt is totalled at the end.
 */
#include "OrvaneCore/Wording.h"
#include "Platform/FileSystem.h"
#include "Platform/Paths.h"
#include "StorageCleaning/HoldingFolder.h"
#include "StorageCleaning/HoldingShelf.h"
#include "StorageCleaning/StorageCleaner.h"

#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvane::storage {
namespace {

// Used when a folder on the way to the item's slot could not be made or entered; couldNotOpen
// covers a home or holding folder that could not be opened as the plan knew it.
const char *const couldNotPrepare = "The holding folder could not be prepared, so it was left where it is.";
const char *const couldNotOpen = "The holding folder could not be opened, so it was left where it is.";

QString text(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// The result must outlive each use of its constData(); a temporary inside a call lasts until that
// call returns.
QByteArray bytes(const QString &name)
{
    return name.toUtf8();
}

// A folder made in the holding folder by one set-aside, to be taken away again if the move fails.
struct Made {
    // Keeping the reference lets removeMade work on the very folder the new one was made in,
    // without a path.
    FolderRef parent;
    QString name;
};

// Goes from last made to first, since a parent can only be removed once its child is gone.
// AT_REMOVEDIR takes empty folders only, so anything put inside meanwhile survives, and failures
// are ignored.
void removeMade(const QList<Made> &made)
{
    for (auto it = made.crbegin(); it != made.crend(); ++it)
        ::unlinkat(it->parent->descriptor(), bytes(it->name).constData(), AT_REMOVEDIR);
}

// Makes (when missing) and opens one folder below `parent`; records what it made.
std::optional<FolderRef> makeBelow(const FolderRef &parent, const QString &name, bool mustBeNew,
                                   QList<Made> &made)
{
    // The folder is recorded before it is opened, so it can be removed even if opening fails.
    // EEXIST says only that the name is taken, perhaps by a file, so the open below still has to
    // succeed.
    if (::mkdirat(parent->descriptor(), bytes(name).constData(), 0755) == 0)
        made << Made { parent, name };
    else if (errno != EEXIST || mustBeNew)
        return std::nullopt;
    auto opened = openBelow(*parent, name);
    if (std::holds_alternative<int>(opened))
        return std::nullopt;
    return std::get<FolderRef>(opened);
}

// Gives -1 when the status can't be read, which callers then see as a mismatch with the item's
// device.
qint64 deviceOf(int descriptor)
{
    struct stat status { };
    return ::fstat(descriptor, &status) == 0 ? qint64(status.st_dev) : -1;
}

} // namespace

// Takes errno values, including those returned by openBelow and the platform move. Unlisted ones
// keep their number in the sentence.
QString StorageCleaner::problemSentence(int error)
{
    switch (error) {
    case EPERM:
    case EACCES:
        return text("Part of it is locked or belongs to someone else, and was left in place.");
    case ENOENT:
        return text("Part of it was already gone.");
    case EBUSY:
        return text("Part of it is in use, and was left in place.");
    case EXDEV:
        return text("It is on another disk.");
    case ENOTEMPTY:
        return text("Something was added to it while it was being deleted; what is left stays.");
    default:
        return QStringLiteral("This computer did not allow it (error ") + QString::number(error)
            + QStringLiteral(").");
    }
}

// Returns a refusal only for growth beyond the allowance; shrinking always passes.
std::optional<QString> StorageCleaner::grewPastShown(qint64 planned, qint64 fresh)
{
    // A flat 1,000,000 bytes below 20,000,000, then a twentieth; the two meet at 20,000,000. An
    // item shown at 100,000,000 may thus hold 105,000,000 now, but one byte more is refused.
    const qint64 allowance = planned < 20'000'000 ? 1'000'000 : planned / 20;
    if (planned + allowance >= fresh)
        return std::nullopt;
    return QStringLiteral("It held ") + byteCountText(planned)
        + QStringLiteral(" when you were shown it and holds ") + byteCountText(fresh)
        + QStringLiteral(" now. Ask again to see what is there.");
}

// Gives either the admitted entry with its new measurement or the reason to leave the item alone.
// The order matters: size and readiness mean something only once the entry is known to be the one
// in the plan.
std::variant<StorageCleaner::Checked, QString> StorageCleaner::freshChecks(const CleanPlan::Item &item,
                                                                           const CleanPlan &plan,
                                                                           const RunningApps &running) const
{
    const QDateTime now = m_now();
    const ItemGuard guard(m_table == &RuleTable::builtIn() ? RuleTable::forHome(plan.home) : *m_table,
                          plan.home);
    auto admitted = guard.admit(item.category, item.parts, item.measurement);
    if (auto *refusal = std::get_if<ItemGuard::Refusal>(&admitted))
        return refusal->reason;
    ItemGuard::Admitted entry = std::get<ItemGuard::Admitted>(std::move(admitted));
    TreeSizer sizer(std::make_shared<ScanLedger>(QSet<FileIdentity>(), std::make_shared<CancelFlag>()));
    // Measured by name inside the parent that the guard opened, the same parent the deletion or
    // move will use.
    const auto fresh = sizer.measure(entry.name, *entry.parent, item.path, measurementNeeds(entry.rule));
    // Comparing the identity as well as the kind catches an item replaced by another of the same
    // name.
    if (!fresh || fresh->kind != item.measurement.kind || fresh->identity != item.measurement.identity)
        return text("It changed while Orvane was checking it.");
    const Readiness readiness
        = Readiness::assess(*fresh, entry.rule, item.parts, item.path, running, now, deviceNumber(plan.home));
    if (!readiness.isReady())
        return readiness.said().value_or(QString());
    if (auto grown = grewPastShown(item.bytes, fresh->tally.reclaimableBytes))
        return *grown;
    return Checked { std::move(entry), *fresh, now };
}

// Adds one outcome for each item, in plan order, whether or not it could be cleaned.
CleanReceipt StorageCleaner::carryOutItems(const CleanPlan &plan) const
{
    using Clock = std::chrono::steady_clock;
    const auto before = availableSpace(plan.home);
    CleanReceipt receipt;
    receipt.plan = plan.id;
    RunningApps running = m_running();
    Clock::time_point readAt = Clock::now();
    for (const CleanPlan::Item &item : plan.items) {
        // Reading what runs is costly: at most once a second, however many items there are.
        if (Clock::now() - readAt >= std::chrono::seconds(1)) {
            running = m_running();
            // Taken after the reading, so the time the reading itself needs does not count towards
            // the second.
            readAt = Clock::now();
        }
        // Starts with zero bytes, which is what an item left alone keeps.
        CleanReceipt::Outcome outcome { item, CleanReceipt::LeftAlone {}, 0, 0 };
        auto checked = freshChecks(item, plan, running);
        if (auto *reason = std::get_if<QString>(&checked)) {
            outcome.result = CleanReceipt::LeftAlone { *reason };
            receipt.outcomes << outcome;
            continue;
        }
        const Checked &passed = std::get<Checked>(checked);
        const qint64 fresh = passed.measurement.tally.reclaimableBytes;
        // The rule admitted just now decides between holding and deleting, not the action stored
        // in the plan's item.
        outcome.result = passed.admitted.rule.method.kind == FreeMethod::Kind::hold
            ? setAside(passed.admitted, item.parts, plan)
            : deleteForGood(passed.admitted, item.path, fresh);
        if (std::holds_alternative<CleanReceipt::Removed>(outcome.result)) {
            outcome.measuredBytes = fresh;
            outcome.freedBytes = fresh;
        } else if (const auto *partly = std::get_if<CleanReceipt::PartlyRemoved>(&outcome.result)) {
            outcome.measuredBytes = fresh;
            // With 500 bytes measured and 120 left, 380 count as freed.
            outcome.freedBytes = std::max<qint64>(fresh - partly->leftBytes, 0);
        } else if (const auto *held = std::get_if<CleanReceipt::Held>(&outcome.result)) {
            // freedBytes stays 0 because a held item still takes up the disk; its size goes into
            // heldBytes below. The undo entry pairs the place it is held at with the place it came
            // from.
            outcome.measuredBytes = fresh;
            receipt.undo << undo::Restore { held->at, item.path };
        }
        receipt.outcomes << outcome;
    }
    const auto after = availableSpace(plan.home);
    // Other programs use the disk too, so free space can drop during the run; the difference is
    // then reported as 0. It is set only when both readings succeeded.
    if (before && after)
        receipt.measuredFreedBytes = std::max<qint64>(*after - *before, 0);
    for (const CleanReceipt::Outcome &outcome : std::as_const(receipt.outcomes)) {
        receipt.freedBytes += outcome.freedBytes;
        if (std::holds_alternative<CleanReceipt::Held>(outcome.result))
            receipt.heldBytes += outcome.measuredBytes;
    }
    return receipt;
}

// Empties the folder depth first but leaves the folder itself to the caller. A failure is noted
// and the walk goes on, so one locked file does not keep its neighbours.
void StorageCleaner::deleteContents(const FolderRef &folder, qint64 device, QStringList &problems,
                                    qint64 &deletedCount)
{
    // A stack of its own rather than the call stack, so that depth costs open folders, not frames.
    struct Level {
        FolderRef folder;
        // A snapshot from when the level was opened. Entries added later are not seen and make the
        // removal of the folder fail as not empty.
        QList<std::pair<QString, EntryKind>> entries;
        // Already moved past the entry being worked on, so a child folder in progress is at next -
        // 1.
        qsizetype next = 0;
    };
    const auto readLevel = [&problems](const FolderRef &open) {
        Level level { open, {}, 0 };
        // An unreadable folder gets an empty list, so it is popped on the next turn and its
        // removal is still tried.
        if (auto entries = open->entries())
            level.entries = *entries;
        else
            problems << problemSentence(errno);
        return level;
    };
    std::vector<Level> levels;
    levels.push_back(readLevel(folder));
    while (!levels.empty()) {
        Level &top = levels.back();
        if (top.next == top.entries.size()) {
            levels.pop_back();
            // The starting folder has no level above it here; deleteForGood removes it.
            if (levels.empty())
                break;
            // Looked up after the pop, when the last level is the parent. If it took its first
            // entry, next is 1 and entries[0] names the finished child.
            const Level &parent = levels.back();
            const QByteArray name = bytes(parent.entries[parent.next - 1].first);
            // A folder that still holds something left behind fails as a consequence, so its error
            // is added only when no earlier problem explains it.
            if (::unlinkat(parent.folder->descriptor(), name.constData(), AT_REMOVEDIR) == 0)
                ++deletedCount;
            else if (problems.isEmpty())
                problems << problemSentence(errno);
            continue;
        }
        const auto &[name, kind] = top.entries[top.next++];
        if (kind != EntryKind::folder) {
            // A link is removed itself, never what it points to.
            if (::unlinkat(top.folder->descriptor(), bytes(name).constData(), 0) == 0)
                ++deletedCount;
            else
                problems << problemSentence(errno);
            continue;
        }
        auto opened = openBelow(*top.folder, name);
        if (std::holds_alternative<int>(opened)) {
            problems << problemSentence(std::get<int>(opened));
            continue;
        }
        const FolderRef child = std::get<FolderRef>(opened);
        // Compared with the item's own device before anything inside is read, so a mounted disk is
        // never emptied.
        if (deviceOf(child->descriptor()) != device) {
            problems << text("Another disk is attached inside it; that was left alone.");
            continue;
        }
        // Growing the vector can move its levels, so top must not be used after this; the next
        // turn fetches it again.
        levels.push_back(readLevel(child));
    }
}

// The result depends on what is found afterwards, not on which calls failed.
CleanReceipt::ItemResult StorageCleaner::deleteForGood(const ItemGuard::Admitted &item, const QString &path,
                                                       qint64 measuredBytes) const
{
    QStringList problems;
    qint64 deletedCount = 0;
    const QByteArray name = bytes(item.name);
    const int parent = item.parent->descriptor();
    if (item.folder) {
        deleteContents(item.folder, qint64(item.status.st_dev), problems, deletedCount);
        if (::unlinkat(parent, name.constData(), AT_REMOVEDIR) != 0 && problems.isEmpty())
            problems << problemSentence(errno);
    } else if (::unlinkat(parent, name.constData(), 0) != 0) {
        problems << problemSentence(errno);
    }
    struct stat status { };
    // Not following links matters here: a link whose target is missing would otherwise look as if
    // it were gone.
    if (::fstatat(parent, name.constData(), &status, AT_SYMLINK_NOFOLLOW) != 0)
        return CleanReceipt::Removed {};
    // Still there with nothing deleted inside, so it was left alone rather than partly removed. A
    // single file that fails always ends here, as only deleteContents raises the count.
    if (deletedCount == 0)
        return CleanReceipt::LeftAlone { problems.value(0, text("It could not be deleted.")) };
    QString reason = problems.value(0, text("Part of it could not be deleted."));
    // Assumes everything is left until a complete measurement says otherwise, which makes the
    // freed amount 0.
    qint64 leftBytes = measuredBytes;
    TreeSizer sizer(std::make_shared<ScanLedger>(QSet<FileIdentity>(), std::make_shared<CancelFlag>()));
    const auto rest = sizer.measure(item.name, *item.parent, path, {});
    // A refusal means the tally misses something and can't be used. The minimum covers growth: 500
    // measured and 620 found gives 500 left, so freed bytes do not go below zero.
    if (rest && rest->tally.refusals() == 0)
        leftBytes = std::min(measuredBytes, rest->tally.reclaimableBytes);
    else
        reason += text(" What is left could not be measured, so none of it is counted as freed.");
    return CleanReceipt::PartlyRemoved { leftBytes, reason };
}

// Moves the item to Storage/plan/slot/ plus its own parent folders, and removes the folders it
// made if a later step fails.
CleanReceipt::ItemResult StorageCleaner::setAside(const ItemGuard::Admitted &item, const QStringList &parts,
                                                  const CleanPlan &plan) const
{
    // The holding folder is reached from the home folder the plan was made for, held open, each level
    // inside the one above (made when missing) and never through a link, and used only while it is the
    // folder the plan was made for: a home or a folder on the way swapped for a link while this runs can
    // never lead the item out of the home. Everything below it is made from its descriptor the same way.
    const std::optional<FolderRef> home = openPinnedHome(plan.home, plan.holdingPin);
    if (!home)
        return CleanReceipt::LeftAlone { text(couldNotOpen) };
    const Expected<OpenedHolding, HoldingFault> holding
        = openHolding(*home, plan.home, plan.holding, plan.holdingPin, true);
    if (!holding)
        return CleanReceipt::LeftAlone { text(holding.error() == HoldingFault::notMade ? couldNotPrepare
                                                                                       : couldNotOpen) };
    QList<Made> made;
    const auto storage = makeBelow(holding->folder, QStringLiteral("Storage"), false, made);
    if (!storage)
        return CleanReceipt::LeftAlone { text(couldNotPrepare) };
    made.clear(); // "Storage" stays, whatever happens below
    const QString planName = plan.id.toString(QUuid::WithoutBraces).toUpper();
    const QString slotName = QUuid::createUuid().toString(QUuid::WithoutBraces).left(8).toUpper();
    const auto planFolder = makeBelow(*storage, planName, false, made);
    // The slot must be new, so two items never share one; if the eight characters are already
    // taken, the item is left alone.
    const auto slot = planFolder ? makeBelow(*planFolder, slotName, true, made) : std::nullopt;
    if (!slot) {
        if (planFolder)
            ::unlinkat((*storage)->descriptor(), bytes(planName).constData(), AT_REMOVEDIR);
        return CleanReceipt::LeftAlone { text(couldNotPrepare) };
    }
    // The plan folder goes too when it is left empty (an earlier item of the plan may be in it).
    const auto undoMade = [&] {
        removeMade(made);
        ::unlinkat((*storage)->descriptor(), bytes(planName).constData(), AT_REMOVEDIR);
    };
    // A rename can't cross file systems, so this is settled before the inner folders are made.
    if (deviceOf((*slot)->descriptor()) != qint64(item.status.st_dev)) {
        undoMade();
        return CleanReceipt::LeftAlone { text(
            "The holding folder is on another disk, so it was left where it is.") };
    }
    FolderRef current = *slot;
    QString currentPath
        = holding->path + QStringLiteral("/Storage/") + planName + QLatin1Char('/') + slotName;
    // Rebuilds every part but the last, which is the item itself: a, b, c makes a/b in the slot.
    // With a single part the item goes straight into the slot.
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        const auto next = makeBelow(current, parts[i], false, made);
        if (!next) {
            undoMade();
            return CleanReceipt::LeftAlone { text(couldNotPrepare) };
        }
        current = *next;
        currentPath += QLatin1Char('/') + parts[i];
    }
    // Returns 0 or an error number. An existing entry of that name is not overwritten.
    const int moved = platform::moveWithoutReplacingAt(item.parent->descriptor(), bytes(item.name),
                                                       current->descriptor(), bytes(item.name));
    if (moved != 0) {
        undoMade();
        return CleanReceipt::LeftAlone { problemSentence(moved) };
    }
    // This path is only for the receipt and the undo entry; the move itself went through
    // descriptors.
    return CleanReceipt::Held { currentPath + QLatin1Char('/') + item.name };
}

} // namespace orvane::storage

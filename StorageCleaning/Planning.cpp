/*
 * Turns a choice of categories or items from a scan into a plan, and checks that plan again before
 * it is carried out. planCategories and planItems each turn their ids into candidates and refuse
 * the whole request at the first bad one; both end in planCandidates, which checks the scan, the
 * holding folder and then each item against the disk as it is now. The plan records the home, the
 * holding folder and its pin. carryOut relies on these when it checks age and holding folder once
 * more, before it hands over to carryOutItems.
 */
#include "Platform/Paths.h"
#include "StorageCleaning/HoldingFolder.h"
#include "StorageCleaning/StorageCleaner.h"
#include "StorageCleaning/StoragePolicy.h"
#include "StorageCleaning/Wording.h"

#include <QUrl>

#include <sys/stat.h>

namespace orvane::storage {
namespace {

CleanRefusal refuse(CleanRefusal::Kind kind, const QString &message)
{
    return CleanRefusal { kind, message };
}

// Shared by planning and carrying out; carryOut swaps the word "planned" for "touched", so the
// sentence must keep that word.
const char *const onAnotherDisk
    = "The holding folder is on another disk, so items cannot be set aside there. Nothing was planned.";

// Whether the holding folder the plan was made for lies on another disk than its home folder, as both are
// reached now without a path through the home; false when either cannot be reached so (each item's
// set-aside then says why) or the holding folder is still to be made (its slot's disk is judged then).
bool holdingOnAnotherDisk(const CleanPlan &plan)
{
    const std::optional<FolderRef> home = openPinnedHome(plan.home, plan.holdingPin);
    if (!home)
        return false;
    const Expected<OpenedHolding, HoldingFault> holding
        = openHolding(*home, plan.home, plan.holding, plan.holdingPin, false);
    if (!holding)
        return false;
    const std::optional<FileIdentity> homeIdentity = (*home)->identity();
    const std::optional<FileIdentity> holdingIdentity = holding->folder->identity();
    // Both identities have to be known before the devices are compared; a missing one counts as no
    // finding, not as another disk.
    return homeIdentity && holdingIdentity && homeIdentity->device != holdingIdentity->device;
}

bool isFresh(const QDateTime &at, const QDateTime &now, qint64 lifetime)
{
    if (!at.isValid())
        return false;
    // The age is negative when the clock was set back after the time was taken. A small step back,
    // up to clockTolerance, is accepted; a time further in the future is not fresh. Both limits
    // are inclusive: with a lifetime of 60 seconds, 60 passes and 61 does not.
    const double age = secondsBetween(at, now);
    return age <= double(lifetime) && age >= -double(StorageCleaner::clockTolerance);
}

} // namespace

StorageCleaner::StorageCleaner(RunningReader running, WallClock now)
    : StorageCleaner(RuleTable::builtIn(), std::move(running), std::move(now))
{
}

// The table is kept by pointer, not copied, so it must outlive the cleaner.
StorageCleaner::StorageCleaner(const RuleTable &table, RunningReader running, WallClock now)
    : m_table(&table)
    , m_running(std::move(running))
    , m_now(std::move(now))
{
}

QString StorageCleaner::clearableCategories(const RuleTable &table)
{
    QStringList ids;
    // Rules that set items aside are left out, because planCategories refuses them as a whole;
    // listing them in its messages would offer a choice that fails.
    for (const Rule &rule : table.actionableRules())
        if (rule.method.kind == FreeMethod::Kind::remove)
            ids << rule.id;
    return ids.join(QStringLiteral(", "));
}

QString StorageCleaner::neverFreedReason(const Rule &rule)
{
    switch (rule.method.kind) {
    case FreeMethod::Kind::remove:
    case FreeMethod::Kind::hold:
        return rule.title
            + QStringLiteral(" is outside the home folder, and Orvane never deletes anything there.");
    case FreeMethod::Kind::show:
        return rule.title + QStringLiteral(" is yours, so Orvane only shows its size and never deletes it.");
    case FreeMethod::Kind::never:
        return rule.title + QStringLiteral(" is looked after by the system. Orvane never touches it.");
    // The owner's tool case leaves the switch for the sentence below, which ends with the rule's
    // own instruction.
    case FreeMethod::Kind::ownersTool:
        break;
    }
    return QStringLiteral("Orvane does not delete ") + titleInSentence(rule.title)
        + QStringLiteral(" itself: only the tool that owns it can do that safely. ")
        + rule.method.instruction;
}

QString StorageCleaner::allowedBecause(const Rule &rule, const QStringList &parts, const RunningApps &running)
{
    const QString clause = rule.method.kind == FreeMethod::Kind::hold
        ? QStringLiteral(
            "you chose it, and it is set aside in Orvane's holding folder, not deleted, from where "
            "it can be put back (class B)")
        : QStringLiteral("it is deleted for good, which ")
            + rule.cost.value_or(QStringLiteral("nothing brings back")) + QStringLiteral(" (class A)");
    // The storage:: prefix picks the free function that words the checks; the bare name would find
    // this member instead. A rule without a cost reads "it is deleted for good, which nothing
    // brings back (class A)".
    return QStringLiteral("The rule for ") + titleInSentence(rule.title) + QStringLiteral(" matches it: ")
        + clause + QStringLiteral(". Checked now: ") + storage::allowedBecause(rule, parts, running)
        + QLatin1Char('.');
}

// Returns the sentence to show when the folder cannot be used, or nothing when it can. The checks
// on its place run for every plan, while the disk is compared just when the caller asks for it.
std::optional<QString> StorageCleaner::holdingProblem(const QString &holding, const QString &home,
                                                      bool needsSameDisk, const RuleTable &table)
{
    if (!holding.startsWith(QLatin1Char('/')))
        return QStringLiteral(
            "The holding folder's location could not be worked out, so nothing was planned.");
    const QString resolved = platform::resolvedPath(holding);
    // The home folder is the first argument: the question is whether it lies in the holding
    // folder. For the home /home/u, both /home and /home/u are refused as holding folders.
    if (platform::isSameOrInside(home, resolved))
        return QStringLiteral("The holding folder contains the home folder, so nothing was planned.");
    if (const std::optional<QString> inHome = platform::pathInside(resolved, home)) {
        const QStringList components = splitPath(*inHome);
        // Every leading part of the path is tried, down to the holding folder itself, since
        // clearing any folder above it would take the held items along. For A/B/Hold these are A,
        // A/B and A/B/Hold.
        for (qsizetype length = 1; length <= components.size(); ++length) {
            const auto match = table.match(components.mid(0, length), Anchor::home);
            if (match && match->rule->isActionable())
                return QStringLiteral("The holding folder is inside ") + titleInSentence(match->rule->title)
                    + QStringLiteral(", which Orvane may clear. Nothing was planned.");
        }
        for (qsizetype i = 0; i < table.rules().size(); ++i) {
            const Rule &rule = table.rules()[i];
            if (!rule.isActionable())
                continue;
            // This is the opposite case, where a rule's items would lie below the holding folder.
            // With the holding folder at A and a pattern A/B/C, the first component of the pattern
            // matches, so it is refused. Patterns of equal or shorter length were covered by the
            // loop above. The compiled patterns are read by the same index as the rules.
            for (const QStringList &pattern : table.compiled()[i].patterns)
                if (pattern.size() > components.size()
                    && prefixMatches(pattern.mid(0, components.size()), components))
                    return QStringLiteral("The holding folder contains ") + titleInSentence(rule.title)
                        + QStringLiteral(", which Orvane may clear. Nothing was planned.");
        }
    }
    if (needsSameDisk) {
        QString nearest = resolved;
        struct stat status { };
        // The holding folder may not exist yet, so the walk goes up to the nearest place that
        // does: if /home/u/X/Y and /home/u/X are missing, /home/u is looked at. The tests for "/"
        // and for an empty path end the loop when nothing can be read.
        while (::stat(nearest.toUtf8().constData(), &status) != 0 && nearest != QLatin1String("/")
               && !nearest.isEmpty())
            nearest = platform::parentPath(nearest);
        struct stat homeStatus { };
        // The loop may also have ended on a failure, so the status is read again here. A failed
        // look at either folder is treated like a different disk.
        if (::stat(nearest.toUtf8().constData(), &status) != 0
            || ::stat(home.toUtf8().constData(), &homeStatus) != 0 || status.st_dev != homeStatus.st_dev)
            return QString::fromUtf8(onAnotherDisk);
    }
    return std::nullopt;
}

StorageCleaner::Planned StorageCleaner::planCategories(const QStringList &categories,
                                                       const StorageReport &report, const Scope &scope) const
{
    QList<const Rule *> accepted;
    for (const QString &id : categories) {
        // A category named twice is taken once; otherwise its items would be planned twice.
        if (std::any_of(accepted.begin(), accepted.end(), [&](const Rule *rule) { return rule->id == id; }))
            continue;
        const Rule *rule = m_table->rule(id);
        if (!rule)
            return unexpected(refuse(CleanRefusal::Kind::unknownCategory,
                                     quoted(id)
                                         + QStringLiteral(" is not a storage category. The categories Orvane "
                                                          "can clear are: ")
                                         + clearableCategories(*m_table) + QLatin1Char('.')));
        // What passes here is in the home folder and is either class A with removal or class B
        // with setting aside. A rule whose class and method disagree is refused.
        if (rule->anchor != Anchor::home || rule->safety == SafetyClass::c || rule->safety == SafetyClass::d
            || (rule->safety == SafetyClass::a && rule->method.kind != FreeMethod::Kind::remove)
            || (rule->safety == SafetyClass::b && rule->method.kind != FreeMethod::Kind::hold))
            return unexpected(refuse(CleanRefusal::Kind::neverFreed, neverFreedReason(*rule)));
        // Class B is refused only after the test above, so the advice to choose item by item is
        // not given for a rule that could never be freed.
        if (rule->safety == SafetyClass::b)
            return unexpected(
                refuse(CleanRefusal::Kind::itemByItem,
                       rule->title
                           + QStringLiteral(" are never taken as a whole. The owner chooses each item by "
                                            "name, and only those are set aside.")));
        accepted << rule;
    }
    if (accepted.isEmpty())
        return unexpected(
            refuse(CleanRefusal::Kind::unknownCategory,
                   QStringLiteral("No category was chosen. The categories Orvane can clear are: ")
                       + clearableCategories(*m_table) + QLatin1Char('.')));
    QList<Candidate> candidates;
    for (const Rule *rule : accepted)
        if (const StorageReport::Category *category = report.category(rule->id))
            for (const StorageReport::Item &item : category->items)
                candidates << Candidate { *rule, item };
    return planCandidates(candidates, report, scope);
}

StorageCleaner::Planned StorageCleaner::planItems(const QStringList &items, const StorageReport &report,
                                                  const Scope &scope) const
{
    QList<Candidate> candidates;
    for (const QString &id : items) {
        if (std::any_of(candidates.begin(), candidates.end(),
                        [&](const Candidate &c) { return c.item.toolID() == id; }))
            continue;
        const QString notAnItem
            = quoted(id) + QStringLiteral(" is not the id of an item in the scan. Nothing was planned.");
        // The category is the part of the id before its first colon: "x:y:z" is looked up under
        // "x".
        const StorageReport::Category *category = report.category(id.section(QLatin1Char(':'), 0, 0));
        QList<const StorageReport::Item *> found;
        if (category)
            for (const StorageReport::Item &item : category->items)
                if (item.toolID() == id)
                    found << &item;
        // Exactly one item must carry the id. None means it is not in this scan, and two would
        // leave open which one was meant.
        if (found.size() != 1)
            return unexpected(refuse(CleanRefusal::Kind::unknownItem, notAnItem));
        const Rule *rule = m_table->rule(found.first()->category);
        if (!rule)
            return unexpected(refuse(CleanRefusal::Kind::unknownItem, notAnItem));
        // Just class B items in the home folder that are set aside can be chosen by name; items of
        // a category that is deleted as a whole are refused here.
        if (rule->anchor != Anchor::home || rule->safety != SafetyClass::b
            || rule->method.kind != FreeMethod::Kind::hold)
            return unexpected(
                refuse(CleanRefusal::Kind::unknownItem,
                       found.first()->name + QStringLiteral(" is in ") + titleInSentence(rule->title)
                           + QStringLiteral(", which is not set aside item by item. Nothing was planned.")));
        candidates << Candidate { *rule, *found.first() };
    }
    if (candidates.isEmpty())
        return unexpected(refuse(CleanRefusal::Kind::unknownItem,
                                 QStringLiteral("No item was chosen. Nothing was planned.")));
    return planCandidates(candidates, report, scope);
}

StorageCleaner::Planned StorageCleaner::planCandidates(const QList<Candidate> &candidates,
                                                       const StorageReport &report, const Scope &scope) const
{
    // The time is read once, so the scan and all items are judged by the same moment.
    const QDateTime now = m_now();
    const auto home = realPath(platform::urlPath(scope.home));
    // The home folder's real path must equal the one the scan recorded, since the items' parts are
    // relative to that folder.
    if (!home || *home != report.home)
        return unexpected(refuse(CleanRefusal::Kind::staleScan,
                                 QStringLiteral("That scan is of another home folder. Scan again.")));
    if (!isFresh(report.at, now, scanLifetime))
        return unexpected(
            refuse(CleanRefusal::Kind::staleScan,
                   QStringLiteral("That scan is more than 15 minutes old. Scan again so the figures are "
                                  "current.")));
    // The disk matters just for an item that will really be set aside. Items that are not ready
    // are left alone below, and deletions move nothing.
    const bool needsSameDisk = std::any_of(candidates.begin(), candidates.end(), [](const Candidate &c) {
        return c.rule.method.kind == FreeMethod::Kind::hold && c.item.readiness.isReady();
    });
    const QString holding = platform::urlPath(scope.holding);
    if (const auto problem = holdingProblem(holding, *home, needsSameDisk, *m_table))
        return unexpected(refuse(CleanRefusal::Kind::holdingUnusable, *problem));

    // One look at the running apps serves the whole plan, so two items cannot be judged by
    // different answers.
    const RunningApps running = m_running();
    const ItemGuard guard(*m_table, *home);
    CleanPlan plan;
    for (const Candidate &candidate : candidates) {
        const Rule &rule = candidate.rule;
        const StorageReport::Item &item = candidate.item;
        const auto leaveAlone = [&](const QString &reason) {
            plan.leftAlone << CleanPlan::LeftAlone { rule.id, item.name, item.reclaimableBytes, reason };
        };
        // The scan already found this item not ready, so it is listed with its reason and does not
        // stop the others.
        if (!item.readiness.isReady()) {
            leaveAlone(item.readiness.said().value_or(QString()));
            continue;
        }
        std::optional<ItemGuard::Refusal> refusal;
        // Copies, because a new measurement may replace them; the plan must carry the figures that
        // were checked last.
        ItemFacts measurement = item.measurement;
        QDateTime measuredAt = item.measuredAt;
        // The guard looks at the item again by its rule and parts, and on success gives the open
        // parent folder that the new measurement works from.
        auto admitted = guard.admit(rule.id, item.parts, item.measurement);
        if (auto *refused = std::get_if<ItemGuard::Refusal>(&admitted)) {
            refusal = *refused;
        } else {
            const auto &entry = std::get<ItemGuard::Admitted>(admitted);
            // An old or undated measurement is taken again. With a freshness of 60 seconds, one
            // that is 61 seconds old is repeated and one that is 60 seconds old is kept.
            if (!measuredAt.isValid() || secondsBetween(measuredAt, now) > double(measurementFreshness)) {
                TreeSizer sizer(
                    std::make_shared<ScanLedger>(QSet<FileIdentity>(), std::make_shared<CancelFlag>()));
                const auto fresh
                    = sizer.measure(entry.name, *entry.parent, item.path, measurementNeeds(entry.rule));
                // Kind and identity must be the same, or another object now has that name. A
                // changed size alone is accepted, and the new figure goes into the plan.
                if (!fresh || fresh->kind != measurement.kind || fresh->identity != measurement.identity) {
                    refusal = ItemGuard::Refusal { QStringLiteral("It changed while Orvane was checking it."),
                                                   false };
                } else {
                    measurement = *fresh;
                    measuredAt = now;
                }
            }
            if (!refusal) {
                // Readiness is assessed even when the measurement was still fresh, because an app
                // may have been started since the scan.
                const Readiness readiness = Readiness::assess(measurement, entry.rule, item.parts, item.path,
                                                              running, now, deviceNumber(*home));
                if (!readiness.isReady())
                    refusal = ItemGuard::Refusal { readiness.said().value_or(QString()), false };
            }
        }
        if (refusal) {
            // A lasting refusal would be the same after another scan, so just this item is left
            // out. Any other one means the scan no longer fits the disk, and the whole plan is
            // dropped, including the items already accepted.
            if (refusal->isLasting) {
                leaveAlone(refusal->reason);
                continue;
            }
            return unexpected(
                refuse(CleanRefusal::Kind::changedSinceScan,
                       item.name + QStringLiteral(" in ") + titleInSentence(rule.title)
                           + QStringLiteral(" changed since the scan. ") + refusal->reason
                           + QStringLiteral(" Nothing was planned and nothing was touched. Scan again.")));
        }
        plan.items << CleanPlan::Item { item.toolID(),
                                        rule.id,
                                        rule.title,
                                        item.name,
                                        item.path,
                                        measurement.tally.reclaimableBytes,
                                        rule.safety,
                                        rule.method.kind == FreeMethod::Kind::hold
                                            ? CleanPlan::Action::hold
                                            : CleanPlan::Action::remove,
                                        allowedBecause(rule, item.parts, running),
                                        item.parts,
                                        measurement,
                                        measuredAt };
    }
    plan.id = QUuid::createUuid();
    // This is the time read at the start, so the time spent measuring counts towards the plan's
    // lifetime.
    plan.createdAt = now;
    plan.home = *home;
    plan.holding = holding;
    plan.holdingPin = HoldingPin::of(scope, *home);
    return plan;
}

StorageCleaner::CarriedOut StorageCleaner::carryOut(const CleanPlan &plan) const
{
    const QDateTime now = m_now();
    if (!isFresh(plan.createdAt, now, planLifetime))
        return unexpected(
            refuse(CleanRefusal::Kind::stalePlan,
                   QStringLiteral("That was shown more than 8 minutes ago, and the disk has moved on "
                                  "since. Nothing was touched. Ask again to see what is there now.")));
    // Checked once, before any item is touched: a refusal after deletions would leave them unreported.
    const bool holds = std::any_of(plan.items.begin(), plan.items.end(), [](const CleanPlan::Item &item) {
        // A plan of deletions alone skips the holding folder checks below, as nothing in it will
        // be moved there.
        return item.action == CleanPlan::Action::hold;
    });
    if (holds) {
        // The disks are compared through the folders themselves: a look by path through the home folder
        // could meet a link swapped in, or nothing at all, and call the holding folder's disk another.
        std::optional<QString> problem = holdingProblem(plan.holding, plan.home, false, *m_table);
        // The path check above is told not to compare disks, because holdingOnAnotherDisk does
        // that through opened folders, and it runs only if the place itself is acceptable.
        if (!problem && holdingOnAnotherDisk(plan))
            problem = QString::fromUtf8(onAnotherDisk);
        if (problem)
            return unexpected(refuse(CleanRefusal::Kind::holdingUnusable,
                                     problem->replace(QStringLiteral("planned"), QStringLiteral("touched"))));
    }
    return carryOutItems(plan);
}

} // namespace orvane::storage

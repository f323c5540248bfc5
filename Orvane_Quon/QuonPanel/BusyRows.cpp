/*
 * Turns a usage summary into the panel's short busy list and puts each row's name, description,
 * menu entries and quit question into words. Items of all usage groups become rows; the
 * application's own are set aside, the others are sorted and cut to two, and its own may then come
 * back with a separately measured figure. Naming runs from the most specific source to the
 * plainest: app, agent, known process, raw name. Nothing is kept between calls.
 */
#include "Orvane_Quon/QuonPanel/BusyRows.h"

#include "OrvaneCore/ApplicationName.h"
#include "OrvaneDesign/Format/OrvaneFormat.h"
#include "OrvaneMachineUI/Checkup/UsageSummary.h"
#include "OrvaneSpec/Health/ProcessAbout.h"

#include <algorithm>
#include <cmath>

namespace orvane::quon {

namespace {

BusyRow busyRowOf(const machineui::UsageItem &item)
{
    BusyRow row;
    // An agent's name takes the place of the process name here, so later lookups by `row.name` get
    // the agent's name when there is one.
    row.name = item.agentName.value_or(item.name);
    row.pid = item.main.pid;
    // Both tests must hold: an item in the apps group whose main process is of another kind is not
    // an app, and so never gets a quit entry.
    row.isApp = item.group == machineui::UsageGroup::apps && item.main.kind == ProcessKind::app;
    row.processes = int(item.processes.size());
    row.cpuPercent = item.cpu;
    row.memoryBytes = item.memory;
    return row;
}

void busiestFirst(QList<BusyRow> &rows)
{
    // Stable, so rows with equal figures keep the order in which their groups were gathered.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const BusyRow &a, const BusyRow &b) { return a.cpuPercent > b.cpuPercent; });
}

} // namespace

QList<BusyRow> BusyRows::rows(const std::optional<machineui::UsageSummary> &usage, qint32 ownPid,
                              std::optional<double> ownPercent)
{
    QList<BusyRow> gathered;
    if (usage) {
        for (const machineui::UsageGroup group : allCases<machineui::UsageGroup>())
            for (const machineui::UsageItem &item : usage->itemsOf(group))
                gathered.append(busyRowOf(item));
    }
    const auto isOwn
        = [ownPid](const BusyRow &row) { return row.pid == ownPid || row.name == applicationName; };
    QList<BusyRow> others;
    std::copy_if(gathered.cbegin(), gathered.cend(), std::back_inserter(others),
                 [&](const BusyRow &row) { return !isOwn(row); });
    busiestFirst(others);
    others = others.first(std::min<qsizetype>(2, others.size()));

    // All matching rows were kept out of `others`, but only the first can return. Without such a
    // row, or without a measured figure, the application is left out.
    const auto own = std::find_if(gathered.cbegin(), gathered.cend(), isOwn);
    if (own == gathered.cend() || !ownPercent)
        return others;
    // The size is tested first, so `others[1]` is read only when it exists. With others at 40 and
    // 10, an own figure of 25 gives 40 and 25; a figure of 10 is not greater and changes nothing.
    if (others.size() < 2 || *ownPercent > others[1].cpuPercent) {
        BusyRow ownRow = *own;
        ownRow.cpuPercent = *ownPercent;
        others.append(ownRow);
        busiestFirst(others);
        others = others.first(std::min<qsizetype>(2, others.size()));
    }
    return others;
}

QString BusyRows::displayName(const BusyRow &row, const ProcessNaming &naming)
{
    if (row.isApp)
        return row.name;
    // The callback may be unset, and calling an empty std::function throws, so it is tested before
    // the call.
    if (auto agent = naming.agentName ? naming.agentName(row.pid, row.name) : std::nullopt)
        return *agent;
    return knownProcessName(row.name).value_or(row.name);
}

QString BusyRows::kindLine(const BusyRow &row, const ProcessNaming &naming)
{
    if (row.isApp)
        return QStringLiteral("An app you have open.");
    if (auto agent = naming.agentName ? naming.agentName(row.pid, row.name) : std::nullopt)
        return *agent + QStringLiteral(" at work: an AI agent running on this computer.");
    if (auto entry = ProcessAbout::entry(row.name))
        return entry->busy.value_or(entry->about);
    if (naming.isSystem && naming.isSystem(row.pid))
        return QStringLiteral("Part of the system, busy right now.");
    // The figure is in percent of one core, so 50 is half a core however many the machine has.
    if (row.cpuPercent >= 50)
        return QStringLiteral("A program you started, busy right now.");
    return QStringLiteral("A program you started, running in the background.");
}

QList<BusyRows::Entry> BusyRows::actions(const BusyRow &row, std::optional<qint32> front, qint32 ownPid,
                                         bool runningApp, bool canAsk)
{
    // With no application in front, `front` is empty and equals no pid, so it does not hold back
    // the quit entry.
    QList<Entry> entries;
    // Never this process: the panel would offer to quit the application showing it.
    if (row.isApp && row.pid != ownPid && front != row.pid && runningApp && canAsk)
        entries.append({ Action::quit, QStringLiteral("Quit ") + row.name + QStringLiteral("…") });
    entries.append({ Action::showInActivity, QStringLiteral("Show in Activity") });
    return entries;
}

QString BusyRows::quitQuestion(const BusyRow &row)
{
    return QStringLiteral("Quit ") + row.name + QStringLiteral("?");
}

QString BusyRows::quitDetail(const BusyRow &row, const QLocale &locale)
{
    // Rounding to an integer has no defined result for NaN or infinity, so those get words
    // instead. A figure of 49.6 reads as 50% of a core.
    const QString share = std::isfinite(row.cpuPercent)
        ? design::OrvaneFormat::count(qint64(std::round(row.cpuPercent)), locale)
            + QStringLiteral("% of a core")
        : QStringLiteral("an unmeasured share of a core");
    return row.name + QStringLiteral(" is using ") + share + QStringLiteral(" and ")
        + design::OrvaneFormat::memory(row.memoryBytes, locale)
        + QStringLiteral(" of memory. It quits as its own Quit command does: with unsaved work it asks you "
                         "first.");
}

} // namespace orvane::quon

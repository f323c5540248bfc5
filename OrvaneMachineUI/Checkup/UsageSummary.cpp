/*
 * Turns one activity sample into the sorted, worded picture of what the computer is running.
 * UsageSummary::of claims the processes of agent sessions first, then gathers the remaining rows
 * by app or process name, so that no process counts twice. Sorting, group totals, the detail line
 * and the verdict follow in that order, because the first three work on the finished items. An
 * item's processor figure is percent of one core, while a group's share is a fraction of all
 * cores.
 */
#include "OrvaneMachineUI/Checkup/UsageSummary.h"

#include "OrvaneDesign/Format/OrvaneFormat.h"
#include "OrvaneMachineUI/Checkup/CheckupWords.h"
#include "OrvaneSpec/Health/ProcessAbout.h"

#include <QSet>

#include <algorithm>

namespace orvane::machineui {

namespace {

constexpr quint64 usageSummaryGiB = 1073741824ULL;

// Browsers by the names their apps show; Debian's own Firefox build among them.
const QSet<QString> &usageSummaryBrowsers()
{
    // Lookups match the whole name with its case. The set is built on the first call and shared by
    // later ones.
    static const QSet<QString> names = { "Google Chrome", "Safari", "Firefox", "Arc",      "Microsoft Edge",
                                         "Brave Browser", "Opera",  "Vivaldi", "Chromium", "Firefox ESR" };
    return names;
}

const QSet<QString> &usageSummaryEditors()
{
    static const QSet<QString> names
        = { "Xcode",         "Visual Studio Code", "Code",    "Cursor",   "Windsurf",     "Zed",
            "IntelliJ IDEA", "Android Studio",     "PyCharm", "WebStorm", "Sublime Text", "Nova" };
    return names;
}

quint64 usageSummaryMemoryOf(const ProcessRow &row)
{
    // A row with neither figure counts as 0, so it adds nothing to its item's sum.
    return row.memory.value_or(row.realMemory.value_or(0));
}

// The first sentence of an agent's description with its full stop; empty when it has none.
QString usageSummaryFirstSentence(const QString &about)
{
    // Empty pieces are skipped, so a leading full stop does not end the search. "Writes code. Runs
    // tests." gives "Writes code."
    for (const QString &piece : about.split(u'.')) {
        if (!piece.isEmpty())
            return piece + u'.';
    }
    return QString();
}

// Picks the sentence of a gathered item. A known browser or editor name wins over the process
// descriptions, and those win over the general wording by group and load.
QString usageSummaryGatheredSentence(const UsageItem &item, int cores, const QLocale &locale)
{
    // An empty list is worded as one process.
    const QString count = processesText(item.processes.size() < 2 ? 1 : item.processes.size());
    const QString memory = formatBytesOrDash(item.memory, locale);
    const QString percent = formatProcessorPercent(item.cpu, cores);
    if (usageSummaryBrowsers().contains(item.name)) {
        // Percent of one core: 80 is a tenth of a machine with 8 cores.
        if (item.cpu >= 80)
            return count + " and " + memory
                + " for its tabs. Busy now: a page may be playing video or running scripts.";
        return count + " and " + memory + " for its tabs and helpers. Normal for a browser.";
    }
    if (usageSummaryEditors().contains(item.name)) {
        if (item.cpu >= 80)
            return QStringLiteral("Busy now, indexing or building. It settles when the build ends.");
        return memory + " across " + count + ". Normal for a code editor.";
    }
    if (const std::optional<ProcessAbout::Entry> entry = ProcessAbout::entry(item.name)) {
        // A busy entry without a busy text of its own falls through to its usual description.
        if (item.cpu >= 20 && entry->busy)
            return *entry->busy;
        return entry->about;
    }
    switch (item.group) {
    case UsageGroup::apps:
        switch (item.load) {
        case UsageLoad::light:
            return "Quiet: " + memory + " of memory.";
        case UsageLoad::moderate:
            return "Busy, with " + memory + " in use. Normal while you work in it.";
        case UsageLoad::heavy:
            return "Using a lot right now: " + percent + " of the computer and " + memory
                + ". Quit it if you are not using it.";
        }
        break;
    case UsageGroup::background:
        if (item.cpu >= 20)
            return "Working in the background, using " + percent
                + " of the computer. If you don't need it now, quitting it frees the processor.";
        return QStringLiteral("Running in the background, quietly.");
    case UsageGroup::macOS:
        return item.cpu >= 20 ? QStringLiteral("Part of the system, busy right now.")
                              : QStringLiteral("Part of the system. Quiet.");
    // Agent items get their sentence in UsageSummary::of and do not pass through here.
    case UsageGroup::agents:
        break;
    }
    return QString();
}

// Names the busiest item of all groups. It needs the items already filled in, and its pointer
// stays good because the summary is not changed here.
QString usageSummaryDetail(const UsageSummary &summary, const ActivityTotals &totals, int cores)
{
    const UsageItem *busiest = nullptr;
    // Walks the groups in their declared order, since the hash has none to rely on. With the
    // strict comparison below, the first of two equally busy items is named each time.
    for (const UsageGroup group : allCases<UsageGroup>()) {
        const auto found = summary.items.constFind(group);
        if (found == summary.items.cend())
            continue;
        for (const UsageItem &item : *found) {
            if (!busiest || item.cpu > busiest->cpu)
                busiest = &item;
        }
    }
    QString detail;
    // Below 1 percent of one core, naming a busiest item would say nothing useful.
    if (!busiest || busiest->cpu < 1) {
        detail = QStringLiteral("Nothing is using much of the processor.");
    } else {
        QString label;
        // An agent goes by its name alone. A system process keeps its own name even when its row
        // belongs to an app, so the app is added: "name, part of app".
        if (busiest->group == UsageGroup::agents)
            label = busiest->name;
        else if (busiest->main.app && *busiest->main.app != busiest->name)
            label = busiest->name + ", part of " + *busiest->main.app;
        else
            label = processDisplayName(busiest->name);
        detail = label + " is the busiest, at " + formatProcessorPercent(busiest->cpu, cores)
            + " of the computer.";
    }
    if (totals.pressure != VitalsSnapshot::Pressure::normal)
        detail += QStringLiteral(" Memory is tight: quitting an app you are not using would help.");
    return detail;
}

} // namespace

QString title(UsageGroup group)
{
    switch (group) {
    case UsageGroup::apps:
        return QStringLiteral("Apps you use");
    case UsageGroup::agents:
        return QStringLiteral("AI agents");
    case UsageGroup::background:
        return QStringLiteral("Background helpers");
    case UsageGroup::macOS:
        return QStringLiteral("System itself");
    }
    return QString();
}

QString symbol(UsageGroup group)
{
    switch (group) {
    case UsageGroup::apps:
        return QStringLiteral("macwindow");
    case UsageGroup::agents:
        return QStringLiteral("sparkles");
    case UsageGroup::background:
        return QStringLiteral("gearshape.2");
    case UsageGroup::macOS:
        return QStringLiteral("apple.logo");
    }
    return QString();
}

QString word(UsageLoad load)
{
    switch (load) {
    case UsageLoad::light:
        return QStringLiteral("Light");
    case UsageLoad::moderate:
        return QStringLiteral("Moderate");
    case UsageLoad::heavy:
        return QStringLiteral("Heavy");
    }
    return QString();
}

UsageLoad loadLevel(double cpu, quint64 memory)
{
    // Either figure is enough, and the heavier test must come first. 10 percent with 3 GiB misses
    // both heavy limits, reaches 2 GiB and is moderate.
    if (cpu >= 80 || memory >= 6 * usageSummaryGiB)
        return UsageLoad::heavy;
    if (cpu >= 20 || memory >= 2 * usageSummaryGiB)
        return UsageLoad::moderate;
    return UsageLoad::light;
}

UsageSummary UsageSummary::of(const ActivitySample &sample, int cores, const QDateTime &now,
                              const QLocale &locale)
{
    // The count divides the group shares below, so it must not be zero.
    cores = std::max(cores, 1);
    UsageSummary summary;

    // Holds each process that belongs to a session, so that the second pass leaves it out of the
    // apps and helpers.
    QSet<qint32> agentPids;
    if (sample.agents) {
        QList<UsageItem> agentItems;
        for (const RunningAgent &agent : sample.agents->agents) {
            for (const AgentSession &session : agent.sessions) {
                for (const ProcessRow &row : session.processes)
                    agentPids.insert(row.pid);
                UsageItem item;
                // The root pid keeps two sessions of the same agent apart.
                item.id = "agent-" + QString::number(session.root.pid);
                item.name = agent.name;
                item.agentName = agent.name;
                item.group = UsageGroup::agents;
                item.main = session.root;
                item.processes = session.processes;
                item.session = session;
                item.cpu = session.cpuPercent();
                item.memory = session.memoryBytes();
                item.load = loadLevel(item.cpu, item.memory);
                item.sentence = usageSummaryFirstSentence(agent.about) + " Running for "
                    + formatTimeSince(session.root.started, now) + " with "
                    + (session.processes.size() == 1
                           ? QStringLiteral("1 process")
                           : QString::number(session.processes.size()) + " processes")
                    + ". " + (item.cpu >= 20 ? "Working now." : "Idle, or waiting for you.");
                agentItems.append(std::move(item));
            }
        }
        // A group without items stays out of the hash.
        if (!agentItems.isEmpty())
            summary.items.insert(UsageGroup::agents, agentItems);
    }

    // The hash has no order, so keys remembers the order in which names were first seen; it
    // decides between items that tie in the sort.
    QHash<QString, QList<ProcessRow>> gathered;
    QStringList keys;
    for (const ProcessRow &row : sample.rows) {
        if (agentPids.contains(row.pid))
            continue;
        // The prefix keeps a system process apart from an app or helper of the same name: "sync"
        // of the system gathers under "system-sync", another under "sync".
        const QString key
            = row.kind == ProcessKind::system ? "system-" + row.name : row.app.value_or(row.name);
        auto found = gathered.find(key);
        if (found == gathered.end()) {
            keys.append(key);
            found = gathered.insert(key, {});
        }
        found->append(row);
    }
    for (const QString &key : keys) {
        // Each key was inserted with a row, so this lookup adds nothing, the reference holds, and
        // there is a row to choose from below.
        const QList<ProcessRow> &rows = gathered[key];
        UsageItem item;
        const auto app = std::find_if(rows.begin(), rows.end(),
                                      [](const ProcessRow &r) { return r.kind == ProcessKind::app; });
        // The first app process stands for the item; without one, the lowest pid does.
        item.main = app != rows.end()
            ? *app
            : *std::min_element(rows.begin(), rows.end(),
                                [](const ProcessRow &a, const ProcessRow &b) { return a.pid < b.pid; });
        // One app process makes the whole item an app, whatever the kinds of its other rows.
        item.group = app != rows.end()              ? UsageGroup::apps
            : item.main.kind == ProcessKind::system ? UsageGroup::macOS
                                                    : UsageGroup::background;
        for (const ProcessRow &row : rows) {
            item.cpu += row.cpuPercent;
            item.memory += usageSummaryMemoryOf(row);
        }
        item.name = key.startsWith(u"system-") ? item.main.name : key;
        item.load = loadLevel(item.cpu, item.memory);
        item.id = key;
        item.processes = rows;
        item.sentence = usageSummaryGatheredSentence(item, cores, locale);
        summary.items[item.group].append(std::move(item));
    }

    // Busiest first, then the larger memory. The stable sort leaves full ties in the order they
    // were gathered.
    for (auto it = summary.items.begin(); it != summary.items.end(); ++it) {
        std::stable_sort(it->begin(), it->end(), [](const UsageItem &a, const UsageItem &b) {
            return a.cpu > b.cpu || (a.cpu == b.cpu && a.memory > b.memory);
        });
    }

    // Each group gets a total, even one without items, which reads as an empty list and stays at
    // zero.
    for (const UsageGroup group : allCases<UsageGroup>()) {
        UsageGroupTotal total { group, 0, 0, 0 };
        double cpu = 0;
        for (const UsageItem &item : summary.items.value(group)) {
            cpu += item.cpu;
            total.memory += item.memory;
            ++total.count;
        }
        // Items summing to 400 percent on 8 cores give 400 / 800 = 0.5. The cap holds readings
        // that add up to slightly more than the whole machine.
        total.share = std::min(cpu / (100.0 * cores), 1.0);
        summary.totals.append(total);
    }

    summary.detail = usageSummaryDetail(summary, sample.totals, cores);
    const ActivityTotals &totals = sample.totals;
    using Pressure = VitalsSnapshot::Pressure;
    // Here the processor figure is a fraction of the machine. Load and memory pressure each
    // suffice: 0.1 with critical pressure is heavy, 0.3 with normal pressure is moderate.
    if (totals.cpu >= 0.6 || totals.pressure == Pressure::critical) {
        summary.verdict = QStringLiteral("Your computer is working hard.");
        summary.mood = UsageLoad::heavy;
    } else if (totals.cpu >= 0.25 || totals.pressure == Pressure::warning) {
        summary.verdict = QStringLiteral("Your computer is busy.");
        summary.mood = UsageLoad::moderate;
    } else {
        summary.verdict = QStringLiteral("Your computer is relaxed.");
        summary.mood = UsageLoad::light;
    }
    return summary;
}

} // namespace orvane::machineui

// The panel's busy rows: ranking with this application's own figure, the rows' words and actions, and
// the question before quitting an app.
#include "Orvane_Quon/QuonPanel/BusyRows.h"

#include "OrvaneCore/ApplicationName.h"
#include "OrvaneDesign/Format/OrvaneFormat.h"
#include "OrvaneMachineUI/Checkup/UsageSummary.h"

#include <gtest/gtest.h>

namespace orvane::quon {
namespace {

// Handed to BusyRows as this application's process id, so no result depends on the id the test
// really runs under.
constexpr qint32 busyOwnPid = 4242;

// Builds a usage item with a single process, which is both its main process and its whole process
// list.
machineui::UsageItem busyItem(machineui::UsageGroup group, const QString &name, qint32 pid, double cpu,
                              ProcessKind kind = ProcessKind::background)
{
    machineui::UsageItem item;
    item.name = name;
    item.group = group;
    item.main.pid = pid;
    item.main.name = name;
    item.main.kind = kind;
    // Copies main, so it has to come after main's fields are filled in; placed earlier, the list
    // would hold a blank process.
    item.processes = { item.main };
    item.cpu = cpu;
    item.memory = 1'000'000;
    return item;
}

// Files the items under their groups in the order given. Nothing is sorted or merged here, so the
// order the tests expect has to come from BusyRows::rows.
machineui::UsageSummary busySummary(const QList<machineui::UsageItem> &items)
{
    machineui::UsageSummary summary;
    for (const machineui::UsageItem &item : items)
        summary.items[item.group].append(item);
    return summary;
}

// Turns each row into one string such as "A 50" or "own 12.5", so a failed comparison shows names,
// figures and order together. QString::number drops trailing zeros, which is why 50.0 reads "50".
QStringList busyNamesAndFigures(const QList<BusyRow> &rows)
{
    QStringList texts;
    for (const BusyRow &row : rows)
        texts.append(row.name + u' ' + QString::number(row.cpuPercent));
    return texts;
}

TEST(BusyRowsTest, RanksThisApplicationOnlyByItsOwnFigure)
{
    using machineui::UsageGroup;
    const auto a = busyItem(UsageGroup::apps, QStringLiteral("A"), 11, 50, ProcessKind::app);
    const auto b = busyItem(UsageGroup::background, QStringLiteral("B"), 12, 30);
    const auto c = busyItem(UsageGroup::agents, QStringLiteral("C"), 13, 10);
    // Its 20 is there to be ignored: the expected rows show either the separately passed figure or
    // no row for this application.
    const auto own
        = busyItem(UsageGroup::apps, QStringLiteral("orvane-quon"), busyOwnPid, 20, ProcessKind::app);
    // Has a foreign process id and the highest figure of all, so it can be left out only because
    // of its name.
    const auto ownByName = busyItem(UsageGroup::apps, applicationName, 999, 90, ProcessKind::app);
    const auto kernel = busyItem(UsageGroup::macOS, QStringLiteral("kworker"), 2, 70);
    struct Case {
        const char *name;
        std::optional<machineui::UsageSummary> usage;
        std::optional<double> ownPercent;
        QStringList rows;
    };
    // With 35 as the own figure the order is A 50, own 35, B 30, C 10, and the first two are kept.
    // With 30 it ties with B, and B keeps the second place. Without an own figure this application
    // gets no row, even when nothing else could fill the list.
    const QList<Case> cases = {
        { "no summary", std::nullopt, 35.0, {} },
        { "own figure beats the second row",
          busySummary({ a, b, c, own }),
          35.0,
          { "A 50", "orvane-quon 35" } },
        { "a tie with the second row is not enough",
          busySummary({ a, b, c, own }),
          30.0,
          { "A 50", "B 30" } },
        { "without an own figure the instant one never counts",
          busySummary({ a, b, c, own }),
          std::nullopt,
          { "A 50", "B 30" } },
        { "only this application, measured", busySummary({ own }), 12.5, { "orvane-quon 12.5" } },
        { "only this application, not measured yet", busySummary({ own }), std::nullopt, {} },
        { "known by its name under another id", busySummary({ a, ownByName }), std::nullopt, { "A 50" } },
        { "a system process can be the busiest",
          busySummary({ a, b, kernel }),
          std::nullopt,
          { "kworker 70", "A 50" } },
    };
    for (const Case &each : cases)
        EXPECT_EQ(busyNamesAndFigures(BusyRows::rows(each.usage, busyOwnPid, each.ownPercent)), each.rows)
            << each.name;

    // A row is an app only for an app's own process in the apps group; an agent's row takes its name.
    auto agentItem = busyItem(UsageGroup::agents, QStringLiteral("node"), 30, 40, ProcessKind::app);
    agentItem.agentName = QStringLiteral("Claude Code");
    const QList<BusyRow> rows = BusyRows::rows(busySummary({ a, agentItem }), busyOwnPid, std::nullopt);
    // Stops the test before rows[0] and rows[1] are read from a shorter list.
    ASSERT_EQ(rows.size(), 2);
    EXPECT_TRUE(rows[0].isApp);
    EXPECT_EQ(rows[1].name, QStringLiteral("Claude Code"));
    // The process has the app kind, so it is the agents group that makes this false.
    EXPECT_FALSE(rows[1].isApp);
    EXPECT_EQ(rows[1].pid, 30);
    EXPECT_EQ(rows[1].processes, 1);
}

TEST(BusyRowsTest, WordsAndActionsOfARow)
{
    // The first function names the agent behind a process id, here only 7; the second marks ids
    // under 100 as part of the system. Id 7 meets both, so its case below shows that the agent's
    // name comes before the system rule.
    const ProcessNaming naming {
        [](qint32 pid, const QString &) {
            return pid == 7 ? std::optional<QString>(QStringLiteral("Codex")) : std::nullopt;
        },
        [](qint32 pid) { return pid < 100; },
    };
    const auto row = [](const QString &name, qint32 pid, bool isApp, double cpu) {
        BusyRow made;
        made.name = name;
        made.pid = pid;
        made.isApp = isApp;
        made.cpuPercent = cpu;
        return made;
    };
    struct Case {
        BusyRow row;
        QString display;
        QString kind;
    };
    // The two "my-build" rows with id 500 differ only in load: 60 reads as busy and 49.9 as
    // running in the background. The same name under id 50 becomes part of the system.
    const QList<Case> cases = {
        { row(QStringLiteral("Firefox"), 500, true, 80), QStringLiteral("Firefox"),
          QStringLiteral("An app you have open.") },
        { row(QStringLiteral("node"), 7, false, 80), QStringLiteral("Codex"),
          QStringLiteral("Codex at work: an AI agent running on this computer.") },
        { row(QStringLiteral("my-build"), 50, false, 80), QStringLiteral("my-build"),
          QStringLiteral("Part of the system, busy right now.") },
        { row(QStringLiteral("my-build"), 500, false, 60), QStringLiteral("my-build"),
          QStringLiteral("A program you started, busy right now.") },
        { row(QStringLiteral("my-build"), 500, false, 49.9), QStringLiteral("my-build"),
          QStringLiteral("A program you started, running in the background.") },
    };
    for (const Case &each : cases) {
        EXPECT_EQ(BusyRows::displayName(each.row, naming), each.display) << each.row.name.toStdString();
        EXPECT_EQ(BusyRows::kindLine(each.row, naming), each.kind) << each.row.name.toStdString();
    }
    // A process the table knows by name is told by its entry, before the system rule.
    const BusyRow known = row(QStringLiteral("mds_stores"), 50, false, 80);
    // Only a difference is asked for, so the table's wording for this process can change without
    // touching the test.
    EXPECT_NE(BusyRows::displayName(known, naming), known.name);
    EXPECT_NE(BusyRows::kindLine(known, naming), QStringLiteral("Part of the system, busy right now."));

    using Action = BusyRows::Action;
    const BusyRow app = row(QStringLiteral("Firefox"), 500, true, 80);
    // Drops the titles, so the checks below compare only which actions are offered and in what
    // order.
    const auto actionsOf = [](const QList<BusyRows::Entry> &entries) {
        QList<Action> actions;
        for (const BusyRows::Entry &entry : entries)
            actions.append(entry.action);
        return actions;
    };
    // After the row come the id of the app in front, this application's id, whether the app is
    // running and whether asking is possible, as the labels below tell. Here nothing stands in the
    // way, so Quit is offered first.
    const QList<BusyRows::Entry> all = BusyRows::actions(app, 600, busyOwnPid, true, true);
    ASSERT_EQ(all.size(), 2);
    EXPECT_EQ(all[0].title, QStringLiteral("Quit Firefox…"));
    EXPECT_EQ(all[1].title, QStringLiteral("Show in Activity"));
    // Not knowing which app is in front does not take Quit away.
    EXPECT_EQ(actionsOf(BusyRows::actions(app, std::nullopt, busyOwnPid, true, true)),
              (QList<Action> { Action::quit, Action::showInActivity }));
    // Each check below breaks one condition for quitting and leaves Show in Activity as the only
    // action. In the first, the id in front is the row's own 500.
    const QList<Action> showOnly { Action::showInActivity };
    EXPECT_EQ(actionsOf(BusyRows::actions(app, 500, busyOwnPid, true, true)), showOnly) << "in front";
    EXPECT_EQ(actionsOf(BusyRows::actions(app, 600, busyOwnPid, false, true)), showOnly) << "not running";
    EXPECT_EQ(actionsOf(BusyRows::actions(app, 600, busyOwnPid, true, false)), showOnly) << "cannot ask";
    EXPECT_EQ(actionsOf(BusyRows::actions(row(QStringLiteral("make"), 500, false, 80), 600, busyOwnPid, true,
                                          true)),
              showOnly)
        << "not an app";
    // The row is a running app that is not in front, so only its being this application can remove
    // Quit.
    EXPECT_EQ(
        actionsOf(BusyRows::actions(row(applicationName, busyOwnPid, true, 80), 600, busyOwnPid, true, true)),
        showOnly)
        << "this application";
}

TEST(BusyRowsTest, TheQuestionBeforeQuittingRoundsTheFigureInTheLocale)
{
    BusyRow row;
    row.name = QStringLiteral("Firefox");
    // One more than the largest signed 32-bit integer, so a byte count squeezed into such a type
    // would come out wrong.
    row.memoryBytes = 2'147'483'648;
    EXPECT_EQ(BusyRows::quitQuestion(row), QStringLiteral("Quit Firefox?"));
    struct Case {
        double cpu;
        const char *locale;
        QString start;
    };
    // Figures round to whole percents: 143.6 gives 144 and 143.4 gives 143. The half in 1234.5
    // goes up to 1235, which German writes as "1.235", with the dot grouping thousands. A figure
    // that is not a number is put into words.
    const QList<Case> cases = {
        { 143.6, "en_US", QStringLiteral("Firefox is using 144% of a core and ") },
        { 143.4, "en_US", QStringLiteral("Firefox is using 143% of a core and ") },
        { 1234.5, "de_DE", QStringLiteral("Firefox is using 1.235% of a core and ") },
        { std::nan(""), "en_US", QStringLiteral("Firefox is using an unmeasured share of a core and ") },
    };
    for (const Case &each : cases) {
        row.cpuPercent = each.cpu;
        const QLocale locale(QString::fromLatin1(each.locale));
        const QString detail = BusyRows::quitDetail(row, locale);
        EXPECT_TRUE(detail.startsWith(each.start)) << detail.toStdString();
        EXPECT_TRUE(detail.endsWith(QStringLiteral(
            " of memory. It quits as its own Quit command does: with unsaved work it asks you first.")))
            << detail.toStdString();
        // The expected amount comes from the same formatter and locale, so this checks where the
        // amount stands in the sentence and leaves its format to the formatter.
        EXPECT_TRUE(detail.contains(QStringLiteral(" and ")
                                    + design::OrvaneFormat::memory(row.memoryBytes, locale)
                                    + QStringLiteral(" of memory.")))
            << detail.toStdString();
    }
}

} // namespace
} // namespace orvane::quon

// The activity panel's words and figures: the quit confirmation's words for each kind of request, the
// totals card's figures, caption and chart axes, and the process table's cells, sort orders, fitting,
// row menu and acts over a checkup model fed by a made-up reader.
#include "OrvaneMachineUI/ActivityPanel/ActivityPanelState.h"
#include "OrvaneMachineUI/ActivityPanel/ProcessSheetWords.h"
#include "OrvaneMachineUI/ActivityPanel/ProcessTableModel.h"
#include "OrvaneMachineUI/ActivityPanel/TotalsCard.h"
#include "OrvaneMachineUI/Checkup/CheckupModel.h"
#include "OrvaneSpec/HealthServices/ActivityProviding.h"
#include "OrvaneSpec/HealthServices/CheckupProviding.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <qcoro/qcorotask.h>

#include <gtest/gtest.h>

namespace orvane::machineui {
namespace {

// A fixed locale, so that the expected decimal points, times and units do not depend on the
// computer that runs the tests.
const QLocale panelEnglish(QLocale::English, QLocale::UnitedStates);

// Answers at once with default values. The model needs a checkup provider to be built, and nothing
// here looks at what this one gives.
class PanelCheckups : public CheckupProviding {
public:
    QCoro::Task<MacCheckup> checkup(std::optional<VitalsSnapshot>) override { co_return MacCheckup(); }
    QCoro::Task<QList<CheckupPoint>> history() override { co_return QList<CheckupPoint>(); }
    QCoro::Task<void> forgetSlowChecks() override { co_return; }
};

// Answers the sample it is given and records each quit.
class PanelActivity : public ActivityProviding {
public:
    // Empty until a test sets it, which makes the reader answer without a sample.
    std::optional<ActivitySample> next;
    // The pid and the force flag of each quit, in call order, so a test can tell which request got
    // through and how.
    QList<QPair<qint32, bool>> quits;

    QCoro::Task<std::optional<ActivitySample>> sample(ActivityNeeds) override
    {
        // A const value can be copied out but not moved from, so `next` still holds the sample for
        // a later reading.
        co_return std::as_const(next);
    }
    ProcessDetails nextDetails;
    int detailReads = 0;

    QCoro::Task<ProcessDetails> details(ProcessRow) override
    {
        // A QCoro task starts running at the call, and this one never suspends. The read is
        // therefore counted, and its answer ready, by the time the call returns, so tests can
        // check right after setDetail without waiting.
        ++detailReads;
        co_return std::as_const(nextDetails);
    }
    // No value means the quit is allowed. Only the kind decides here, so a row becomes refused by
    // setting it to ProcessKind::system.
    std::optional<QString> refusalToQuit(const ProcessRow &row) const override
    {
        if (row.kind == ProcessKind::system)
            return QStringLiteral("It is part of the system.");
        return std::nullopt;
    }
    QCoro::Task<QuitOutcome> quit(ProcessRow row, bool force) override
    {
        quits.append({ row.pid, force });
        co_return QuitOutcome();
    }
    std::optional<QString> refusalToQuitSession(const AgentSession &) const override { return std::nullopt; }
    QCoro::Task<QuitOutcome> quitSession(AgentSession, bool) override { co_return QuitOutcome(); }
};

// Fields not set here keep their defaults. Several tests count on that: an absent figure must come
// out as a dash or sort as absent, not pass for a measured zero.
ProcessRow panelRow(qint32 pid, const QString &name, double cpu)
{
    ProcessRow row;
    row.pid = pid;
    row.name = name;
    row.user = QStringLiteral("ada");
    row.cpuPercent = cpu;
    return row;
}

// The dates differ in the second alone, so the distance between two totals on a chart's time axis
// is the difference of their arguments. `second` has to lie in 0 to 59, or QTime is invalid.
ActivityTotals panelTotals(int second)
{
    ActivityTotals totals;
    totals.date = QDateTime(QDate(2026, 3, 2), QTime(14, 41, second));
    return totals;
}

// The two readers are declared before the model, so they are built before it and destroyed after
// it. The model goes on asking them: tests change `activity` after the model is built and expect
// the next reading to show it.
struct PanelFixture {
    PanelCheckups checkups;
    PanelActivity activity;
    // The 8 is the same figure the tests pass to processColumns, so the table's columns can be
    // compared with columns built directly.
    CheckupModel model { checkups, activity, [] { return std::optional<VitalsSnapshot>(); },
                         CheckupModel::Machine { nullptr, [] { return 8; }, nullptr, panelEnglish } };

    // Takes one whole reading: waitFor returns once the model's task has ended, so the rows can be
    // checked on the next line. Each call replaces the sample, so processes left out of `rows`
    // count as ended.
    void read(const QList<ProcessRow> &rows)
    {
        ActivitySample sample;
        sample.rows = rows;
        sample.totals = panelTotals(0);
        activity.next = sample;
        QCoro::waitFor(model.readActivity());
    }
};

TEST(ActivityPanelTest, QuitConfirmationWordsFollowTheTargetAndForce)
{
    const ProcessRow mail = panelRow(7, QStringLiteral("Mail"), 0);
    // The session's first process is Mail, but its name is Claude: the words must speak of the
    // session by its own name and not by that of its process.
    const CheckupModel::QuitAsk::Session session { AgentSession { mail, { mail } },
                                                   QStringLiteral("Claude") };
    // Shared by both forced cases: forcing gives the same warning for one process and for a
    // session, while the unforced texts differ.
    const QString forced = QStringLiteral("It closes at once, without saving. Anything not saved is lost.");
    const struct {
        CheckupModel::QuitAsk ask;
        QuitWords words;
    } cases[] = {
        { { mail, false, {} },
          { "Quit Mail?", "Quit",
            "It is asked to quit, as Quit in its own menu does: it may ask you to save first." } },
        { { mail, true, {} }, { "Force Quit Mail?", "Force Quit", forced } },
        { { session, false, {} },
          { "End this Claude session?", "End Session",
            "Every process in the session is asked to quit: its helpers first, then the session itself. Work "
            "it "
            "has not saved may be lost." } },
        { { session, true, {} }, { "Force end this Claude session?", "Force Quit", forced } },
    };
    for (const auto &c : cases)
        EXPECT_EQ(quitWords(c.ask), c.words) << c.words.title.toStdString();
}

TEST(ActivityPanelTest, TotalsFiguresOfEachTab)
{
    // Before the first reading a tab shows one placeholder figure, not a row of dashes.
    EXPECT_EQ(totalsFigures(ActivityTab::memory, {}, panelEnglish),
              (QList<TotalsFigure> { { "Reading", "…" } }));

    ActivityTotals t = panelTotals(7);
    // The total is the sum of the two parts below, so idle is 1 - 0.2099 = 0.7901, shown as 79%.
    // Yours is 12.5% and rounds up to 13%, system is 8.49% and rounds down to 8%.
    t.cpu = 0.2099;
    t.cpuUser = 0.125;
    t.cpuSystem = 0.0849;
    // The thread count is left unset, so its half of the joint figure is a dash while the process
    // count still shows.
    t.processes = 412;
    t.pressure = VitalsSnapshot::Pressure::warning;
    // Half a byte per second rounds to 0 KB/s, and 3,500,000 bytes give 3.5 MB/s, so rates are
    // counted in thousands and not in 1024s.
    t.diskReadPerSecond = 0.5;
    t.diskWrittenPerSecond = 3500000;
    EXPECT_EQ(totalsFigures(ActivityTab::cpu, { t }, panelEnglish),
              (QList<TotalsFigure> { { "Yours", "13%" },
                                     { "System", "8%" },
                                     { "Idle", "79%" },
                                     { "Processes · threads", "412 · —" } }));
    EXPECT_EQ(totalsFigures(ActivityTab::memory, { t }, panelEnglish).first(),
              (TotalsFigure { "Pressure", "High" }));
    // The watts are still absent here, and the figure stays in place with a dash. Once set, 14.74
    // is shown with one decimal, as 14.7 W.
    EXPECT_EQ(totalsFigures(ActivityTab::energy, { t }, panelEnglish),
              (QList<TotalsFigure> { { "Your apps draw", "—" } }));
    t.watts = 14.74;
    EXPECT_EQ(totalsFigures(ActivityTab::energy, { t }, panelEnglish),
              (QList<TotalsFigure> { { "Your apps draw", "14.7 W" } }));
    EXPECT_EQ(totalsFigures(ActivityTab::disk, { t }, panelEnglish),
              (QList<TotalsFigure> { { "Reading", "0 KB/s" }, { "Writing", "3.5 MB/s" } }));
    EXPECT_TRUE(totalsFigures(ActivityTab::agents, { t }, panelEnglish).isEmpty());

    EXPECT_EQ(totalsCaption(false, { t }, panelEnglish), "The whole computer, over the last few minutes");
    EXPECT_EQ(totalsCaption(true, {}, panelEnglish), "Paused while the window is hidden");
    // The time of the last reading is added only when there is one; without readings, as just
    // above, the caption ends after the pause. The seconds are the 7 given to panelTotals.
    EXPECT_EQ(totalsCaption(true, { t }, panelEnglish),
              "Paused while the window is hidden · read at "
                  + panelEnglish.toString(QTime(14, 41, 7), "h:mm:ss AP"));
}

TEST(ActivityPanelTest, TotalsChartAxesAndMarks)
{
    // Ten seconds apart, so a point of the newest reading lies at x = 10, counted from the first.
    ActivityTotals first = panelTotals(0);
    ActivityTotals last = panelTotals(10);
    // The axis up to 20 GB has room for the 16 GB installed as well as the 8 GB in use. The
    // point's height of 8 shows that memory is counted in units of 2^30 bytes, unlike the rates.
    last.memoryTotal = quint64(16) << 30;
    last.memoryUsed = quint64(8) << 30;
    last.pressure = VitalsSnapshot::Pressure::warning;
    // The high watts are in the older reading and the high disk rate in the newer one, so an axis
    // has to look at both: 14.7 W gives a top of 15 in steps of 5.
    first.watts = 14.7;
    last.diskWrittenPerSecond = 3500000;
    first.networkInPerSecond = 900;

    const auto memory = totalsChart(ActivityTab::memory, { first, last }, panelEnglish);
    ASSERT_TRUE(memory);
    EXPECT_EQ(memory->axis.ticks, (QList<double> { 0, 10, 20 }));
    EXPECT_EQ(memory->tickLabels, (QStringList { "0 GB", "10 GB", "20 GB" }));
    // The newest stretch takes the newest reading's pressure, in the axis's units.
    EXPECT_EQ(memory->marks.first().color, "yellow");
    EXPECT_DOUBLE_EQ(memory->marks.first().opacity, 0.6);
    EXPECT_EQ(memory->marks.first().points.last(), QPointF(10, 8));

    EXPECT_EQ(totalsChart(ActivityTab::energy, { first, last }, panelEnglish)->axis.ticks,
              (QList<double> { 0, 5, 10, 15 }));
    // The unit follows the size of the rates: 3,500,000 gives an axis in MB/s up to 4, with the
    // point at 3.5, while 900 on the network tab gives one in KB/s up to 1.0. The half steps there
    // need the decimal.
    const auto disk = totalsChart(ActivityTab::disk, { first, last }, panelEnglish);
    EXPECT_EQ(disk->tickLabels, (QStringList { "0 MB/s", "2 MB/s", "4 MB/s" }));
    EXPECT_EQ(disk->marks[1].points.last(), QPointF(10, 3.5));
    EXPECT_EQ(totalsChart(ActivityTab::network, { first, last }, panelEnglish)->tickLabels,
              (QStringList { "0.0 KB/s", "0.5 KB/s", "1.0 KB/s" }));
    // The processor's axis runs from 0% to 100% whatever was read, so it is there even without
    // readings. The agents tab has no chart, even with one.
    const auto cpu = totalsChart(ActivityTab::cpu, {}, panelEnglish);
    EXPECT_EQ(cpu->tickLabels, (QStringList { "0%", "50%", "100%" }));
    EXPECT_FALSE(totalsChart(ActivityTab::agents, { first }, panelEnglish));
}

TEST(ActivityPanelTest, ProcessTableCellsAndSortKeys)
{
    ProcessRow busy = panelRow(10, QStringLiteral("busy"), 250);
    // 187.25 seconds are 3 minutes and 7.25 seconds, written 3:07.25. From an hour on the form
    // changes: 3725 seconds are 1:02:05, without hundredths.
    busy.cpuSeconds = 187.25;
    busy.idleWakeups = 12.5;
    ProcessRow calm = panelRow(11, QStringLiteral("calm"), 4);
    calm.cpuSeconds = 3725;
    // Real memory without the other memory figure: the memory cell stays a dash, yet the line
    // sorts by these 2 GB further down.
    calm.realMemory = quint64(2) << 30;
    ProcessRow big = panelRow(12, QStringLiteral("big"), 0);
    big.memory = quint64(1) << 30;

    // Builds each cell of one process's line with the columns of a tab, so a whole row can be
    // compared as a list. The 8 is the number of cores a share is divided by when `perCore` is
    // false.
    const auto cellsOf = [](ActivityTab tab, bool perCore, const ProcessRow &row) {
        QStringList cells;
        for (const ProcessColumn &column : processColumns(tab, perCore, 8, panelEnglish))
            cells.append(column.text(ActivityLine { "p", row.name, row, { row }, {} }));
        return cells;
    };
    EXPECT_EQ(cellsOf(ActivityTab::cpu, true, busy),
              (QStringList { "busy", "250", "3:07.25", "—", "13", "Background", "10", "ada" }));
    // Shared out over 8 cores, 250% is 31.25, shown as 31, and 4% is 0.5. Small shares keep one
    // decimal, larger ones here are whole.
    EXPECT_EQ(cellsOf(ActivityTab::cpu, false, busy)[1], "31");
    EXPECT_EQ(cellsOf(ActivityTab::cpu, false, calm)[1], "0.5");
    EXPECT_EQ(cellsOf(ActivityTab::cpu, true, calm).mid(1, 2), (QStringList { "4.0", "1:02:05" }));
    EXPECT_EQ(cellsOf(ActivityTab::memory, false, calm)[1], "—");
    EXPECT_EQ(processColumns(ActivityTab::cpu, true, 8, panelEnglish)[1].title, "% CPU (per core)");
    EXPECT_EQ(processColumns(ActivityTab::cpu, false, 8, panelEnglish)[1].width, 70);

    // A line with real memory alone sorts by it; one with neither as 0 bytes.
    const QList<ActivityLine> lines { { "p10", "busy", busy, { busy }, {} },
                                      { "p11", "calm", calm, { calm }, {} },
                                      { "p12", "big", big, { big }, {} } };
    const ProcessColumn memory = processColumns(ActivityTab::memory, false, 8, panelEnglish)[1];
    QStringList order;
    // Largest first: calm's 2 GB of real memory, big's 1 GB of memory, then busy with neither.
    for (const ActivityLine &line : sortedLines(lines, memory, true))
        order.append(line.id);
    EXPECT_EQ(order, (QStringList { "p11", "p12", "p10" }));
    // Absent rates sort below every present one, 0 included.
    ProcessRow still = calm;
    // Zero is a measured rate, while `busy` has none. The absent one is passed first below, so
    // `still` can only come out on top by being sorted there.
    still.diskWrittenPerSecond = 0;
    const ProcessColumn written = processColumns(ActivityTab::disk, false, 8, panelEnglish)[2];
    EXPECT_EQ(sortedLines({ lines[0], { "still", "calm", still, { still }, {} } }, written, true).first().id,
              "still");
}

TEST(ActivityPanelTest, TableFollowsTheModelAndActsOnTheLineFound)
{
    PanelFixture fixture;
    // Declared after the fixture, so the table is destroyed before the model it follows. It counts
    // as loading until the first reading arrives.
    ProcessTableModel table(fixture.model, panelEnglish);
    EXPECT_TRUE(table.loading());

    ProcessRow mail = panelRow(20, QStringLiteral("Mail"), 5);
    mail.path = QStringLiteral("/usr/bin/mail");
    ProcessRow kernel = panelRow(21, QStringLiteral("kworker"), 50);
    kernel.kind = ProcessKind::system;
    // Ungrouped, each process is a row of its own, with "p" and its pid as the id.
    fixture.model.setGrouped(false);
    fixture.read({ mail, kernel });
    EXPECT_FALSE(table.loading());
    ASSERT_EQ(table.rowCount(), 2);
    // The processor share, largest first, is the order at the start: 50 comes before 5.
    EXPECT_EQ(table.data(table.index(0, 0), ProcessTableModel::lineIdRole).toString(), "p21");

    table.sortBy(0); // by name as plain text, largest first: lower case after upper case
    EXPECT_EQ(table.data(table.index(0, 0), Qt::DisplayRole).toString(), "kworker");
    // The same column again turns the order round. A newly chosen column starts with the largest
    // first, so the first call put "kworker" on top and this one "Mail".
    table.sortBy(0);
    EXPECT_EQ(table.data(table.index(0, 0), Qt::DisplayRole).toString(), "Mail");

    // Too narrow for all eight columns. The ones kept are not simply the first three: kind is
    // sixth in the full list, so it outlasts columns that stand before it.
    table.setRoom(600);
    EXPECT_EQ(table.columnCount(), 3); // name, cpu, kind
    fixture.model.setTab(ActivityTab::disk);
    // The order by name and its direction belonged to the other tab. The new tab starts with its
    // own column, largest first again.
    EXPECT_EQ(table.sortColumn(), 2); // Written/s afresh
    EXPECT_TRUE(table.descending());

    // Writes each menu entry as "act:title", so one list checks acts, words and order. The
    // separator has the act "-" and no title, hence "-:".
    const auto titles = [&](const QString &id) {
        QStringList list;
        for (const QVariant &entry : table.menuFor(id))
            list.append(entry.toMap().value("act").toString() + ":"
                        + entry.toMap().value("title").toString());
        return list;
    };
    EXPECT_EQ(titles("p20"),
              (QStringList { "details:Show Details", "quit:Quit Mail…", "forceQuit:Force Quit Mail…",
                             "-:", "reveal:Show in File Manager" }));
    // The kernel's row has no path to show in a file manager, and its menu is two entries shorter
    // than Mail's. An id no line has gives an empty menu.
    EXPECT_EQ(titles("p21").size(), 3);
    EXPECT_TRUE(titles("gone").isEmpty());

    QStringList revealed;
    // The third action receives the path to reveal. It is recorded here, so no file manager opens.
    fixture.model.setActions({ {}, {}, [&](const QString &path) { revealed.append(path); } });
    table.act("p20", "reveal");
    EXPECT_EQ(revealed, (QStringList { "/usr/bin/mail" }));
    table.act("p20", "details");
    ASSERT_TRUE(fixture.model.detail());
    EXPECT_EQ(fixture.model.detail()->pid, 20);
    table.act("p21", "quit"); // refused by the reader: no request
    EXPECT_FALSE(fixture.model.quitAsk());
    // Choosing the act only raises a request that carries the force flag; the quit itself waits
    // for the confirmation.
    table.act("p20", "forceQuit");
    ASSERT_TRUE(fixture.model.quitAsk());
    EXPECT_TRUE(fixture.model.quitAsk()->force);
}

// A table no view shows takes no reading in (its cells followed every sample while the summary or the
// Agents tab was in front); shown again it takes in the latest at once, a tab changed meanwhile afresh.
TEST(ActivityPanelTest, AHiddenTableTakesInTheLatestReadingWhenShown)
{
    PanelFixture fixture;
    ProcessTableModel table(fixture.model, panelEnglish);
    // Checks the model at each signal it sends and ends the run at the first inconsistency, such
    // as a row count that does not match the rows announced. The checks on rows below would not
    // notice that by themselves.
    QAbstractItemModelTester tester(&table, QAbstractItemModelTester::FailureReportingMode::Fatal);
    fixture.model.setGrouped(false);
    fixture.read({ panelRow(20, QStringLiteral("Mail"), 5) });
    ASSERT_EQ(table.rowCount(), 1);

    table.setShown(false);
    // The spies are made after the first reading, so their counts begin at zero and cover only
    // what happens from hiding on.
    QSignalSpy changes(&table, &QAbstractItemModel::dataChanged);
    QSignalSpy inserted(&table, &QAbstractItemModel::rowsInserted);
    QSignalSpy reset(&table, &QAbstractItemModel::modelReset);
    fixture.read({ panelRow(20, QStringLiteral("Mail"), 9), panelRow(21, QStringLiteral("Notes"), 3) });
    // Two readings pass while the table is hidden. It must not keep them to replay: once shown, it
    // goes straight to this latest one, with a single insertion for Notes.
    fixture.read({ panelRow(20, QStringLiteral("Mail"), 7), panelRow(21, QStringLiteral("Notes"), 3) });
    EXPECT_EQ(table.rowCount(), 1);
    EXPECT_EQ(changes.size() + inserted.size() + reset.size(), 0);

    table.setShown(true);
    ASSERT_EQ(table.rowCount(), 2);
    EXPECT_EQ(inserted.size(), 1) << "the rows kept, the new one inserted";
    EXPECT_EQ(reset.size(), 0);

    table.setShown(false);
    // The tab and the rows both change while hidden. Neither sends a signal until the table is
    // shown, and then one reset covers both.
    fixture.model.setTab(ActivityTab::memory);
    fixture.read({ panelRow(22, QStringLiteral("Music"), 1) });
    EXPECT_EQ(reset.size(), 0);
    table.setShown(true);
    EXPECT_EQ(reset.size(), 1) << "another tab is another table";
    ASSERT_EQ(table.rowCount(), 1);
    EXPECT_EQ(table.data(table.index(0, 0), ProcessTableModel::lineIdRole).toString(), "p22");
}

// A new sample keeps the rows in their places and changes only what changed in them (a moved row made
// the view lay out every visible cell again, and sorted by processor rows move at nearly every
// reading); rows come and go only at the end. An open group's row follows the group by its id, with
// its children's indexes, while the group is open.
TEST(ActivityPanelTest, ANewSampleChangesTheRowsInTheirPlacesWithoutAReset)
{
    PanelFixture fixture;
    ProcessTableModel table(fixture.model, panelEnglish);
    QAbstractItemModelTester tester(&table, QAbstractItemModelTester::FailureReportingMode::Fatal);
    fixture.model.setGrouped(true);
    ProcessRow mail = panelRow(30, QStringLiteral("Mail"), 5);
    mail.app = QStringLiteral("Mail");
    mail.kind = ProcessKind::app;
    ProcessRow helper = panelRow(31, QStringLiteral("mail-helper"), 5);
    helper.app = QStringLiteral("Mail");
    // The helper shares Mail's app name and has Mail as its parent, so the two form one group. Its
    // id, "gMail-30", is made of the app's name and Mail's pid.
    helper.parent = 30;
    const ProcessRow busy = panelRow(40, QStringLiteral("busy"), 50);
    const ProcessRow calm = panelRow(41, QStringLiteral("calm"), 1);
    fixture.read({ mail, helper, busy, calm });
    // The ids of the rows below `parent`, in order. Without an argument these are the top-level
    // lines, with a group's index its children.
    const auto ids = [&table](const QModelIndex &parent = {}) {
        QStringList list;
        for (int row = 0; row < table.rowCount(parent); ++row)
            list.append(table.data(table.index(row, 0, parent), ProcessTableModel::lineIdRole).toString());
        return list;
    };
    // The group counts with the sum of its processes, 5 + 5 = 10, and so falls between 50 and 1.
    // It reports its two children even while closed.
    ASSERT_EQ(ids(), (QStringList { "p40", "gMail-30", "p41" })) << "by CPU, largest first";
    ASSERT_EQ(table.rowCount(table.index(1, 0)), 2);

    QSignalSpy resets(&table, &QAbstractItemModel::modelAboutToBeReset);
    QSignalSpy moves(&table, &QAbstractItemModel::rowsMoved);
    QSignalSpy changes(&table, &QAbstractItemModel::dataChanged);
    // Rows that come or go at the top level (a group's children go with its line's place).
    int topChanges = 0;
    // Both signals have the same parameters, so one loop can connect both. An invalid parent means
    // the top level; rows below a group are not counted.
    for (const auto signal : { &QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved })
        QObject::connect(&table, signal, &table, [&topChanges](const QModelIndex &parent) {
            topChanges += parent.isValid() ? 0 : 1;
        });
    // The lines told of a change since the last call, as the spy is cleared at the end. Ids are
    // read after the reading is done, so they name the line now in the row and not the one that
    // was there. Changes below a group are skipped.
    const auto changedIds = [&] {
        QSet<QString> changed;
        for (const QList<QVariant> &change : std::as_const(changes)) {
            const QModelIndex from = change.at(0).value<QModelIndex>();
            if (!from.parent().isValid())
                changed.insert(table.data(from.siblingAtColumn(0), ProcessTableModel::lineIdRole).toString());
        }
        changes.clear();
        return changed;
    };
    // Persistent indexes are updated by the model when rows move, come or go. If their row numbers
    // stay the same, the places were kept and only the contents changed.
    const QPersistentModelIndex firstCell = table.index(0, 1);
    const QPersistentModelIndex calmName = table.index(2, 0);

    // The same processes: Mail's group grows busiest and takes the first place, calm does not change.
    mail.cpuPercent = 70;
    // The group now sums to 70 + 5 = 75 and passes busy's 50, so the first two lines trade
    // contents while calm stays third.
    fixture.read({ mail, helper, busy, calm });
    EXPECT_EQ(ids(), (QStringList { "gMail-30", "p40", "p41" }));
    EXPECT_EQ(ids(table.index(0, 0)), (QStringList { "p30", "p31" }))
        << "the group's children came with it, the busier first";
    EXPECT_EQ(ids(table.index(1, 0)), QStringList()) << "busy has none";
    EXPECT_EQ(resets.size() + moves.size() + topChanges, 0);
    EXPECT_EQ(firstCell.row(), 0) << "a row keeps its place";
    EXPECT_EQ(changedIds(), (QSet<QString> { "gMail-30", "p40" })) << "nothing of calm changed";

    // A process ends and another starts in its place.
    const ProcessRow fresh = panelRow(42, QStringLiteral("fresh"), 20);
    // With 20, fresh belongs in the third place, just where calm was. The number of lines is
    // unchanged, so the row takes the new line and nothing is inserted or removed.
    fixture.read({ mail, helper, busy, fresh });
    EXPECT_EQ(ids(), (QStringList { "gMail-30", "p40", "p42" }));
    EXPECT_EQ(resets.size() + moves.size() + topChanges, 0);
    // The index stands for the place, not the process: it was taken on calm and now gives fresh.
    EXPECT_EQ(calmName.row(), 2);
    EXPECT_EQ(calmName.data().toString(), "fresh");
    EXPECT_EQ(changedIds(), (QSet<QString> { "p42" }));

    // One line more, then one less: at the end.
    fixture.read({ mail, helper, busy, fresh, calm });
    EXPECT_EQ(ids(), (QStringList { "gMail-30", "p40", "p42", "p41" }));
    EXPECT_EQ(topChanges, 1);
    // Fresh leaves from the third of four places, yet only the last row is removed: the third row
    // takes over calm's line.
    fixture.read({ mail, helper, busy, calm });
    EXPECT_EQ(ids(), (QStringList { "gMail-30", "p40", "p41" }));
    EXPECT_EQ(topChanges, 2);
    EXPECT_EQ(resets.size() + moves.size(), 0);

    // Mail's group open: its row follows it, with its children's indexes.
    table.setOpen(QStringLiteral("gMail-30"), true);
    // Taken while the group is open. From now on its children may be on screen, so both indexes
    // have to go with the group and not stay with the place.
    const QPersistentModelIndex group = table.index(0, 0);
    const QPersistentModelIndex child = table.index(0, 0, group);
    // Back to 5 + 5 = 10, below busy's 50, so the group has to go down by one. This is the one
    // case where a real move is announced.
    mail.cpuPercent = 5;
    fixture.read({ mail, helper, busy, calm });
    EXPECT_EQ(ids(), (QStringList { "p40", "gMail-30", "p41" }));
    EXPECT_EQ(moves.size(), 1);
    EXPECT_EQ(group.row(), 1) << "the open group's index follows it";
    ASSERT_TRUE(child.isValid());
    EXPECT_EQ(child.parent().row(), 1) << "a child's index follows its moved group";
    // Closed again, the rows keep their places.
    table.setOpen(QStringLiteral("gMail-30"), false);
    mail.cpuPercent = 70;
    // The same change of order as before, but with the group closed it is done by rewriting the
    // rows: the count of moves stays at 1.
    fixture.read({ mail, helper, busy, calm });
    EXPECT_EQ(ids(), (QStringList { "gMail-30", "p40", "p41" }));
    EXPECT_EQ(moves.size(), 1);
    EXPECT_EQ(resets.size(), 0);

    // Another sort order is another table.
    table.sortBy(0);
    EXPECT_EQ(resets.size(), 1);
}

// Each cell of the table hears of the roles that changed in it alone: a figure's cell of its text, its
// colour and the line's id, the name cell of what it shows of its line. Every cell of a row had heard of
// every role that changed anywhere in the row, and laid out its text again for it.
TEST(ActivityPanelTest, AReadingTellsEachCellOnlyWhatChangedInIt)
{
    PanelFixture fixture;
    ProcessTableModel table(fixture.model, panelEnglish);
    QAbstractItemModelTester tester(&table, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // With all columns shown, a column's number in the table is also its place in `columns` below.
    // The count check guards this, as `heard` looks up keys by that number.
    table.setRoom(4000); // every column shown
    fixture.model.setGrouped(false);
    // Only the first two shares vary; the third process stays the same and last, so a signal for
    // its row would be one too many.
    const auto read = [&](double first, double second) {
        fixture.read({ panelRow(50, QStringLiteral("first"), first),
                       panelRow(51, QStringLiteral("second"), second),
                       panelRow(52, QStringLiteral("third"), 1) });
    };
    read(40, 20);
    const QList<ProcessColumn> columns = processColumns(ActivityTab::cpu, false, 8, panelEnglish);
    ASSERT_EQ(table.columnCount(), columns.size());
    QSignalSpy changes(&table, &QAbstractItemModel::dataChanged);
    // The roles each cell heard of, by "row/column key"; each cell hears of a change once.
    const auto heard = [&] {
        QMap<QString, QList<int>> cells;
        for (const QList<QVariant> &change : std::as_const(changes)) {
            const auto from = change.at(0).value<QModelIndex>();
            const auto to = change.at(1).value<QModelIndex>();
            EXPECT_EQ(from.row(), to.row());
            // One signal may span several neighbouring columns, so it is spread over the cells it
            // covers. It may not span rows, and no cell may be covered twice.
            for (int column = from.column(); column <= to.column(); ++column) {
                const QString cell = QString::number(from.row()) + u'/' + columns[column].key;
                EXPECT_FALSE(cells.contains(cell)) << cell.toStdString();
                QList<int> roles = change.at(2).value<QList<int>>();
                // Sorted, so the order in which the model lists the roles does not matter. The
                // expected lists below must therefore be in ascending order of role.
                std::sort(roles.begin(), roles.end());
                cells.insert(cell, roles);
            }
        }
        changes.clear();
        return cells;
    };
    using Roles = QList<int>;
    const int text = Qt::DisplayRole;
    const int id = ProcessTableModel::lineIdRole;

    // One process's share of the processor: its figure alone.
    read(40, 21);
    // Second goes from 20 to 21 and stays behind first's 40, so no line changes place and one cell
    // is told of its text alone.
    EXPECT_EQ(heard(), (QMap<QString, Roles> { { "1/cpu", { text } } }));

    // The two busiest trade places: their rows take the other line; the third row hears nothing.
    read(10, 21);
    // First drops to 10, below second's 21. The name cell also shows the pid and the name through
    // their own roles, so it hears of more than the others.
    const Roles name { text, id, ProcessTableModel::pidRole, ProcessTableModel::nameRole };
    const Roles figure { text, id };
    // Name, share and pid differ between the two lines, so their text changes. Threads, time,
    // wakeups, kind and user read the same for both, so those cells hear only that the line's id
    // is another.
    const QMap<QString, Roles> traded {
        { "0/name", name },      { "0/cpu", figure },     { "0/pid", figure },  { "0/threads", { id } },
        { "0/cputime", { id } }, { "0/wakeups", { id } }, { "0/kind", { id } }, { "0/user", { id } },
        { "1/name", name },      { "1/cpu", figure },     { "1/pid", figure },  { "1/threads", { id } },
        { "1/cputime", { id } }, { "1/wakeups", { id } }, { "1/kind", { id } }, { "1/user", { id } }
    };
    EXPECT_EQ(heard(), traded);

    // The same reading again: nothing.
    read(10, 21);
    // The spy was emptied by the previous call, so this covers the repeated reading alone.
    EXPECT_TRUE(heard().isEmpty());
}

TEST(ActivityPanelTest, ConfirmingQuitsOnlyTheRequestShown)
{
    PanelFixture fixture;
    ActivityPanelState state(fixture.model, panelEnglish);
    const ProcessRow mail = panelRow(30, QStringLiteral("Mail"), 0);
    fixture.model.askToQuit(mail, false);
    ASSERT_TRUE(state.hasQuitAsk());
    EXPECT_EQ(state.quitTitle(), "Quit Mail?");
    // The id of the request on screen, kept as a dialog would keep it until it is answered.
    const QString shown = state.quitId();

    // A newer request took its place: the answer to the one shown quits nothing.
    fixture.model.askToQuit(panelRow(31, QStringLiteral("Notes"), 0), true);
    // The id no longer matches the open request, which is for Notes and forced. Without this
    // check, a click meant for Mail would force Notes to quit. The newer request stays open for
    // its own answer.
    state.confirmQuit(shown);
    EXPECT_TRUE(fixture.activity.quits.isEmpty());
    EXPECT_TRUE(state.hasQuitAsk());

    state.confirmQuit(state.quitId());
    // The pid and the force flag are those of the newer request, and once answered it is gone.
    EXPECT_EQ(fixture.activity.quits, (QList<QPair<qint32, bool>> { { 31, true } }));
    EXPECT_FALSE(state.hasQuitAsk());

    fixture.model.askToQuit(mail, false);
    state.cancelQuit();
    EXPECT_FALSE(state.hasQuitAsk());
    // Cancelling closes the request without a quit: the one recorded is still that of Notes.
    EXPECT_EQ(fixture.activity.quits.size(), 1);
}

TEST(ActivityPanelTest, StateFollowsTabAndPause)
{
    PanelFixture fixture;
    ActivityPanelState state(fixture.model, panelEnglish);
    fixture.model.setWindowVisible(true);
    // A visible window is not enough: with the page not shown, the panel counts as paused.
    fixture.model.setPageShown(false);
    EXPECT_TRUE(state.paused());
    fixture.model.setTab(ActivityTab::agents);
    EXPECT_EQ(state.helpHeading(), "Agents: what these mean");
    EXPECT_EQ(state.metrics().size(), 5);
    EXPECT_FALSE(state.hasChart());
    // A tab without a chart gives an empty map, so the view needs no case of its own for it.
    EXPECT_TRUE(state.chart(300, 120).isEmpty());
    EXPECT_EQ(state.agentsSentence(), "Looking for AI agents…");
    fixture.model.setTab(ActivityTab::disk);
    // No reading was ever taken here, yet the axis and both marks of the disk chart are there. The
    // first argument is the width, the second the height.
    const QVariantMap chart = state.chart(300, 120);
    EXPECT_EQ(chart.value("ticks").toList().size(), 2);
    EXPECT_EQ(chart.value("marks").toList().size(), 2);
}

// The chart of the whole computer draws each mark a run of readings at a time: the minutes between two
// runs (the panel was not shown) stay empty instead of a straight band across them, and a lone reading
// is a short stroke. Memory stretches of one pressure in a row are one mark, so that a reading
// lengthens a mark instead of adding one.
TEST(ActivityPanelTest, TheTotalsChartLeavesMinutesWithoutReadingsEmpty)
{
    PanelFixture fixture;
    ActivityPanelState state(fixture.model, panelEnglish);
    const QDateTime start = panelTotals(0).date;
    // Adds one reading to the model's history, `second` seconds after the start. The figures are
    // the same each time, so the marks can differ only by time and by pressure.
    const auto readAt = [&](int second, VitalsSnapshot::Pressure pressure) {
        ActivitySample sample;
        sample.totals.date = start.addSecs(second);
        sample.totals.cpu = 0.5;
        sample.totals.cpuUser = 0.3;
        sample.totals.cpuSystem = 0.2;
        sample.totals.memoryUsed = quint64(4) << 30;
        sample.totals.memoryTotal = quint64(16) << 30;
        sample.totals.pressure = pressure;
        fixture.activity.next = sample;
        QCoro::waitFor(fixture.model.readActivity());
    };
    const auto normal = VitalsSnapshot::Pressure::normal;
    const auto warning = VitalsSnapshot::Pressure::warning;
    // Three stretches of readings: 0 to 4 s, 300 to 302 s, and a lone one at 900 s. The steps of 2
    // s inside a stretch are to be joined, the gaps of minutes are not.
    for (const int second : { 0, 2, 4 })
        readAt(second, normal);
    for (const int second : { 300, 302 })
        readAt(second, warning);
    readAt(900, warning);

    // Unpacks a mark as the view receives it, nested lists of variants, into runs of points.
    const auto runsOf = [](const QVariant &mark) {
        QList<QList<QPointF>> runs;
        for (const QVariant &run : mark.toMap().value("runs").toList()) {
            runs.append(QList<QPointF>());
            for (const QVariant &point : run.toList())
                runs.last().append(point.toPointF());
        }
        return runs;
    };
    // The leftmost and rightmost x of a run. It looks at all points, as it does not count on them
    // being ordered by x; the run must have at least one.
    const auto extent = [](const QList<QPointF> &run) {
        double low = run.first().x(), high = low;
        for (const QPointF &point : run) {
            low = std::min(low, point.x());
            high = std::max(high, point.x());
        }
        return std::pair(low, high);
    };
    fixture.model.setTab(ActivityTab::cpu);
    // 900 s over 900 points: a point a second.
    const QVariantList cpu = state.chart(900, 100).value("marks").toList();
    ASSERT_EQ(cpu.size(), 2);
    for (const QVariant &mark : cpu) {
        const QList<QList<QPointF>> runs = runsOf(mark);
        ASSERT_EQ(runs.size(), 3) << mark.toMap().value("series").toString().toStdString();
        EXPECT_EQ(extent(runs[0]), std::pair(0.0, 4.0));
        EXPECT_EQ(extent(runs[1]), std::pair(300.0, 302.0));
        // A single point has no length to draw, so the lone reading becomes a stroke 3 points
        // wide. It reaches back from 900, as that is already the chart's right edge.
        EXPECT_EQ(extent(runs[2]), std::pair(897.0, 900.0)) << "a short stroke, at the chart's end";
    }

    fixture.model.setTab(ActivityTab::memory);
    const QVariantList memory = state.chart(900, 100).value("marks").toList();
    QStringList colors;
    for (const QVariant &mark : memory)
        colors.append(mark.toMap().value("series").toString() + u' '
                      + mark.toMap().value("color").toString());
    // Normal pressure gives a green mark and warning a yellow one. The later readings are all of
    // warning pressure, so they add one yellow mark and not one each. Compressed memory is not
    // split by pressure.
    EXPECT_EQ(colors, (QStringList { "Used green", "Used yellow", "Compressed purple" }));
    ASSERT_EQ(runsOf(memory[1]).size(), 1);
    EXPECT_EQ(extent(runsOf(memory[1])[0]), std::pair(300.0, 302.0)) << "no stretch across a gap";
    // Compressed memory is split at the gaps as the processor's marks are, into three runs. The
    // yellow mark above has only the run from 300 to 302 s.
    EXPECT_EQ(runsOf(memory[2]).size(), 3);
}

TEST(ActivityPanelTest, ProcessSheetWords)
{
    ProcessRow row = panelRow(42, QStringLiteral("node"), 150);
    row.agent = QStringLiteral("Claude");
    // Only the real memory is known, and the sheet shows it; the table's memory cell gives a dash
    // in that case.
    row.realMemory = quint64(2) << 30;
    row.watts = 0.45;
    row.parent = 7;
    row.diskReadTotal = 2000;
    EXPECT_EQ(processSheetSubtitle(row), "AI agent · PID 42 · runs as ada");

    const QDateTime now(QDate(2026, 3, 2), QTime(15, 0));
    // The "(none)" means that the sheet has no such line at all. It is kept apart from "None",
    // which the sheet itself writes when a process has no open ports.
    const auto valueOf = [&](const QList<SheetFigure> &figures, const QString &label) {
        for (const SheetFigure &figure : figures) {
            if (figure.label == label)
                return figure.value;
        }
        return QStringLiteral("(none)");
    };
    // Without details the sheet already shows what the row knows: the parent by its pid alone, and
    // no line for ports. The written total is unset, so it is a dash beside the 2 KB read.
    const QList<SheetFigure> loading = processSheetFigures(row, std::nullopt, now, panelEnglish);
    EXPECT_EQ(valueOf(loading, "CPU"), "150% of one core");
    EXPECT_EQ(valueOf(loading, "Memory"), "2 GB");
    EXPECT_EQ(valueOf(loading, "Energy"), "0.45 W");
    EXPECT_EQ(valueOf(loading, "Disk"), "2 KB read · — written");
    EXPECT_EQ(valueOf(loading, "Started"), "—");
    EXPECT_EQ(valueOf(loading, "Parent"), "7");
    EXPECT_EQ(valueOf(loading, "Open ports"), "(none)");

    // Without watts the energy line falls back on the impact figure. Watts came first above, while
    // they were known.
    row.watts.reset();
    row.energyImpact = 12.3;
    row.cpuPercent = 12.5;
    ProcessDetails details;
    details.parentName = QStringLiteral("zsh");
    // Nine ports, of which the sheet lists the first six, one to a line.
    details.ports = QStringList { "1", "2", "3", "4", "5", "6", "7", "8", "9" };
    const QList<SheetFigure> loaded = processSheetFigures(row, details, now, panelEnglish);
    EXPECT_EQ(valueOf(loaded, "CPU"), "12.5% of one core");
    EXPECT_EQ(valueOf(loaded, "Energy"), "impact 12.3");
    EXPECT_EQ(valueOf(loaded, "Parent"), "zsh (7)");
    row.started
        = QDateTime(QDate(2026, 3, 2), QTime(14, 41, 27)); // this computer's zone, as the sheet writes it
    // From 14:41:27 to 15:00:00 are 18 minutes and 33 seconds, written as 18 full minutes. The
    // space before PM is a narrow no-break one, which a plain space would not match.
    EXPECT_EQ(valueOf(processSheetFigures(row, details, now, panelEnglish), "Started"),
              "Mar 2, 2026, 2:41\u202fPM (18 min ago)")
        << "abbreviated date and short time, no seconds";
    EXPECT_EQ(valueOf(loaded, "Open ports"), "1\n2\n3\n4\n5\n6");
    details.ports = QStringList();
    EXPECT_EQ(valueOf(processSheetFigures(row, details, now, panelEnglish), "Open ports"), "None");
}

TEST(ActivityPanelTest, SheetReadsDetailsOncePerProcessAndQuitsOnlyAfterAsking)
{
    PanelFixture fixture;
    ActivityPanelState state(fixture.model, panelEnglish);
    // Set before the sheet opens, as the details are read as soon as a process is chosen.
    fixture.activity.nextDetails.protectedBecause = QStringLiteral("It keeps the session running.");
    ProcessRow shell = panelRow(50, QStringLiteral("zsh"), 1);
    fixture.model.setDetail(shell);
    EXPECT_TRUE(state.hasDetail());
    EXPECT_TRUE(state.detailLoaded());
    EXPECT_EQ(fixture.activity.detailReads, 1);
    // The details' reason is shown, yet the reader does not refuse: the buttons stay on.
    EXPECT_EQ(state.detailReason(), "It keeps the session running.");
    EXPECT_FALSE(state.detailRefused());

    shell.cpuPercent = 30; // a newer reading of the same process
    // The pid is the same, so the details are not read again, but the figures follow the new row:
    // 30.0% in place of 1.
    fixture.model.setDetail(shell);
    EXPECT_EQ(fixture.activity.detailReads, 1);
    EXPECT_EQ(state.detailFigures().first().toMap().value("value").toString(), "30.0% of one core");

    // Asking leaves the sheet open and quits nothing. Only the confirmation with the request's id
    // reaches the reader, and it closes the sheet too.
    state.askToQuitDetail(false);
    ASSERT_TRUE(fixture.model.quitAsk());
    EXPECT_TRUE(fixture.activity.quits.isEmpty());
    EXPECT_TRUE(state.hasDetail());
    state.confirmQuit(state.quitId());
    EXPECT_EQ(fixture.activity.quits.size(), 1);
    EXPECT_FALSE(state.hasDetail()); // the quit process's sheet closes

    ProcessRow kernel = panelRow(2, QStringLiteral("kthreadd"), 0);
    kernel.kind = ProcessKind::system;
    fixture.model.setDetail(kernel);
    // Another process, so the details are read a second time. This time the reader itself refuses,
    // because of the kind, and the buttons go off.
    EXPECT_EQ(fixture.activity.detailReads, 2);
    EXPECT_TRUE(state.detailRefused());
    // Force does not get past a refusal: no request is raised that could be confirmed.
    state.askToQuitDetail(true);
    EXPECT_FALSE(fixture.model.quitAsk());
}

} // namespace
} // namespace orvane::machineui

// What is running now from one sample: the items of each group with their main process, load and
// sentence, the group totals, the busiest item's detail and the verdict; a group's slice as the views
// read it.
#include "OrvaneMachineUI/Checkup/UsageSummary.h"

#include "OrvaneMachineUI/Checkup/CheckupWords.h"
#include "OrvaneMachineUI/Checkup/UsageSlices.h"

#include <gtest/gtest.h>

namespace orvane::machineui {
namespace {

const QLocale summaryEnglish(QLocale::English, QLocale::UnitedStates);
// The summary is given this moment as its current time, so running times come out the same on
// every run.
const QDateTime summaryNow(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC);
constexpr quint64 summaryGib = 1073741824ULL;

// The processor figure is a percentage of one core, so it can pass 100. Memory defaults to a known
// zero; pass std::nullopt for a process whose memory could not be read. Without an app, the row is
// gathered under its own name.
ProcessRow summaryRow(qint32 pid, const QString &name, ProcessKind kind, double cpu,
                      std::optional<quint64> memory = 0, std::optional<QString> app = std::nullopt)
{
    ProcessRow r;
    r.pid = pid;
    r.name = name;
    r.kind = kind;
    r.cpuPercent = cpu;
    r.memory = memory;
    r.app = std::move(app);
    return r;
}

// Only the date of the totals is set. A test that depends on the overall processor use or memory
// pressure has to fill them in on the returned sample.
ActivitySample summarySample(QList<ProcessRow> rows, std::optional<AgentsReading> agents = std::nullopt)
{
    ActivitySample sample;
    sample.rows = std::move(rows);
    sample.totals.date = summaryNow;
    sample.agents = std::move(agents);
    return sample;
}

// Returns null both for a group without items and for an unknown id, and looks the group up
// without adding an empty one. The pointer leads into the summary, so it is good only while that
// summary lives unchanged.
const UsageItem *summaryItem(const UsageSummary &summary, UsageGroup group, const QString &id)
{
    const auto found = summary.items.constFind(group);
    if (found == summary.items.cend())
        return nullptr;
    for (const UsageItem &item : *found) {
        if (item.id == id)
            return &item;
    }
    return nullptr;
}

TEST(UsageSummaryTest, GathersRowsIntoItemsOfTheirGroups)
{
    // Processes 500 and 501 stand in the session and also among the sample's rows below. They must
    // be counted once, with the agent.
    AgentSession session;
    session.root = summaryRow(500, "claude", ProcessKind::background, 30, 100);
    // 7500 seconds before now, which the sentence gives as 2 h 5 min.
    session.root.started = summaryNow.addSecs(-7500);
    session.processes = { session.root, summaryRow(501, "node", ProcessKind::background, 5, 50) };
    RunningAgent agent;
    agent.name = "Claude Code";
    // Two sentences, of which the item's own sentence takes over only the first.
    agent.about = "Writes code for you. It runs commands.";
    agent.sessions = { session };

    const ActivitySample sample = summarySample(
        {
            summaryRow(10, "mds", ProcessKind::system, 2),
            summaryRow(7, "mds", ProcessKind::system, 1),
            summaryRow(30, "Safari Helper", ProcessKind::background, 1, 10, "Safari"),
            summaryRow(31, "Safari", ProcessKind::app, 3, 20, "Safari"),
            summaryRow(40, "node", ProcessKind::background, 4),
            summaryRow(41, "node", ProcessKind::background, 4),
            summaryRow(500, "claude", ProcessKind::background, 30, 100),
            summaryRow(501, "node", ProcessKind::background, 5, 50),
            summaryRow(502, "zsh", ProcessKind::background, 0, std::nullopt),
        },
        AgentsReading::make({ agent }, 0.1, 150, 0, std::nullopt));
    // Five cores, so the whole computer amounts to 500 in the rows' figures.
    const UsageSummary summary = UsageSummary::of(sample, 5, summaryNow, summaryEnglish);

    const UsageItem *mds = summaryItem(summary, UsageGroup::macOS, "system-mds");
    ASSERT_TRUE(mds);
    EXPECT_EQ(mds->name, QStringLiteral("mds"));
    // Without an app process among them, the lowest pid leads, although process 10 comes first in
    // the sample and uses more processor.
    EXPECT_EQ(mds->main.pid, 7);
    EXPECT_EQ(mds->processes.size(), 2);

    const UsageItem *safari = summaryItem(summary, UsageGroup::apps, "Safari");
    ASSERT_TRUE(safari);
    // Here the app itself leads over its helper, even though the helper has the lower pid, 30.
    EXPECT_EQ(safari->main.pid, 31);
    EXPECT_EQ(safari->memory, 30u);
    EXPECT_EQ(safari->sentence,
              "2 processes and " + formatBytesOrDash(30, summaryEnglish)
                  + " for its tabs and helpers. Normal for a browser.");

    const UsageItem *node = summaryItem(summary, UsageGroup::background, "node");
    ASSERT_TRUE(node);
    EXPECT_EQ(node->processes.size(), 2) << "the agent's own node process stays with its session";
    EXPECT_EQ(node->sentence, QStringLiteral("Running in the background, quietly."));
    // Process 502 has no memory figure, which must not keep it out of the summary.
    EXPECT_TRUE(summaryItem(summary, UsageGroup::background, "zsh"))
        << "a process outside every session is gathered";

    // The item's id is made from the pid of the session's root process.
    const UsageItem *claude = summaryItem(summary, UsageGroup::agents, "agent-500");
    ASSERT_TRUE(claude);
    EXPECT_EQ(claude->name, QStringLiteral("Claude Code"));
    // The root's 30 and the child's 5. At 35 the load is moderate, since it lies between 20 and
    // 80.
    EXPECT_EQ(claude->cpu, 35);
    EXPECT_EQ(claude->load, UsageLoad::moderate);
    EXPECT_EQ(claude->sentence,
              QStringLiteral("Writes code for you. Running for 2 h 5 min with 2 processes. Working now."));

    ASSERT_EQ(summary.totals.size(), 4);
    // The share is 35 of 500, or 0.07. The count is of items, not processes: one session with two
    // processes counts as one, and so does Safari in the next check.
    EXPECT_EQ(summary.totals[1], (UsageGroupTotal { UsageGroup::agents, 35.0 / 500, 150, 1 }));
    EXPECT_EQ(summary.totals[0].count, 1);
    // The same 0.07 in words; below ten percent, one decimal is kept.
    EXPECT_EQ(summary.detail, QStringLiteral("Claude Code is the busiest, at 7.0% of the computer."));
}

TEST(UsageSummaryTest, LoadRuleIsInclusive)
{
    // Either figure alone can raise the load: 20 or 2 GiB makes it moderate, 80 or 6 GiB heavy.
    // The cases just under a limit, such as 19.9 with one byte less than 2 GiB, stay a level
    // lower. The processor figure is the item's sum in percent of one core, not its share of the
    // computer.
    const struct {
        double cpu;
        quint64 memory;
        UsageLoad load;
    } cases[] = {
        { 19.9, 2 * summaryGib - 1, UsageLoad::light }, { 20, 0, UsageLoad::moderate },
        { 0, 2 * summaryGib, UsageLoad::moderate },     { 80, 0, UsageLoad::heavy },
        { 0, 6 * summaryGib, UsageLoad::heavy },        { 79.9, 6 * summaryGib - 1, UsageLoad::moderate },
    };
    for (const auto &c : cases)
        EXPECT_EQ(loadLevel(c.cpu, c.memory), c.load) << c.cpu << " " << c.memory;
}

TEST(UsageSummaryTest, SentencesOfGatheredItems)
{
    // Browsers, code editors, other apps, background processes and system processes each have
    // their own wording, and the load picks the variant. Notes shows all three levels with 1, 30
    // and 90; kthread turns from quiet to busy between 19 and 20.
    const struct {
        ProcessRow row;
        QString sentence;
    } cases[] = {
        { summaryRow(1, "Google Chrome", ProcessKind::app, 85, 0, "Google Chrome"),
          "1 process and " + formatBytesOrDash(0, summaryEnglish)
              + " for its tabs. Busy now: a page may be playing video or running scripts." },
        { summaryRow(2, "Firefox ESR", ProcessKind::app, 5, 0, "Firefox ESR"),
          "1 process and " + formatBytesOrDash(0, summaryEnglish)
              + " for its tabs and helpers. Normal for a browser." },
        { summaryRow(3, "Xcode", ProcessKind::app, 80, 0, "Xcode"),
          "Busy now, indexing or building. It settles when the build ends." },
        { summaryRow(4, "Xcode", ProcessKind::app, 10, 0, "Xcode"),
          formatBytesOrDash(0, summaryEnglish) + " across 1 process. Normal for a code editor." },
        { summaryRow(5, "Notes", ProcessKind::app, 1, 0, "Notes"),
          "Quiet: " + formatBytesOrDash(0, summaryEnglish) + " of memory." },
        { summaryRow(6, "Notes", ProcessKind::app, 30, 0, "Notes"),
          "Busy, with " + formatBytesOrDash(0, summaryEnglish) + " in use. Normal while you work in it." },
        { summaryRow(7, "Notes", ProcessKind::app, 90, 0, "Notes"),
          "Using a lot right now: 45% of the computer and " + formatBytesOrDash(0, summaryEnglish)
              + ". Quit it if you are not using it." },
        { summaryRow(8, "worker", ProcessKind::background, 20),
          "Working in the background, using 10% of the computer. If you don't need it now, quitting it "
          "frees "
          "the processor." },
        { summaryRow(9, "kthread", ProcessKind::system, 20), "Part of the system, busy right now." },
        { summaryRow(10, "kthread", ProcessKind::system, 19), "Part of the system. Quiet." },
    };
    for (const auto &c : cases) {
        // With two cores, the sentences halve the row's figure: 90 reads as 45% of the computer
        // and 20 as 10%. The load still goes by the full figure, which is why the worker at 20
        // already counts as working.
        const UsageSummary summary
            = UsageSummary::of(summarySample({ c.row }), 2, summaryNow, summaryEnglish);
        // The sample has no agents reading, so the kind of the process alone decides the group.
        const UsageGroup group = c.row.kind == ProcessKind::app ? UsageGroup::apps
            : c.row.kind == ProcessKind::system                 ? UsageGroup::macOS
                                                                : UsageGroup::background;
        // An assertion, since first() on an empty list is not allowed.
        ASSERT_EQ(summary.itemsOf(group).size(), 1) << c.row.name.toStdString();
        EXPECT_EQ(summary.itemsOf(group).first().sentence, c.sentence);
    }
}

TEST(UsageSummaryTest, VerdictAndDetail)
{
    using Pressure = VitalsSnapshot::Pressure;
    // The processor figure is a fraction of the whole computer here, and the worse of the two
    // signs decides. Critical pressure makes a computer at 0.1 work hard, and a warning makes one
    // at 0.2 busy, though 0.2 with normal pressure is relaxed.
    const struct {
        double cpu;
        Pressure pressure;
        QString verdict;
        UsageLoad mood;
    } verdicts[] = {
        { 0.6, Pressure::normal, "Your computer is working hard.", UsageLoad::heavy },
        { 0.1, Pressure::critical, "Your computer is working hard.", UsageLoad::heavy },
        { 0.25, Pressure::normal, "Your computer is busy.", UsageLoad::moderate },
        { 0.2, Pressure::warning, "Your computer is busy.", UsageLoad::moderate },
        { 0.2, Pressure::normal, "Your computer is relaxed.", UsageLoad::light },
    };
    for (const auto &c : verdicts) {
        ActivitySample sample = summarySample({ summaryRow(1, "tiny", ProcessKind::background, 0.9) });
        // The verdict reads these totals and not the rows: the single row uses 0.9 in every case,
        // while the verdict changes.
        sample.totals.cpu = c.cpu;
        sample.totals.pressure = c.pressure;
        // The core count is zero, and the detail must still come out as a plain sentence.
        const UsageSummary summary = UsageSummary::of(sample, 0, summaryNow, summaryEnglish);
        EXPECT_EQ(summary.verdict, c.verdict);
        EXPECT_EQ(summary.mood, c.mood);
        // Added for a warning as well as for critical pressure, whatever the verdict says.
        const QString tight = " Memory is tight: quitting an app you are not using would help.";
        EXPECT_EQ(summary.detail,
                  "Nothing is using much of the processor."
                      + QString(c.pressure == Pressure::normal ? "" : tight));
    }

    // Equal processor figures: the apps item wins over the agent; within a group more memory goes first.
    const UsageSummary tie = UsageSummary::of(
        summarySample({ summaryRow(1, "Mail", ProcessKind::app, 40, 1, "Mail"),
                        summaryRow(2, "Notes", ProcessKind::app, 40, 9, "Notes"),
                        summaryRow(3, "helper", ProcessKind::background, 40, 0, "Pages") }),
        1, summaryNow, summaryEnglish);
    // Notes comes second in the sample but holds 9 bytes against Mail's 1.
    EXPECT_EQ(tie.itemsOf(UsageGroup::apps).first().name, QStringLiteral("Notes"));
    EXPECT_EQ(tie.detail, QStringLiteral("Notes is the busiest, at 40% of the computer."));
    // The process is called helper, but the item takes the name of the app it belongs to.
    EXPECT_EQ(tie.itemsOf(UsageGroup::background).first().name, QStringLiteral("Pages"));
    // Two apps at 40 on one core make 80 of 100.
    EXPECT_EQ(tie.totals[0].share, 0.8);

    const UsageSummary part = UsageSummary::of(
        summarySample({ summaryRow(1, "helper", ProcessKind::background, 500, 0, "Pages") }), 2, summaryNow,
        summaryEnglish);
    // The sentence does not cap the figure: 500 over two cores reads as 250%.
    EXPECT_EQ(part.detail, QStringLiteral("Pages is the busiest, at 250% of the computer."))
        << "named after its key";
    // The share, unlike the sentence, is capped at the whole computer.
    EXPECT_EQ(part.totals[2].share, 1);
    // A group without items has no entry at all, so readers must not count on finding one. Its
    // total is still there, as the last check of this test shows.
    EXPECT_FALSE(part.items.contains(UsageGroup::agents));

    const UsageSummary webkit
        = UsageSummary::of(summarySample({ summaryRow(1, "webkitd", ProcessKind::system, 50, 0, "Safari") }),
                           1, summaryNow, summaryEnglish);
    // A system process that belongs to an app is named first by itself and then by the app, unlike
    // the background helper above, which goes by the app's name alone.
    EXPECT_EQ(webkit.detail,
              QStringLiteral("webkitd, part of Safari is the busiest, at 50% of the computer."));
    // The totals keep a fixed place for each group, so an empty one is all zeros and not left out.
    // Reading them by index depends on this.
    EXPECT_EQ(part.totals[1], (UsageGroupTotal { UsageGroup::agents, 0, 0, 0 }));
}

// A group's card reads its items and histories item by item, and each index reads the whole property
// again: with a group of two hundred helpers every binding built two hundred maps. The slice builds
// them when they change and hands out the same lists until the next change.
TEST(UsageSummaryTest, ASliceBuildsWhatTheViewsReadOnlyWhenItChanges)
{
    UsageSlice slice(UsageGroup::background);
    UsageItem first;
    first.id = QStringLiteral("cc1plus");
    first.name = QStringLiteral("cc1plus");
    first.group = UsageGroup::background;
    first.main = summaryRow(40, QStringLiteral("cc1plus"), ProcessKind::background, 97);
    first.cpu = 97;
    first.memory = 3 * summaryGib;
    // The copy keeps the first item's load figures and kind; only the id, names and pid change.
    // That is why the second map is expected to show 3 GiB as well.
    UsageItem second = first;
    second.id = second.name = second.main.name = QStringLiteral("ld");
    second.main.pid = 41;
    slice.setItems({ first, second });
    slice.setHistories({ { QStringLiteral("cc1plus"), { 12, 97 } } });

    // Holding this list keeps its memory in use, so a list built anew could not turn up at the
    // same address and pass the comparison by chance.
    const QVariantList items = slice.itemValues();
    EXPECT_EQ(slice.itemValues().constData(), items.constData()) << "read again, not built again";
    ASSERT_EQ(items.size(), 2);
    const QVariantMap shown = items[1].toMap();
    EXPECT_EQ(shown.value("id").toString(), "ld");
    // The pid comes from the item's main process.
    EXPECT_EQ(shown.value("pid").toInt(), 41);
    EXPECT_EQ(shown.value("kind").toString(), "background");
    // Memory is handed out as a double, which holds 3 GiB exactly.
    EXPECT_EQ(shown.value("memory").toDouble(), 3.0 * summaryGib);
    const QVariantMap histories = slice.historyValues();
    // Sharing the same data, and not merely being equal, shows that the map was not rebuilt.
    EXPECT_TRUE(slice.historyValues().isSharedWith(histories));
    EXPECT_EQ(histories.value("cc1plus").value<QList<double>>(), (QList<double> { 12, 97 }));

    // This changes only the test's own copy; the slice learns of it through setItems.
    second.cpu = 4;
    // The new list replaces the old one, so cc1plus is gone and nothing of the kept values may
    // survive.
    slice.setItems({ second });
    slice.setHistories({});
    ASSERT_EQ(slice.itemValues().size(), 1);
    EXPECT_EQ(slice.itemValues()[0].toMap().value("cpu").toDouble(), 4);
    // Setting an empty set of histories clears what was kept.
    EXPECT_TRUE(slice.historyValues().isEmpty());
}

} // namespace
} // namespace orvane::machineui

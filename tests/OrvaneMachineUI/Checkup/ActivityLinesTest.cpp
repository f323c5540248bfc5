// The activity table's lines: search, grouping keys, a group's main process and children, the sums of
// optional figures and their sort keys.
#include "OrvaneMachineUI/Checkup/ActivityLines.h"

#include <gtest/gtest.h>

namespace orvane::machineui {
namespace {

// Cases pass only what they vary. Fields not set here keep the defaults of ProcessRow, so a figure
// that a case leaves out counts as absent in the sums.
ProcessRow lineProcess(qint32 pid, const QString &name, ProcessKind kind = ProcessKind::background,
                       double cpu = 0)
{
    ProcessRow r;
    r.pid = pid;
    r.name = name;
    r.kind = kind;
    r.cpuPercent = cpu;
    return r;
}

ProcessRow lineWithApp(ProcessRow r, const QString &app)
{
    r.app = app;
    return r;
}

ProcessRow lineWithAgent(ProcessRow r, const QString &agent, std::optional<qint32> parent)
{
    r.agent = agent;
    r.parent = parent;
    return r;
}

// Only the top-level lines are listed, in order, so one comparison checks both which lines exist
// and how they are sorted. The children of a group are not visited.
QStringList lineIds(const QList<ActivityLine> &lines)
{
    QStringList ids;
    for (const ActivityLine &line : lines)
        ids.append(line.id);
    return ids;
}

ActivitySample lineSample(QList<ProcessRow> rows)
{
    ActivitySample sample;
    sample.rows = std::move(rows);
    return sample;
}

// The first two tests share this sample, and the order of its rows matters. Safari's helper comes
// before its app process, so taking the first member as main would fail. 30 and 32 tie at 5 %.
// Process 50 is also called node but belongs to an agent, so it must stay out of the group of 70
// and 71.
const ActivitySample lineMixed = lineSample({
    lineProcess(1, "launchd", ProcessKind::system),
    lineProcess(2, "launchd", ProcessKind::system),
    lineWithApp(lineProcess(30, "Safari Helper", ProcessKind::background, 5), "Safari"),
    lineWithApp(lineProcess(31, "Safari", ProcessKind::app, 1), "Safari"),
    lineWithApp(lineProcess(32, "Safari Networking", ProcessKind::background, 5), "Safari"),
    lineWithAgent(lineProcess(50, "node", ProcessKind::background), "Claude Code", 40),
    lineWithAgent(lineProcess(51, "zsh", ProcessKind::system), "Claude Code", 50),
    lineProcess(70, "node"),
    lineProcess(71, "node"),
    lineProcess(99, "Line\nBreak"),
});

TEST(ActivityLinesTest, SearchKeepsMatchingRowsInOrder)
{
    // Spaces, tabs and no-break spaces around the search are dropped, but a line break is part of
    // it: "break\n" finds nothing, while "\nbreak" matches "Line\nBreak" whatever the case. A
    // number matches a whole pid only, so "7" finds neither 70 nor 71.
    const struct {
        QString search;
        QStringList ids;
    } cases[] = {
        { " \t ", { "p1", "p2", "p30", "p31", "p32", "p50", "p51", "p70", "p71", "p99" } },
        { "SAFARI", { "p30", "p31", "p32" } },
        { "  net\u00A0", { "p32" } },
        { "70", { "p70" } },
        { "7", {} },
        { "\nbreak", { "p99" } },
        { "break\n", {} },
    };
    for (const auto &c : cases)
        EXPECT_EQ(lineIds(activityLines(lineMixed, c.search, false)), c.ids) << c.search.toStdString();
    EXPECT_TRUE(activityLines(std::nullopt, QString(), true).isEmpty());
}

TEST(ActivityLinesTest, GroupsByAgentAppAndName)
{
    // A group's id is "g", its key and the pid of its main process; a single process is "p" and
    // its pid. The two launchd rows show that system processes with the same name are not folded
    // together.
    const QList<ActivityLine> lines = activityLines(lineMixed, QString(), true);
    EXPECT_EQ(lineIds(lines),
              QStringList({ "p1", "p2", "gSafari-31", "gClaude Code-50", "gnode-70", "p99" }));
    const ActivityLine &safari = lines[2];
    EXPECT_EQ(safari.main.pid, 31) << "the app process stands for its group";
    EXPECT_EQ(safari.members.size(), 3);
    // The main process is listed among the children as well: at 5, 5 and 1 %, process 31 comes
    // last.
    ASSERT_EQ(safari.children.size(), 3u);
    EXPECT_EQ(safari.children[0].id, QStringLiteral("p30")) << "busiest first, ties in sample order";
    EXPECT_EQ(safari.children[1].id, QStringLiteral("p32"));
    // Process 51 cannot be the root, because its parent 50 is itself a member.
    EXPECT_EQ(lines[3].main.pid, 50) << "the agent's root: its parent is outside the group";
    EXPECT_EQ(lines[3].kindLabel(), QStringLiteral("AI agent"));
    EXPECT_EQ(lines[4].main.pid, 70) << "no app and no agent: the lowest pid";

    // A group that keeps one matching row is a one-process line under the process's own name.
    const QList<ActivityLine> one = activityLines(lineMixed, QStringLiteral("zsh"), true);
    ASSERT_EQ(one.size(), 1);
    EXPECT_EQ(one[0].id, QStringLiteral("p51"));
    EXPECT_EQ(one[0].name, QStringLiteral("zsh"));
    EXPECT_FALSE(one[0].isGroup());

    // Two system processes of one agent still fold into the agent; a "pid-" key takes the main name.
    const QList<ActivityLine> system
        = activityLines(lineSample({ lineProcess(9, "kworker", ProcessKind::system),
                                     lineWithApp(lineProcess(8, "kworker", ProcessKind::system), "x") }),
                        QString(), true);
    // Equal names do not fold two system processes, and the app "x" has a single member, so both
    // stay lines of their own in sample order.
    EXPECT_EQ(lineIds(system), QStringList({ "p9", "p8" }));
}

TEST(ActivityLinesTest, FiguresSumWhatIsPresentAndSortKeysFillTheRest)
{
    ProcessRow a = lineWithApp(lineProcess(1, "a", ProcessKind::background, 10), "A");
    a.threads = 4;
    a.realMemory = 100;
    a.diskReadTotal = 7;
    ProcessRow b = lineWithApp(lineProcess(2, "b", ProcessKind::background, 5), "A");
    b.realMemory = 50;
    b.preventsSleep = true;
    const QList<ActivityLine> lines = activityLines(lineSample({ a, b }), QString(), true);
    ASSERT_EQ(lines.size(), 1);
    const ActivityLine &line = lines[0];
    EXPECT_EQ(line.cpuPercent(), 15);
    // Only one of the two members has a thread count, and the sum is still present. A sum is empty
    // only when no member has the figure, as with memory below.
    EXPECT_EQ(line.threads(), 4);
    EXPECT_EQ(line.threadsOrder(), 4);
    EXPECT_EQ(line.memory(), std::nullopt);
    EXPECT_EQ(line.memoryOrder(), 150u) << "real memory stands in for a missing footprint";
    // Absent CPU seconds and watts sort as -1, below a real zero, while an absent network total
    // sorts as 0.
    EXPECT_EQ(line.cpuSecondsOrder(), -1);
    EXPECT_EQ(line.wattsOrder(), -1);
    EXPECT_EQ(line.networkInTotalOrder(), 0u);
    EXPECT_EQ(line.diskReadTotalOrder(), 7u);
    EXPECT_EQ(line.preventsSleepOrder(), 1);
    EXPECT_EQ(line.kindLabel(), QStringLiteral("Background"));
}

} // namespace
} // namespace orvane::machineui

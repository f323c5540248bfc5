// The steady rows of the busiest processes and of the apps: shown in order at every reading, the hold
// between changes of the rows shown, the margin a newcomer must beat, refilled slots, the tie rules,
// figures that are not numbers, and a reading that lists one key twice.
#include "OrvaneMachineUI/Health/HealthRanking.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace orvane::machineui {
namespace {

using Process = VitalsSnapshot::Process;
using Instant = std::chrono::steady_clock::time_point;

Instant steadyAt(double seconds)
{
    return Instant(std::chrono::milliseconds(qint64(seconds * 1000)));
}

Process process(qint32 pid, double cpu, quint64 memory = 0)
{
    return Process { pid, QStringLiteral("p%1").arg(pid), cpu, memory, false };
}

// The pids shown, 0 for an empty slot.
QList<qint32> pids(const QList<std::optional<Process>> &rows)
{
    QList<qint32> out;
    for (const auto &row : rows)
        out.append(row ? row->pid : 0);
    return out;
}

// Eight processes at 90 … 20 percent; pid n has 100 − 10n percent.
QList<Process> eight()
{
    QList<Process> rows;
    for (qint32 pid = 1; pid <= 8; ++pid)
        rows.append(process(pid, 100 - 10 * pid));
    return rows;
}

// The shown rows stand in order at every reading, a row passing another by any amount (the list had kept
// a row below one it outranked for up to 4 s, or for good within the margin); which rows are shown
// changes at most every 4 s.
TEST(SteadyRowsTest, ShownRowsStandInOrderAndTheShownOnesChangeAtMostEveryFourSeconds)
{
    auto steady = Ranking::processRows();
    EXPECT_EQ(pids(steady.order(eight(), steadyAt(0))), (QList<qint32> { 1, 2, 3, 4, 5 }));
    EXPECT_EQ(steady.lastOrdered(), steadyAt(0));

    const struct {
        double at;
        QList<std::pair<qint32, double>> changed; // pid, its new figure
        QList<qint32> shown;
    } cases[] = {
        { 1, { { 5, 86 } }, { 1, 5, 2, 3, 4 } },
        { 2, { { 5, 79 } }, { 1, 2, 5, 3, 4 } },
        { 3, { { 5, 80.5 } }, { 1, 5, 2, 3, 4 } },
        // A newcomer waits for the hold, then pushes out the last row it beats by more than the margin.
        { 3.5, { { 9, 95 } }, { 1, 2, 3, 4, 5 } },
        { 4, { { 9, 95 } }, { 9, 1, 2, 3, 4 } },
        { 5, { { 9, 95 }, { 10, 99 } }, { 9, 1, 2, 3, 4 } },
        { 8, { { 9, 95 }, { 10, 99 } }, { 10, 9, 1, 2, 3 } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.at);
        // The eight, with this case's figures (a pid beyond them is a newcomer).
        QList<Process> rows = eight();
        for (const auto &[pid, cpu] : c.changed) {
            const auto found
                = std::find_if(rows.begin(), rows.end(), [pid](const Process &p) { return p.pid == pid; });
            if (found != rows.end())
                found->cpuPercent = cpu;
            else
                rows.append(process(pid, cpu));
        }
        EXPECT_EQ(pids(steady.order(rows, steadyAt(c.at))), c.shown);
    }
    EXPECT_EQ(steady.lastOrdered(), steadyAt(8)) << "the last change of the rows shown";
}

TEST(SteadyRowsTest, MarginsForNewcomers)
{
    const struct {
        const char *name;
        QList<Process> second;
        QList<qint32> shown;
    } cases[] = {
        { "a shown row passes another by any amount",
          { process(1, 90), process(2, 80), process(3, 70), process(4, 58), process(5, 59) },
          { 1, 2, 3, 5, 4 } },
        // a newcomer must beat the last shown row (50) by more than 5
        { "54 stays out",
          { process(1, 90), process(2, 80), process(3, 70), process(4, 60), process(5, 50), process(9, 54) },
          { 1, 2, 3, 4, 5 } },
        { "55.5 comes in",
          { process(1, 90), process(2, 80), process(3, 70), process(4, 60), process(5, 50),
            process(9, 55.5) },
          { 1, 2, 3, 4, 9 } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto steady = Ranking::processRows();
        steady.order({ process(1, 90), process(2, 80), process(3, 70), process(4, 60), process(5, 50) },
                     steadyAt(0));
        EXPECT_EQ(pids(steady.order(c.second, steadyAt(5))), c.shown);
    }
}

TEST(SteadyRowsTest, AnEndedRowsSlotIsRefilledAtOnceAndShortReadingsLeaveEmptySlots)
{
    auto steady = Ranking::processRows();
    steady.order(eight(), steadyAt(0));
    QList<Process> rows = eight();
    rows.removeAt(1); // pid 2 ends
    rows.append(process(20, 99)); // within the hold a newcomer only takes an emptied slot, in its order
    EXPECT_EQ(pids(steady.order(rows, steadyAt(1))), (QList<qint32> { 20, 1, 3, 4, 5 }));

    EXPECT_EQ(pids(steady.order({ process(3, 10), process(4, 20) }, steadyAt(9))),
              (QList<qint32> { 4, 3, 0, 0, 0 }));
}

TEST(SteadyRowsTest, TiesNotNumbersAndRepeatedKeys)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    {
        SCOPED_TRACE("equal processor: more memory, then the smaller pid");
        auto steady = Ranking::processRows();
        EXPECT_EQ(pids(steady.order({ process(7, 10, 100), process(3, 10, 100), process(5, 10, 900) },
                                    steadyAt(0))),
                  (QList<qint32> { 5, 3, 7, 0, 0 }));
    }
    {
        SCOPED_TRACE("a figure that is not a number ranks after every number, whatever the order given");
        const QList<Process> given { process(1, nan), process(2, 5), process(3, nan), process(4, 50),
                                     process(5, 0) };
        QList<Process> reversed(given.crbegin(), given.crend());
        for (const QList<Process> &rows : { given, reversed }) {
            auto steady = Ranking::processRows();
            const QList<qint32> shown = pids(steady.order(rows, steadyAt(0)));
            EXPECT_EQ(shown.mid(0, 3), (QList<qint32> { 4, 2, 5 }));
            EXPECT_EQ(QSet<qint32>(shown.begin() + 3, shown.end()), (QSet<qint32> { 1, 3 }));
        }
    }
    {
        SCOPED_TRACE("a key listed twice: the first row stands for it, once");
        auto steady = Ranking::processRows();
        const auto rows = steady.order({ process(1, 10), process(2, 20), process(1, 90) }, steadyAt(0));
        EXPECT_EQ(pids(rows), (QList<qint32> { 2, 1, 0, 0, 0 }));
        EXPECT_EQ(rows[1]->cpuPercent, 10);
    }
    {
        SCOPED_TRACE("apps of equal memory: the higher processor figure, then by name");
        auto apps = Ranking::appRows(HealthRanking::memory);
        const auto app = [](const char *name, double cpu) {
            VitalsSnapshot::AppUsage usage;
            usage.name = QString::fromUtf8(name);
            usage.cpuPercent = cpu;
            usage.memoryBytes = 1000;
            return usage;
        };
        const auto rows = apps.order({ app("Zed", 1), app("Beta", 3), app("Alpha", 3) }, steadyAt(0));
        QStringList names;
        for (const auto &row : rows.mid(0, 3))
            names.append(row->name);
        EXPECT_EQ(names, (QStringList { "Alpha", "Beta", "Zed" }));
    }
}

TEST(SteadyRowsTest, RankingsFromTheirRawTextsAndTheirMeasures)
{
    EXPECT_EQ(fromString<HealthRanking>(u"disk"), HealthRanking::disk);
    EXPECT_EQ(fromString<HealthRanking>(u"Disk"), std::nullopt);
    VitalsSnapshot::AppUsage app;
    app.cpuPercent = 12;
    app.memoryBytes = 300;
    EXPECT_EQ(Ranking::value(HealthRanking::energy, app), -1);
    EXPECT_EQ(Ranking::value(HealthRanking::disk, app), -1);
    app.diskWrittenPerSecond = 40;
    EXPECT_EQ(Ranking::value(HealthRanking::disk, app), 40);
    EXPECT_EQ(Ranking::value(HealthRanking::memory, app), 300);
}

} // namespace
} // namespace orvane::machineui

// What is running now on a sample of 1,000 processes: the usage summary and the activity table's
// grouped lines, which together must stay under 1 % of the 2-second reading interval (20 ms).
#include "OrvaneMachineUI/Checkup/ActivityLines.h"
#include "OrvaneMachineUI/Checkup/UsageSummary.h"

#include <benchmark/benchmark.h>

namespace {

using namespace orvane;

// Makes one fixed sample from arithmetic on the pid, with nothing random or read from the machine,
// so that runs can be compared. Both benchmarks build it before their timing loop and then only
// read it, so the loops time the machineui calls alone.
ActivitySample usageBenchSample()
{
    ActivitySample sample;
    sample.totals.date = QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC);
    sample.totals.cpu = 0.3;
    QList<RunningAgent> agents;
    for (qint32 pid = 100; pid < 1100; ++pid) {
        ProcessRow row;
        row.pid = pid;
        row.parent = pid % 7 == 0 ? std::optional<qint32>(pid - 1) : std::nullopt;
        // Names repeat every 120 pids, so the 1,000 rows hold repeated names to group: pids 120,
        // 240 and 360 are all process-0.
        const int family = pid % 120;
        row.name = QStringLiteral("process-%1").arg(family);
        row.kind = family < 30 ? ProcessKind::app
            : family < 90      ? ProcessKind::background
                               : ProcessKind::system;
        // Families 30 to 44 take the app names of families 0 to 14, so one app gathers rows of two
        // kinds: pid 120 (app) and pid 150 (background) both get App 0.
        if (family < 45)
            row.app = QStringLiteral("App %1").arg(family % 30);
        row.cpuPercent = double(pid % 37) * 0.7;
        row.memory = quint64(pid) * 1048576ULL;
        row.threads = pid % 11;
        sample.rows.append(row);
    }
    for (int a = 0; a < 3; ++a) {
        RunningAgent agent;
        agent.name = QStringLiteral("Agent %1").arg(a);
        agent.about = QStringLiteral("Writes code. It runs tools.");
        AgentSession session;
        // Blocks of 20 neighbouring rows that do not overlap: pids 1000 to 1019, 1020 to 1039 and
        // 1040 to 1059.
        session.processes = sample.rows.mid(900 + a * 20, 20);
        for (ProcessRow &row : session.processes)
            row.agent = agent.name;
        // Taken after the loop, so the root carries the agent's name too.
        session.root = session.processes.first();
        agent.sessions = { session };
        agents.append(agent);
    }
    sample.agents = AgentsReading::make(agents, 0.05, 1 << 30, 0.1, std::nullopt);
    return sample;
}

void usageSummaryOfAThousand(benchmark::State &state)
{
    const ActivitySample sample = usageBenchSample();
    const QLocale locale(QLocale::English, QLocale::UnitedStates);
    for (auto _ : state)
        benchmark::DoNotOptimize(machineui::UsageSummary::of(sample, 8, sample.totals.date, locale));
}
BENCHMARK(usageSummaryOfAThousand)->Unit(benchmark::kMillisecond);

void activityLinesOfAThousand(benchmark::State &state)
{
    const std::optional<ActivitySample> sample = usageBenchSample();
    for (auto _ : state)
        benchmark::DoNotOptimize(machineui::activityLines(sample, QString(), true));
}
BENCHMARK(activityLinesOfAThousand)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

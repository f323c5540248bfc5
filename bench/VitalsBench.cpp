// The vitals sampler's cost on this machine and the health record's size and speed after a year.
//
// - FullReading: the processor time (of every thread of this process) of one sampling with the process
//   tables, against the processor time of one run of "ps -eo pid,ppid,rss,pcpu,comm" and of
//   "top -b -n 1" (the child's user and system time, as wait4 reports it). The target: one reading costs
//   at most half what ps does with 250 processes (the "processes" counter says how many ran). The "Time"
//   column of these three is processor time, not wall time. procps 4 reads four files of each process
//   for those columns (stat, status, and cmdline and environ to write "comm"), where a reading reads
//   stat, status (not for a kernel thread; where no swap is in use statm and the owner of the process's
//   folder instead) and io; "psSameFiles" asks ps for columns it reads from stat and status alone (pid,
//   ppid, euid, rss, pcpu, time and the kernel's short name, fname), the files a reading shares with
//   it: the fairer peer, without the two files the reading does not read.
// - RecordAfterAYear: writes a year of minute points through the record (with its roll-ups and
//   pruning) once, reports the bytes on disk, then times a range query over the whole year.
// - HistoryLoadAfterAYear: the history model's read of every span of a record holding what a year of
//   writes leaves (367 days of hours, 32 days of quarter hours, 26 hours of minutes), stored at once, so
//   that the figure does not wait for half a million writes.
#include "OrvaneMachineUI/Health/HealthHistoryModel.h"
#include "OrvaneSpec/Concurrency/ManualClock.h"
#include "OrvaneVitals/HealthRecord.h"
#include "OrvaneVitals/VitalsSampler.h"
#include "Platform/ProcessTable.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <qcoro/qcorotask.h>

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

using namespace orvane;
using namespace std::chrono_literals;

extern char **environ;

namespace {

double processCpuSeconds()
{
    timespec now {};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// The child's processor time, or a negative value when it could not be run.
double childCpuSeconds(std::vector<const char *> argv)
{
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int failed
        = ::posix_spawn(&pid, argv[0], &actions, nullptr, const_cast<char *const *>(argv.data()), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0)
        return -1;
    int status = 0;
    rusage usage {};
    if (::wait4(pid, &status, 0, &usage) != pid)
        return -1;
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Waits in an event loop that sleeps until the reading's jobs post their results.
template <typename T> T finish(QCoro::Task<T> &task)
{
    return QCoro::waitFor(task);
}

void FullReading(benchmark::State &state)
{
    auto clock = std::make_shared<ManualClock>();
    vitals::VitalsSampler sampler({}, std::make_shared<const platform::Machine>(platform::Machine::live()),
                                  clock);
    auto first = sampler.sample(true, false);
    QDeadlineTimer deadline(10'000);
    while (clock->sleeperCount() == 0 && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    clock->advance(250ms);
    finish(first);
    // A session that has run a while: the footprint cache has measured every process once (a few
    // newcomers a reading, each process again every thirty readings), so the figure is a steady reading.
    for (int i = 0; i < 60; ++i) {
        clock->advance(2'100ms);
        auto warming = sampler.sample(true, false);
        finish(warming);
    }
    qsizetype processes = 0;
    for (auto _ : state) {
        clock->advance(2'100ms); // past the process interval: every reading reads the process table
        const double before = processCpuSeconds();
        auto task = sampler.sample(true, false);
        const VitalsSnapshot snapshot = finish(task);
        state.SetIterationTime(processCpuSeconds() - before);
        processes = snapshot.topProcesses.size();
    }
    state.counters["topProcesses"] = double(processes);
    // The ratio to ps is quoted with the number of processes both read.
    state.counters["processes"] = double(platform::countProcesses());
}

void ProgramRun(benchmark::State &state, std::vector<const char *> argv)
{
    for (auto _ : state) {
        const double seconds = childCpuSeconds(argv);
        if (seconds < 0) {
            state.SkipWithError("the program could not be run");
            break;
        }
        state.SetIterationTime(seconds);
    }
}

HealthPoint minutePoint(qint64 start, double seconds = 60)
{
    HealthPoint point;
    point.start = QDateTime::fromSecsSinceEpoch(start, Qt::UTC);
    point.seconds = seconds;
    point.cpu = 0.1 + double(start % 7) / 100;
    point.cpuPeak = point.cpu + 0.2;
    point.memory = 0.55;
    point.memoryPeak = 0.6;
    point.networkIn = 1200;
    point.networkOut = 800;
    point.diskRead = 4096;
    point.diskWritten = 8192;
    point.swapBytes = 1 << 20;
    for (int i = 0; i < 8; ++i)
        point.apps.append(HealthPoint::App { QStringLiteral("App number %1").arg(i), 5.0 * i,
                                             quint64(100 + i) << 20, std::nullopt });
    return point;
}

const qint64 yearEnd = QDateTime(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC).toSecsSinceEpoch();

// A year of minute points written once through the record, with its roll-ups and pruning.
vitals::HealthRecord &yearRecord()
{
    static QTemporaryDir folder;
    static vitals::HealthRecord record(folder.filePath(QStringLiteral("Health")));
    static const bool written = [] {
        const qint64 minutes = 365 * 24 * 60;
        for (qint64 i = minutes; i > 0; --i)
            QCoro::waitFor(record.write(minutePoint(yearEnd - i * 60)));
        return true;
    }();
    Q_UNUSED(written);
    return record;
}

// The same year as the record keeps it after pruning, each grain stored in one go.
vitals::HealthRecord &keptYearRecord()
{
    static QTemporaryDir folder;
    static vitals::HealthRecord record(folder.filePath(QStringLiteral("Health")));
    static const bool seeded = [] {
        QList<QList<HealthPoint>> grains;
        for (const vitals::HealthRecord::Grain &grain : vitals::HealthRecord::grains()) {
            QList<HealthPoint> points;
            const auto step = qint64(grain.seconds);
            for (qint64 start = yearEnd - qint64(grain.keep) / step * step; start < yearEnd; start += step)
                points.append(minutePoint(start, grain.seconds));
            grains.append(points);
        }
        QCoro::waitFor(record.seed(grains.value(2), grains.value(1), grains.value(0)));
        return true;
    }();
    Q_UNUSED(seeded);
    return record;
}

void RecordAfterAYear(benchmark::State &state)
{
    static const double writeSeconds = [] {
        const double before = processCpuSeconds();
        yearRecord();
        return (processCpuSeconds() - before) / double(365 * 24 * 60);
    }();
    vitals::HealthRecord &record = yearRecord();
    qsizetype found = 0;
    for (auto _ : state) {
        const auto points
            = QCoro::waitFor(record.points(QDateTime::fromSecsSinceEpoch(yearEnd - 365 * 86'400, Qt::UTC),
                                           QDateTime::fromSecsSinceEpoch(yearEnd, Qt::UTC)));
        found = points.size();
    }
    state.counters["bytesOnDisk"] = double(QCoro::waitFor(record.bytesOnDisk()));
    state.counters["pointsInYear"] = double(found);
    state.counters["cpuSecondsPerMinuteWrite"] = writeSeconds;
}

// The history card's read every 60 s: the first date and the four spans of the year's record, bucketed
// and summed up. Target: under 1 % of the period (600 ms).
void HistoryLoadAfterAYear(benchmark::State &state)
{
    std::shared_ptr<HealthRecordReading> record(std::shared_ptr<void>(), &keptYearRecord());
    machineui::HealthHistoryModel model(record,
                                        [] { return QDateTime::fromSecsSinceEpoch(yearEnd, Qt::UTC); });
    qsizetype shown = 0;
    for (auto _ : state) {
        QCoro::waitFor(model.load());
        shown = model.shown() ? model.shown()->points.size() : 0;
    }
    state.counters["dayPoints"] = double(shown);
}

} // namespace

BENCHMARK(FullReading)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK_CAPTURE(ProgramRun, ps, { "/usr/bin/ps", "-eo", "pid,ppid,rss,pcpu,comm" })
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(30);
BENCHMARK_CAPTURE(ProgramRun, psSameFiles, { "/usr/bin/ps", "-eo", "pid,ppid,euid,rss,pcpu,time,fname" })
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(30);
BENCHMARK_CAPTURE(ProgramRun, top, { "/usr/bin/top", "-b", "-n", "1" })
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK(RecordAfterAYear)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(HistoryLoadAfterAYear)->Unit(benchmark::kMillisecond)->Iterations(20);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// Carrying out a class A plan (one app cache of N small files, 200,000 by default, in nested folders) timed
// against rm -rf of an identical copy. Each run generates both trees afresh (untimed), scans and plans
// (untimed), then times StorageCleaner::carryOut (which admits, measures and judges the item again before it
// deletes it by descriptor) and rm -rf. Prints the best of each side and their ratio.
//
//   StorageCleanBench [--files=N] [--iterations=N]
#include "OrvaneCore/Wording.h"
#include "StorageCleaning/HoldingShelf.h"
#include "StorageCleaning/StorageCleaner.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

#include <benchmark/benchmark.h>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace orvane::storage;

namespace {

qint64 files = 200'000;
int iterations = 3;
// Zero in either best time means that nothing has been measured yet.
double bestCarryOut = 0;
double bestRm = 0;

// `count` files of 100 bytes, 250 to a folder, folders two levels deep, made by descriptor.
void generate(const QString &root, qint64 count)
{
    const QByteArray content(100, 'c');
    // Counts across all folders, and all three loops test it, so the tree stops at `count` even in
    // the middle of a folder: 300 files put 250 in o0/i0 and 50 in o0/i1. The default 200,000 fill
    // 800 folders, o0 to o39 with 20 in each.
    qint64 made = 0;
    for (int outer = 0; made < count; ++outer) {
        for (int inner = 0; inner < 20 && made < count; ++inner) {
            const QString folder = QStringLiteral("%1/o%2/i%3").arg(root).arg(outer).arg(inner);
            QDir().mkpath(folder);
            // Files are created relative to this descriptor, so the long folder path is not
            // resolved again for each one.
            const int dir = ::open(folder.toUtf8().constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            for (int n = 0; n < 250 && made < count; ++n, ++made) {
                const QByteArray name = QByteArray("f") + QByteArray::number(n) + ".bin";
                const int fd = ::openat(dir, name.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
                if (fd >= 0) {
                    [[maybe_unused]] const auto written
                        = ::write(fd, content.constData(), size_t(content.size()));
                    ::close(fd);
                }
            }
            ::close(dir);
        }
    }
}

void carryOutAgainstRm(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        const QString home = dir.path() + QStringLiteral("/home");
        const QString cache = home + QStringLiteral("/Library/Caches/BenchCache");
        // Beside the home folder, not in it, so the scan of the home never meets the copy, while
        // both trees sit in the same temporary folder.
        const QString copy = dir.path() + QStringLiteral("/copy/BenchCache");
        generate(cache, files);
        generate(copy, files);
        QDir().mkpath(home + QStringLiteral("/.orvane-quon/Holding"));
        // Scanner and cleaner both read this clock, which makes the files just generated look 40
        // days old to them.
        const QDateTime later = QDateTime::currentDateTimeUtc().addDays(40);
        // A fixed answer with empty lists, so the apps really running on the machine have no say
        // in the plan.
        const RunningReader running = [] { return RunningApps({}, {}, {}, true); };
        const WallClock now = [later] { return later; };
        StorageScanner scanner(running, now, std::nullopt, 4, nullptr, HoldingShelf::heldItems);
        const auto report
            = QCoro::waitFor(scanner.scan(home, ScanDepth::rules, QSet<QString> { "app_caches" }));
        const orvane::Scope scope(QUrl::fromLocalFile(home), {}, {},
                                  QUrl::fromLocalFile(home + QStringLiteral("/.orvane-quon/Holding")));
        const StorageCleaner cleaner(running, now);
        // A failed scan becomes a refusal here, so the one check below covers both the scan and
        // the plan.
        const auto plan = report ? cleaner.planCategories({ "app_caches" }, *report, scope)
                                 : StorageCleaner::Planned(orvane::unexpected(CleanRefusal {}));
        // The whole cache must be planned as a single item; otherwise the two sides would not be
        // deleting the same tree.
        if (!plan || plan->items.size() != 1) {
            state.SkipWithError("the generated cache was not planned");
            return;
        }
        ::sync();
        state.ResumeTiming();

        QElapsedTimer timer;
        timer.start();
        // The receipt alone is not enough: the check after the timing also wants exactly one
        // removal and the folder gone from the disk.
        const auto receipt = cleaner.carryOut(*plan);
        const double carried = double(timer.nsecsElapsed()) / 1e9;
        state.PauseTiming();
        if (!receipt || receipt->removedCount() != 1 || QFileInfo::exists(cache)) {
            state.SkipWithError("the cache was not removed");
            return;
        }
        ::sync();
        // The sync before each timed part writes out what is pending, so carryOut does not pay for
        // generating the trees, nor rm for carryOut's deletions.
        timer.restart();
        // Blocks until rm ends, so its time includes starting the process.
        QProcess::execute(QStringLiteral("rm"), { QStringLiteral("-rf"), copy });
        const double removed = double(timer.nsecsElapsed()) / 1e9;
        // The first measurement replaces the zero, later ones only lower it: 1.4, 1.2 and 1.3 s
        // leave 1.2.
        bestCarryOut = bestCarryOut == 0 ? carried : std::min(bestCarryOut, carried);
        bestRm = bestRm == 0 ? removed : std::min(bestRm, removed);
        // Only carryOut's time becomes the benchmark's own figure. The rm time and the ratio go
        // into counters that each iteration overwrites, so they show the last iteration, not the
        // best.
        state.SetIterationTime(carried);
        state.counters["rm_seconds"] = removed;
        state.counters["ratio"] = carried / removed;
        state.ResumeTiming();
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Takes out this program's two options and hands everything else, program name first, to the
    // benchmark library, which would not know them.
    std::vector<char *> passed { argv[0] };
    for (int i = 1; i < argc; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        if (argument.startsWith(QLatin1String("--files=")))
            files = argument.mid(8).toLongLong();
        else if (argument.startsWith(QLatin1String("--iterations=")))
            iterations = argument.mid(13).toInt();
        else
            passed.push_back(argv[i]);
    }
    int count = int(passed.size());
    // Registered after the arguments are read, because the iteration count is fixed here.
    // UseManualTime makes the library report the time set in the loop.
    benchmark::RegisterBenchmark("carryOut/rm", carryOutAgainstRm)
        ->Iterations(iterations)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&count, passed.data());
    benchmark::RunSpecifiedBenchmarks();
    // The two best times may come from different iterations: 1.2 s against 0.8 s prints 1.50. If
    // no iteration got as far as timing rm, the ratio prints as 0.00 instead of dividing by zero.
    const QString line = orvane::groupedNumber(files) + QStringLiteral(" files: carryOut ")
        + orvane::fixedText(bestCarryOut, 3) + QStringLiteral(" s, rm -rf ") + orvane::fixedText(bestRm, 3)
        + QStringLiteral(" s, ratio ") + orvane::fixedText(bestRm > 0 ? bestCarryOut / bestRm : 0.0, 2)
        + QStringLiteral(" (target at most 2.0)\n");
    std::fputs(line.toUtf8().constData(), stdout);
    return 0;
}

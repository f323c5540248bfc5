// The catalog's disk walk, reading the full facts of every entry (statx, the download and tag
// attributes, the content type), against GNU find printing one stat's size and time per entry.
//
//   LibraryWalkBench [FOLDER] [--files=N] [--iterations=N] [benchmark flags]
//
// Without a folder a home-like tree of N files (300,000 by default) is made in a temporary folder.
#include "HomeLibrary/DiskWalk.h"
#include "HomeTreeGenerator.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

using namespace orvane;

int main(int argc, char **argv)
{
    bench::BenchArguments arguments = bench::takeArguments(argc, argv);
    QCoreApplication app(argc, argv);
    QTemporaryDir temporary;
    if (arguments.folder.isEmpty()) {
        arguments.folder = temporary.path();
        std::printf("making a tree of %lld files in %s\n", arguments.files, qPrintable(arguments.folder));
        if (!bench::makeWalkTree(arguments.folder, arguments.files)) {
            std::fprintf(stderr, "could not make the tree\n");
            return 1;
        }
    }
    const library::LibraryScope scope(arguments.folder, QStringList {});
    double walkBest = 1e9;
    double findBest = 1e9;
    qint64 items = 0;
    auto timeFind = [&] {
        QElapsedTimer timer;
        timer.start();
        QProcess find;
        find.setStandardOutputFile(QProcess::nullDevice());
        find.start(QStringLiteral("find"), { arguments.folder, QStringLiteral("-printf"), QStringLiteral("%s %T@\\n") });
        find.waitForFinished(-1);
        return double(timer.nsecsElapsed()) / 1e9;
    };
    timeFind(); // both sides start from a warm cache

    benchmark::RegisterBenchmark("CatalogWalk/fullFacts", [&](benchmark::State &state) {
        for (auto _ : state) {
            QElapsedTimer timer;
            timer.start();
            qint64 count = 0;
            const library::DiskWalk walk(scope, std::numeric_limits<qint64>::max(),
                                         std::chrono::steady_clock::now() + std::chrono::hours(1),
                                         arguments.threads > 0 ? arguments.threads : library::DiskWalk::defaultThreads());
            walk.run(arguments.folder, [&](library::Facts &&facts) {
                benchmark::DoNotOptimize(facts);
                ++count;
            });
            items = count;
            walkBest = std::min(walkBest, double(timer.nsecsElapsed()) / 1e9);
        }
        state.counters["items"] = double(items);
    })->Iterations(arguments.iterations)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("GnuFind/printf", [&](benchmark::State &state) {
        for (auto _ : state)
            findBest = std::min(findBest, timeFind());
    })->Iterations(arguments.iterations)->Unit(benchmark::kMillisecond);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("walk %.3f s for %lld items, find %.3f s: walk/find = %.2f (target: at most 1.00)\n", walkBest, items,
                findBest, walkBest / findBest);
    return 0;
}

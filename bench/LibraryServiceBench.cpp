// The library service's time limits: the menu bar's quick name search for eight files, cold (no kept
// walk: a full walk is part of it) and warm (a walk younger than 60 s and no change since); the toolbar's
// reading of a sentence, per sentence; the Home page's summary, cold and warm; and the eight smart lists
// of the catalog over a kept walk, each asked alone (all at once, as the cards and the freeable space
// asked them before) and all asked together in one pass, with the process's processor time per run.
// Usage: LibraryServiceBench [folder] [--files=N] [--iterations=N]; without a folder a home-like tree
// is made in a temporary folder.
#include "HomeLibrary/Service/Library.h"
#include "HomeTreeGenerator.h"
#include "LibraryBenchOptions.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <cstdio>
#include <ctime>

using namespace orvane;

namespace {

const char *const sentences[] = {
    "big videos from last month",
    "pdfs in documents",
    "invoice",
    "\"quarterly report\" pdf",
    "downloaded pdfs",
    "not opened in 3 months",
    "photos taken with my iphone last week",
    "between 1 and 2 gb",
    "screen recordings",
    "haven't looked at them since january",
    "newest first",
    "over 2 gb",
    "from gmail",
    "in icloud drive",
    "important tax invoices 2024",
    "*.sketch files",
    "older than a year",
    "10mb or less",
    "a to z",
    "café menu",
};

double processorSeconds()
{
    timespec now {};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// The smart lists the catalog answers (all but duplicates), with no limit short of the catalog's.
QList<std::pair<SmartList, qint64>> catalogLists()
{
    QList<std::pair<SmartList, qint64>> lists;
    for (const SmartList list : allCases<SmartList>())
        if (list != SmartList::duplicates)
            lists.append({ list, 1'000'000 });
    return lists;
}

// Runs `once` for the benchmark's iterations and counts the processor time of every thread.
template <typename Once> void timedWithProcessor(benchmark::State &state, Once once)
{
    double processor = 0;
    for (auto _ : state) {
        const double before = processorSeconds();
        once();
        processor += processorSeconds() - before;
    }
    state.counters["cpu_ms"] = benchmark::Counter(processor * 1000 / double(state.iterations()));
}

} // namespace

int main(int argc, char **argv)
{
    bench::BenchArguments arguments = bench::takeArguments(argc, argv);
    QCoreApplication app(argc, argv);
    QTemporaryDir temporary;
    if (!bench::treeToMeasure(arguments, temporary.path()))
        return 1;

    benchmark::RegisterBenchmark(
        "searchTotals/cold",
        [&](benchmark::State &state) {
            for (auto _ : state) {
                library::Library fresh(arguments.folder, QStringList {}, nullptr, bench::libraryOptions());
                benchmark::DoNotOptimize(QCoro::waitFor(fresh.quickSearch(QStringLiteral("report"), 8)));
            }
        })
        ->Iterations(arguments.iterations)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();

    library::Library warm(arguments.folder, QStringList {}, nullptr, bench::libraryOptions());
    QCoro::waitFor(warm.quickSearch(QStringLiteral("report"), 8)); // keeps the walk
    benchmark::RegisterBenchmark("searchTotals/warm",
                                 [&](benchmark::State &state) {
                                     for (auto _ : state)
                                         benchmark::DoNotOptimize(
                                             QCoro::waitFor(warm.quickSearch(QStringLiteral("report"), 8)));
                                 })
        ->Unit(benchmark::kMillisecond)
        ->MinTime(2)
        ->UseRealTime(); // the work runs on pool threads, not on the thread whose processor time is counted

    benchmark::RegisterBenchmark("readSearch/perSentence", [&](benchmark::State &state) {
        qsizetype n = 0;
        for (auto _ : state) {
            benchmark::DoNotOptimize(warm.understand(QString::fromUtf8(sentences[n % std::size(sentences)])));
            ++n;
        }
    })->Unit(benchmark::kMicrosecond);

    benchmark::RegisterBenchmark("summary/cold",
                                 [&](benchmark::State &state) {
                                     for (auto _ : state) {
                                         library::Library fresh(arguments.folder, QStringList {}, nullptr,
                                                                bench::libraryOptions());
                                         benchmark::DoNotOptimize(QCoro::waitFor(fresh.summary()));
                                     }
                                 })
        ->Iterations(arguments.iterations)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    QCoro::waitFor(warm.summary()); // its first summary reads what the search did not: not warm yet
    benchmark::RegisterBenchmark("summary/warm",
                                 [&](benchmark::State &state) {
                                     for (auto _ : state)
                                         benchmark::DoNotOptimize(QCoro::waitFor(warm.summary()));
                                 })
        ->Unit(benchmark::kMillisecond)
        ->MinTime(2)
        ->UseRealTime(); // the work runs on pool threads, not on the thread whose processor time is counted

    const QList<std::pair<SmartList, qint64>> lists = catalogLists();
    benchmark::RegisterBenchmark("smartLists/eachAlone",
                                 [&](benchmark::State &state) {
                                     timedWithProcessor(state, [&] {
                                         std::vector<QCoro::Task<QList<FileItem>>> answers;
                                         for (const auto &[list, limit] : lists)
                                             answers.push_back(warm.itemsIn(list, limit));
                                         qsizetype items = 0;
                                         for (QCoro::Task<QList<FileItem>> &answer : answers)
                                             items += QCoro::waitFor(std::move(answer)).size();
                                         benchmark::DoNotOptimize(items);
                                     });
                                 })
        ->Unit(benchmark::kMillisecond)
        ->MinTime(2)
        ->UseRealTime();
    benchmark::RegisterBenchmark("smartLists/onePass",
                                 [&](benchmark::State &state) {
                                     timedWithProcessor(state, [&] {
                                         benchmark::DoNotOptimize(QCoro::waitFor(warm.itemsInEach(lists)));
                                     });
                                 })
        ->Unit(benchmark::kMillisecond)
        ->MinTime(2)
        ->UseRealTime();

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf(
        "targets: searchTotals/warm under 50 ms at 300,000 files; readSearch under 100 us a sentence\n");
    return 0;
}

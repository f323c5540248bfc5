// The library service's time limits: the menu bar's quick name search for eight files, cold (no kept
// walk: a full walk is part of it) and warm (a walk younger than 60 s and no change since); the toolbar's
// reading of a sentence, per sentence; and the Home page's summary, cold and warm.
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

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf(
        "targets: searchTotals/warm under 50 ms at 300,000 files; readSearch under 100 us a sentence\n");
    return 0;
}

// The Home page's reading over a home-like tree: a whole pass against a library that has walked
// nothing yet (cold), a pass after one file changed, and a start from a fresh snapshot up to the
// moment the clean-up cards are shown (which must not wait for any walk).
// Usage: HomeReadingBench [folder] [--files=N] [--iterations=N]; without a folder a home-like tree is
// made in a temporary folder.
#include "HomeLibrary/Service/Library.h"
#include "HomeTreeGenerator.h"
#include "LibraryBenchOptions.h"
#include "OrvaneHomeUI/HomeModel/HomeModel.h"
#include "OrvaneSpec/Concurrency/Clock.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QEventLoop>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <cstdio>

using namespace orvane;

namespace {

homeui::HomeModel::Options modelOptions(const QString &home, std::optional<QString> snapshot)
{
    homeui::HomeModel::Options options
        = homeui::HomeModel::Options::make(home, std::nullopt, QStringList { home });
    options.snapshotFile = std::move(snapshot);
    return options;
}

} // namespace

int main(int argc, char **argv)
{
    bench::BenchArguments arguments = bench::takeArguments(argc, argv);
    QCoreApplication app(argc, argv);
    QTemporaryDir temporary;
    QTemporaryDir support;
    if (!bench::treeToMeasure(arguments, temporary.path()))
        return 1;
    const QString snapshot = support.filePath(QStringLiteral("Library/home.json"));

    benchmark::RegisterBenchmark(
        "pass/cold",
        [&](benchmark::State &state) {
            for (auto _ : state) {
                library::Library fresh(arguments.folder, QStringList {}, nullptr, bench::libraryOptions());
                homeui::HomeModel model(fresh, nullptr, modelOptions(arguments.folder, std::nullopt),
                                        Clock::system());
                QCoro::waitFor(model.read(false));
                benchmark::DoNotOptimize(model.generation());
            }
        })
        ->Iterations(arguments.iterations)
        ->Unit(benchmark::kMillisecond);

    library::Library warm(arguments.folder, QStringList {}, nullptr, bench::libraryOptions());
    homeui::HomeModel warmModel(warm, nullptr, modelOptions(arguments.folder, snapshot), Clock::system());
    QCoro::waitFor(warmModel.read(false));
    warmModel.save().waitForFinished();
    const QString changing = arguments.folder + QStringLiteral("/Documents/changed-by-the-benchmark.txt");
    qint64 round = 0;
    benchmark::RegisterBenchmark("pass/afterOneChange",
                                 [&](benchmark::State &state) {
                                     for (auto _ : state) {
                                         bench::writeFile(changing, QByteArray::number(++round));
                                         QCoro::waitFor(warmModel.libraryDidChange());
                                         benchmark::DoNotOptimize(warmModel.generation());
                                     }
                                 })
        ->Iterations(arguments.iterations)
        ->Unit(benchmark::kMillisecond);

    benchmark::RegisterBenchmark(
        "start/freshSnapshotToCards",
        [&](benchmark::State &state) {
            for (auto _ : state) {
                library::Library fresh(arguments.folder, QStringList {}, nullptr, bench::libraryOptions());
                homeui::HomeModel model(fresh, nullptr, modelOptions(arguments.folder, snapshot),
                                        Clock::system());
                QEventLoop shown;
                QObject::connect(&model, &homeui::HomeModel::cleanUpChanged, &shown, &QEventLoop::quit);
                auto running = model.run();
                if (!model.cleanUp())
                    shown.exec();
                state.PauseTiming();
                // The recent files are listed afresh after the cards show; let that end before the
                // library goes.
                while (model.generation() < 1)
                    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
                model.stop();
                QCoreApplication::processEvents();
                state.ResumeTiming();
            }
        })
        ->Iterations(arguments.iterations)
        ->Unit(benchmark::kMillisecond);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    QFile::remove(changing);
    std::printf("a start from a fresh snapshot shows the cards before any walk\n");
    return 0;
}

// The home window's pages over a home-like tree: opening the Documents kind page (up to 1,000 files)
// and a folder of 2,000 files up to the rows the first screen draws, and the search field's live
// reading of a sentence typed one keystroke at a time (each reading must fit in a frame, 16 ms).
// Usage: HomeWindowBench [folder] [--files=N] [--iterations=N]; without a folder a home-like tree of
// 300,000 files is made in a temporary folder.
#include "HomeLibrary/Service/Library.h"
#include "HomeTreeGenerator.h"
#include "LibraryBenchOptions.h"
#include "OrvaneHomeUI/Browser/FileItemsModel.h"
#include "OrvaneHomeUI/Browser/FilesModel.h"
#include "OrvaneHomeUI/Shell/HomeShell.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>

using namespace orvane;

namespace {

// The rows a first screen of the list shows.
constexpr int firstScreenRows = 40;

// Loads the page and reads what the first rows draw, as the view does.
qint64 openPage(const homeui::HomeDestination &destination, const std::shared_ptr<LibraryProviding> &library)
{
    homeui::FilesModel page(destination, library, std::nullopt, std::nullopt, homeui::ViewMemory::inMemory());
    QCoro::waitFor(page.load());
    homeui::FileItemsModel rows;
    rows.setPage(&page);
    const QHash<int, QByteArray> roles = rows.roleNames();
    for (int row = 0; row < std::min(firstScreenRows, rows.rowCount()); ++row)
        for (auto role = roles.cbegin(); role != roles.cend(); ++role)
            benchmark::DoNotOptimize(rows.data(rows.index(row), role.key()));
    return page.itemCount();
}

} // namespace

int main(int argc, char **argv)
{
    bench::BenchArguments arguments = bench::takeArguments(argc, argv);
    QCoreApplication app(argc, argv);
    QTemporaryDir temporary;
    if (!bench::treeToMeasure(arguments, temporary.path()))
        return 1;

    // A folder of 2,000 files beside the tree's own.
    const QString big = arguments.folder + QStringLiteral("/Documents/Two thousand");
    QDir().mkpath(big);
    for (int i = 0; i < 2000; ++i)
        bench::writeFile(big + QStringLiteral("/note %1.txt").arg(i), QByteArray::number(i));

    auto library = std::make_shared<library::Library>(arguments.folder, QStringList {}, nullptr,
                                                      bench::libraryOptions());
    // The window opens on a library the Home reading has walked.
    QCoro::waitFor(library->summary());

    benchmark::RegisterBenchmark("page/documentsKind",
                                 [&](benchmark::State &state) {
                                     qint64 listed = 0;
                                     for (auto _ : state)
                                         listed = openPage(
                                             homeui::HomeDestination::kind(LibraryKind::documents), library);
                                     state.counters["listed"] = double(listed);
                                 })
        ->Iterations(arguments.iterations)
        ->Unit(benchmark::kMillisecond);

    benchmark::RegisterBenchmark("page/folderOf2000",
                                 [&](benchmark::State &state) {
                                     qint64 listed = 0;
                                     for (auto _ : state)
                                         listed = openPage(homeui::HomeDestination::folder(big), library);
                                     state.counters["listed"] = double(listed);
                                 })
        ->Iterations(arguments.iterations)
        ->Unit(benchmark::kMillisecond);

    homeui::HomeNavigation navigation;
    homeui::HomeCommands commands;
    homeui::HomeFacts facts;
    facts.library = library;
    facts.home = arguments.folder;
    homeui::HomeShell shell(facts, &navigation, &commands, homeui::ViewMemory::inMemory());
    const QString sentence = QStringLiteral("large pdf documents from last week in Downloads over 2 MB");
    benchmark::RegisterBenchmark("search/parseLivePerKeystroke",
                                 [&](benchmark::State &state) {
                                     qint64 longest = 0;
                                     for (auto _ : state) {
                                         for (qsizetype typed = 1; typed <= sentence.size(); ++typed) {
                                             QElapsedTimer keystroke;
                                             keystroke.start();
                                             shell.setQuery(sentence.left(typed));
                                             longest = std::max(longest, keystroke.nsecsElapsed());
                                         }
                                         shell.setQuery(QString());
                                     }
                                     state.counters["keystrokes"] = double(sentence.size());
                                     state.counters["longestKeystroke_ms"] = double(longest) / 1e6;
                                 })
        ->Iterations(arguments.iterations)
        ->Unit(benchmark::kMillisecond);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    QDir(big).removeRecursively();
    return 0;
}

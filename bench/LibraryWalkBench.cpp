// The catalog's disk walk, reading the full facts of every entry (statx, the download and tag
// attributes, the content type), against GNU find printing one stat's size and time per entry of the
// same scope: find prunes what the walk leaves out (hidden items, the home folder's Library but for its
// iCloud Drive folder, the Go module cache, build and dependency folders, bundles and app libraries).
//
//   LibraryWalkBench [FOLDER] [--files=N] [--iterations=N] [benchmark flags]
//
// Without a folder a home-like tree of N files (300,000 by default) is made in a temporary folder.
#include "HomeLibrary/DiskWalk.h"
#include "HomeTreeGenerator.h"
#include "OrvaneSpec/Tools/AppLibraries.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <cstdio>

using namespace orvane;

namespace {

// find's arguments for the walk's scope below `root`: what the walk never hands on is pruned unseen,
// what it hands on but does not enter is printed and pruned. Links are not items. The skipped and
// bundle names are folders' names: tested after `-type d`, so that a file of such a name is an item
// like any other and a folder of such a name is not entered. Each line is the size, the time and the
// path, ended by a NUL, so that the paths can be compared with the walk's.
QStringList findArguments(const QString &root)
{
    const auto text
        = [](std::string_view bytes) { return QString::fromUtf8(bytes.data(), qsizetype(bytes.size())); };
    QStringList roots { root };
    if (QFileInfo(root + QStringLiteral("/Library/Mobile Documents")).isDir())
        roots.append(root + QStringLiteral("/Library/Mobile Documents"));
    QStringList plain { QStringLiteral("-path"), root + QStringLiteral("/go/pkg") };
    for (std::string_view name : library::LibraryScope::skippedFolderNames())
        plain << QStringLiteral("-o") << QStringLiteral("-name") << text(name);
    for (std::string_view prefix : library::LibraryScope::skippedFolderPrefixes())
        plain << QStringLiteral("-o") << QStringLiteral("-name") << text(prefix) + u'*';
    for (std::string_view extension : library::LibraryScope::bundleExtensions())
        plain << QStringLiteral("-o") << QStringLiteral("-iname") << QStringLiteral("*.") + text(extension);
    for (const QString &name : appLibraries::libraryFolderNames())
        plain << QStringLiteral("-o") << QStringLiteral("-iname") << name;
    const QString print = QStringLiteral("%s %T@ %p\\0");
    return roots + QStringList { QStringLiteral("-mindepth"), QStringLiteral("1"),
                                 QStringLiteral("("),         QStringLiteral("-name"),
                                 QStringLiteral(".*"),        QStringLiteral("-o"),
                                 QStringLiteral("-path"),     root + QStringLiteral("/Library"),
                                 QStringLiteral(")"),         QStringLiteral("-prune"),
                                 QStringLiteral("-o"),        QStringLiteral("-type"),
                                 QStringLiteral("d"),         QStringLiteral("(") }
    + plain + QStringList { QStringLiteral(")"),       QStringLiteral("-prune"),
                            QStringLiteral("-printf"), print,
                            QStringLiteral("-o"),      QStringLiteral("!"),
                            QStringLiteral("-type"),   QStringLiteral("l"),
                            QStringLiteral("-printf"), print };
}

} // namespace

int main(int argc, char **argv)
{
    bench::BenchArguments arguments = bench::takeArguments(argc, argv);
    QCoreApplication app(argc, argv);
    QTemporaryDir temporary;
    if (!bench::treeToMeasure(arguments, temporary.path()))
        return 1;
    const library::LibraryScope scope(arguments.folder, QStringList {});
    double walkBest = 1e9;
    double findBest = 1e9;
    qint64 items = 0;
    qint64 found = 0;
    const QStringList findScope = findArguments(scope.home());
    const QString findOutput = temporary.filePath(QStringLiteral("find-output"));
    auto timeFind = [&] {
        QElapsedTimer timer;
        timer.start();
        QProcess find;
        find.setStandardOutputFile(findOutput);
        find.start(QStringLiteral("find"), findScope);
        find.waitForFinished(-1);
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        QFile lines(findOutput);
        found = lines.open(QIODevice::ReadOnly) ? lines.readAll().count('\0') : -1;
        return seconds;
    };
    timeFind(); // both sides start from a warm cache

    // A ratio means something only when both sides saw the same items: compare the paths once,
    // outside the timed runs.
    QStringList findPaths;
    {
        QFile lines(findOutput);
        if (!lines.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "find's output could not be read\n");
            return 1;
        }
        for (const QByteArray &line : lines.readAll().split('\0')) {
            const qsizetype time = line.indexOf(' ');
            const qsizetype path = time < 0 ? -1 : line.indexOf(' ', time + 1);
            if (path >= 0)
                findPaths.append(QFile::decodeName(line.mid(path + 1)));
        }
    }
    QStringList walkPaths;
    library::DiskWalk(scope, std::numeric_limits<qint64>::max(),
                      std::chrono::steady_clock::now() + std::chrono::hours(1),
                      arguments.threads > 0 ? arguments.threads : library::DiskWalk::defaultThreads())
        .run(arguments.folder, [&](library::Facts &&facts) { walkPaths.append(facts.path); });
    findPaths.sort();
    walkPaths.sort();
    if (findPaths != walkPaths) {
        const QSet<QString> findSet(findPaths.cbegin(), findPaths.cend());
        const QSet<QString> walkSet(walkPaths.cbegin(), walkPaths.cend());
        std::printf("the walk handed on %lld items and find printed %lld: not the same scope, no ratio\n",
                    qlonglong(walkPaths.size()), qlonglong(findPaths.size()));
        int shown = 0;
        for (const QString &path : walkPaths)
            if (!findSet.contains(path) && shown++ < 10)
                std::printf("  walk only: %s\n", qUtf8Printable(path));
        shown = 0;
        for (const QString &path : findPaths)
            if (!walkSet.contains(path) && shown++ < 10)
                std::printf("  find only: %s\n", qUtf8Printable(path));
        return 2;
    }

    benchmark::RegisterBenchmark("CatalogWalk/fullFacts",
                                 [&](benchmark::State &state) {
                                     for (auto _ : state) {
                                         QElapsedTimer timer;
                                         timer.start();
                                         qint64 count = 0;
                                         const library::DiskWalk walk(
                                             scope, std::numeric_limits<qint64>::max(),
                                             std::chrono::steady_clock::now() + std::chrono::hours(1),
                                             arguments.threads > 0 ? arguments.threads
                                                                   : library::DiskWalk::defaultThreads());
                                         walk.run(arguments.folder, [&](library::Facts &&facts) {
                                             benchmark::DoNotOptimize(facts);
                                             ++count;
                                         });
                                         items = count;
                                         walkBest = std::min(walkBest, double(timer.nsecsElapsed()) / 1e9);
                                     }
                                     state.counters["items"] = double(items);
                                 })
        ->Iterations(arguments.iterations)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("GnuFind/printf",
                                 [&](benchmark::State &state) {
                                     for (auto _ : state)
                                         findBest = std::min(findBest, timeFind());
                                 })
        ->Iterations(arguments.iterations)
        ->Unit(benchmark::kMillisecond);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("walk %.3f s for %lld items, find over the same scope %.3f s for %lld items: walk/find = "
                "%.2f (target: at "
                "most 1.00)\n",
                walkBest, items, findBest, found, walkBest / findBest);
    return 0;
}

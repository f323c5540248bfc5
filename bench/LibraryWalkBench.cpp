// The catalog's disk walk, reading the full facts of every entry (statx, the download and tag
// attributes, the content type) and keeping them as the catalog keeps a walk's, against two peers over
// the same scope: GNU find printing one stat's size and time per entry, and find handing each entry to
// getfattr, which reads the same facts the walk reads (a stat and the attribute listing of each entry,
// the values of the user attributes). find prunes what the walk leaves out (hidden items, the home
// folder's Library but for its iCloud Drive folder, the Go module cache, build and dependency folders,
// bundles and app libraries). Each ratio has a line of its own, printed when both of its sides ran,
// and so has each side's processor time an item, read around each run (the walk's own, every thread;
// the peers' as the children's) from its run of median processor time, with its part in the kernel.
//
//   LibraryWalkBench [FOLDER] [--files=N] [--iterations=N] [--without-xattrat] [benchmark flags]
//
// Without a folder a home-like tree of N files (300,000 by default) is made in a temporary folder.
// --without-xattrat reads the attributes as on a kernel without the *xattrat calls (before Linux 6.13:
// Debian 12's), by the whole path.
#include "HomeLibrary/Catalog.h"
#include "HomeLibrary/DiskWalk.h"
#include "HomeTreeGenerator.h"
#include "OrvaneSpec/Tools/AppLibraries.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <fnmatch.h>
#include <malloc.h>
#include <sys/resource.h>

using namespace orvane;

namespace {

// One test of find's that makes a folder plain (printed, not entered): a name, a name prefix, a bundle
// ending or an app library's name. `pattern` is find's glob; `folded` for -iname.
struct PlainTest {
    QString pattern;
    bool folded = false;
};

QList<PlainTest> plainTests()
{
    const auto text
        = [](std::string_view bytes) { return QString::fromUtf8(bytes.data(), qsizetype(bytes.size())); };
    QList<PlainTest> tests;
    for (std::string_view name : library::LibraryScope::skippedFolderNames())
        tests.append({ text(name), false });
    for (std::string_view prefix : library::LibraryScope::skippedFolderPrefixes())
        tests.append({ text(prefix) + u'*', false });
    for (std::string_view extension : library::LibraryScope::bundleExtensions())
        tests.append({ QStringLiteral("*.") + text(extension), true });
    for (const QString &name : appLibraries::libraryFolderNames())
        tests.append({ name, true });
    return tests;
}

// find's arguments for the walk's scope below `root`: what the walk never hands on is pruned unseen,
// what it hands on but does not enter is printed and pruned. Links are not items. The skipped and
// bundle names are folders' names: tested after `-type d`, so that a file of such a name is an item
// like any other and a folder of such a name is not entered. Each line is the size, the time and the
// path, ended by a NUL, so that the paths can be compared with the walk's; `print` replaces that
// format (find makes no stat for a format that needs none).
//
// GNU find moves name tests ahead of `-type d` (`find -D opt` shows it), so every test given costs
// on every file: a fair peer is given only the `tests` the measured home needs (`testsNeeded`).
QStringList findArguments(const QString &root, const QList<PlainTest> &tests, bool modules,
                          const QString &print = QStringLiteral("%s %T@ %p\\0"))
{
    QStringList roots { root };
    if (QFileInfo(root + QStringLiteral("/Library/Mobile Documents")).isDir())
        roots.append(root + QStringLiteral("/Library/Mobile Documents"));
    QStringList plain;
    if (modules)
        plain << QStringLiteral("-path") << root + QStringLiteral("/go/pkg");
    for (const PlainTest &test : tests) {
        if (!plain.isEmpty())
            plain << QStringLiteral("-o");
        plain << (test.folded ? QStringLiteral("-iname") : QStringLiteral("-name")) << test.pattern;
    }
    QStringList arguments
        = roots + QStringList { QStringLiteral("-mindepth"), QStringLiteral("1"),
                                QStringLiteral("("),         QStringLiteral("-name"),
                                QStringLiteral(".*"),        QStringLiteral("-o"),
                                QStringLiteral("-path"),     root + QStringLiteral("/Library"),
                                QStringLiteral(")"),         QStringLiteral("-prune"),
                                QStringLiteral("-o") };
    if (!plain.isEmpty())
        arguments += QStringList { QStringLiteral("-type"), QStringLiteral("d"), QStringLiteral("(") } + plain
            + QStringList { QStringLiteral(")"), QStringLiteral("-prune"), QStringLiteral("-printf"), print,
                            QStringLiteral("-o") };
    return arguments
        + QStringList { QStringLiteral("!"), QStringLiteral("-type"), QStringLiteral("l"),
                        QStringLiteral("-printf"), print };
}

// The tests of `all` that some folder of the home matches, from one untimed `find -type d` pass over
// what the walk could enter (hidden folders and the home's Library pruned as above).
QList<PlainTest> testsNeeded(const QString &root, const QList<PlainTest> &all)
{
    QProcess find;
    find.start(QStringLiteral("find"),
               { root, QStringLiteral("-mindepth"), QStringLiteral("1"), QStringLiteral("("),
                 QStringLiteral("-name"), QStringLiteral(".*"), QStringLiteral("-o"), QStringLiteral("-path"),
                 root + QStringLiteral("/Library"), QStringLiteral(")"), QStringLiteral("-prune"),
                 QStringLiteral("-o"), QStringLiteral("-type"), QStringLiteral("d"),
                 QStringLiteral("-printf"), QStringLiteral("%f\\0") });
    find.waitForFinished(-1);
    QSet<QByteArray> names;
    for (const QByteArray &name : find.readAllStandardOutput().split('\0'))
        if (!name.isEmpty())
            names.insert(name);
    QList<PlainTest> needed;
    for (const PlainTest &test : all) {
        const QByteArray pattern = test.pattern.toUtf8();
        if (std::any_of(names.cbegin(), names.cend(), [&](const QByteArray &name) {
                return ::fnmatch(pattern.constData(), name.constData(), test.folded ? FNM_CASEFOLD : 0) == 0;
            }))
            needed.append(test);
    }
    return needed;
}

// The paths of find's output lines ("size time path", each ended by a NUL), sorted.
QStringList printedPaths(const QString &file)
{
    QStringList paths;
    QFile lines(file);
    if (!lines.open(QIODevice::ReadOnly))
        return paths;
    for (const QByteArray &line : lines.readAll().split('\0')) {
        const qsizetype time = line.indexOf(' ');
        const qsizetype path = time < 0 ? -1 : line.indexOf(' ', time + 1);
        if (path >= 0)
            paths.append(QFile::decodeName(line.mid(path + 1)));
    }
    paths.sort();
    return paths;
}

// Processor time in seconds, in the program and in the kernel for it.
struct ProcessorTime {
    double user = 0;
    double system = 0;

    double total() const { return user + system; }
    ProcessorTime operator-(const ProcessorTime &other) const
    {
        return { user - other.user, system - other.system };
    }
};

// Of this process so far (all its threads), or of the children waited for so far (and of theirs).
ProcessorTime processorTime(int who)
{
    rusage usage {};
    ::getrusage(who, &usage);
    const auto seconds = [](const timeval &time) { return double(time.tv_sec) + double(time.tv_usec) / 1e6; };
    return { seconds(usage.ru_utime), seconds(usage.ru_stime) };
}

// The run of median processor time among a side's runs.
ProcessorTime median(std::vector<ProcessorTime> runs)
{
    std::sort(runs.begin(), runs.end(),
              [](const ProcessorTime &a, const ProcessorTime &b) { return a.total() < b.total(); });
    return runs.empty() ? ProcessorTime {} : runs[runs.size() / 2];
}

// Runs find into `output`; its wall time in seconds.
double runFind(const QStringList &arguments, const QString &output)
{
    QElapsedTimer timer;
    timer.start();
    QProcess find;
    find.setStandardOutputFile(output);
    find.start(QStringLiteral("find"), arguments);
    find.waitForFinished(-1);
    return double(timer.nsecsElapsed()) / 1e9;
}

// Runs find over the scope printing only the paths, into getfattr, which stats each entry, lists its
// attributes and reads the user ones' values; its wall time in seconds, the programs' output dropped.
double runFindGetfattr(const QStringList &pathArguments)
{
    QElapsedTimer timer;
    timer.start();
    QProcess pipeline;
    pipeline.setStandardOutputFile(QProcess::nullDevice());
    pipeline.setStandardErrorFile(QProcess::nullDevice());
    pipeline.start(QStringLiteral("sh"),
                   QStringList { QStringLiteral("-c"),
                                 QStringLiteral("find \"$@\" | xargs -0 -r getfattr --absolute-names -d "
                                                "-m '^user\\.'"),
                                 QStringLiteral("sh") }
                       + pathArguments);
    pipeline.waitForFinished(-1);
    return double(timer.nsecsElapsed()) / 1e9;
}

} // namespace

int main(int argc, char **argv)
{
    // Taken out before the other arguments are read.
    const auto withoutXattrAt = std::find_if(argv + 1, argv + argc, [](const char *argument) {
        return std::strcmp(argument, "--without-xattrat") == 0;
    });
    if (withoutXattrAt != argv + argc) {
        library::detail::readAttributesWithoutXattrAt(true);
        std::rotate(withoutXattrAt, withoutXattrAt + 1, argv + argc);
        --argc;
    }
    bench::BenchArguments arguments = bench::takeArguments(argc, argv);
    QCoreApplication app(argc, argv);
    QTemporaryDir temporary;
    if (!bench::treeToMeasure(arguments, temporary.path()))
        return 1;
    const library::LibraryScope scope(arguments.folder, QStringList {});
    double walkBest = 1e9;
    double findBest = 1e9;
    double getfattrBest = 1e9;
    // Each run's processor time, of this process for the walk (its merge and its walking threads, the
    // bench's other threads idle meanwhile) and of the children for the peers.
    std::vector<ProcessorTime> walkProcessor;
    std::vector<ProcessorTime> findProcessor;
    std::vector<ProcessorTime> getfattrProcessor;
    qint64 items = 0;
    qint64 found = 0;
    const QList<PlainTest> allTests = plainTests();
    const QList<PlainTest> neededTests = testsNeeded(scope.home(), allTests);
    const bool modules = QFileInfo(scope.home() + QStringLiteral("/go/pkg")).isDir();
    const QStringList findScope = findArguments(scope.home(), neededTests, modules);
    const QStringList pathScope = findArguments(scope.home(), neededTests, modules, QStringLiteral("%p\\0"));
    const QString findOutput = temporary.filePath(QStringLiteral("find-output"));
    auto timeFind = [&] {
        const double seconds = runFind(findScope, findOutput);
        QFile lines(findOutput);
        found = lines.open(QIODevice::ReadOnly) ? lines.readAll().count('\0') : -1;
        return seconds;
    };
    timeFind(); // both sides start from a warm cache

    // A ratio means something only when both sides saw the same items: compare the paths once,
    // outside the timed runs. The peer with only the needed tests must print what the one with every
    // test prints.
    const QStringList findPaths = printedPaths(findOutput);
    const QString everyTestOutput = temporary.filePath(QStringLiteral("find-every-test"));
    runFind(findArguments(scope.home(), allTests, true), everyTestOutput);
    if (printedPaths(everyTestOutput) != findPaths) {
        std::printf(
            "find with the %lld tests the home needs printed other paths than with all %lld: no ratio\n",
            qlonglong(neededTests.size()), qlonglong(allTests.size()));
        return 2;
    }
    std::printf("find is given %lld of the %lld folder tests (those some folder of the home matches), "
                "and prints the same %lld paths as with all of them\n",
                qlonglong(neededTests.size()), qlonglong(allTests.size()), qlonglong(findPaths.size()));
    QStringList walkPaths;
    // Every fact of every item, in the order handed on, folded into one figure: two builds that print
    // the same figure over the same tree handed on the same items with the same facts.
    size_t factsDigest = 0;
    library::DiskWalk(scope, std::numeric_limits<qint64>::max(),
                      std::chrono::steady_clock::now() + std::chrono::hours(1),
                      arguments.threads > 0 ? arguments.threads : library::DiskWalk::defaultThreads())
        .run(arguments.folder, [&](library::Facts &&facts) {
            factsDigest = qHashMulti(0, factsDigest, library::qHash(facts, 0));
            walkPaths.append(facts.path);
        });
    std::printf("facts of the %lld items handed on, in their order: digest %016llx\n",
                qlonglong(walkPaths.size()), qulonglong(factsDigest));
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

    benchmark::RegisterBenchmark(
        "CatalogWalk/fullFacts",
        [&](benchmark::State &state) {
            for (auto _ : state) {
                QElapsedTimer timer;
                timer.start();
                const ProcessorTime processorBefore = processorTime(RUSAGE_SELF);
                // Kept as the catalog keeps a walk's facts.
                library::WalkedFacts kept;
                const library::DiskWalk walk(scope, std::numeric_limits<qint64>::max(),
                                             std::chrono::steady_clock::now() + std::chrono::hours(1),
                                             arguments.threads > 0 ? arguments.threads
                                                                   : library::DiskWalk::defaultThreads());
                walk.run(arguments.folder, [&](library::Facts &&facts) { kept.push_back(std::move(facts)); });
                benchmark::DoNotOptimize(&kept);
                items = qint64(kept.size());
                walkProcessor.push_back(processorTime(RUSAGE_SELF) - processorBefore);
                walkBest = std::min(walkBest, double(timer.nsecsElapsed()) / 1e9);
                kept = {};
                // As the catalog does after a walk, untimed: the room the facts took goes back to the
                // system, so that the peers' runs, which start as copies of this process, are not
                // charged for tearing down a larger one.
                ::malloc_trim(0);
            }
            state.counters["items"] = double(items);
        })
        ->Iterations(arguments.iterations)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("GnuFind/printf",
                                 [&](benchmark::State &state) {
                                     for (auto _ : state) {
                                         const ProcessorTime before = processorTime(RUSAGE_CHILDREN);
                                         findBest = std::min(findBest, timeFind());
                                         findProcessor.push_back(processorTime(RUSAGE_CHILDREN) - before);
                                     }
                                 })
        ->Iterations(arguments.iterations)
        ->Unit(benchmark::kMillisecond);
    const bool getfattrThere = !QStandardPaths::findExecutable(QStringLiteral("getfattr")).isEmpty();
    if (getfattrThere)
        benchmark::RegisterBenchmark(
            "FindGetfattr/sameFacts",
            [&](benchmark::State &state) {
                for (auto _ : state) {
                    const ProcessorTime before = processorTime(RUSAGE_CHILDREN);
                    getfattrBest = std::min(getfattrBest, runFindGetfattr(pathScope));
                    getfattrProcessor.push_back(processorTime(RUSAGE_CHILDREN) - before);
                }
            })
            ->Iterations(arguments.iterations)
            ->Unit(benchmark::kMillisecond);
    else
        std::printf("getfattr is not installed (Debian's attr package): no ratio against find + getfattr\n");

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Each side that ran on a line of its own (a filter may run one benchmark alone), then each ratio
    // whose two sides ran on one of its own.
    const bool walked = items > 0;
    if (walked)
        std::printf("walk %.3f s for %lld items\n", walkBest, items);
    if (findBest < 1e9)
        std::printf("find over the same scope %.3f s for %lld items\n", findBest, found);
    if (getfattrBest < 1e9)
        std::printf("find + getfattr over the same scope %.3f s for %lld items\n", getfattrBest, found);
    if (walked && findBest < 1e9)
        std::printf("walk/find = %.2f (target: at most 1.00)\n", walkBest / findBest);
    if (walked && getfattrBest < 1e9)
        std::printf("walk/(find + getfattr) = %.2f\n", walkBest / getfattrBest);
    // Processor time an item, from each side's run of median processor time, and its part in the kernel.
    const auto perItem = [](const char *side, const std::vector<ProcessorTime> &runs, qint64 count) {
        if (runs.empty())
            return;
        const ProcessorTime middle = median(runs);
        const double lowest = std::min_element(runs.cbegin(), runs.cend(),
                                               [](const ProcessorTime &a, const ProcessorTime &b) {
                                                   return a.total() < b.total();
                                               })
                                  ->total();
        const double per = 1e6 / double(std::max<qint64>(count, 1));
        std::printf("%s processor time %.2f us per item, %.2f of them in the kernel (median of %zu runs; "
                    "lowest %.2f)\n",
                    side, middle.total() * per, middle.system * per, runs.size(), lowest * per);
    };
    if (walked)
        perItem("walk", walkProcessor, items);
    perItem("find", findProcessor, found);
    perItem("find + getfattr", getfattrProcessor, found);
    return 0;
}

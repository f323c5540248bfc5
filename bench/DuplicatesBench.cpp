// Duplicate finding over a tree made of candidates (files of at least 51,200 bytes), from the walk that
// finds them to the groups, against `jdupes -r` over the same folder, each timed whole. jdupes's groups
// kept to the files the library compares (its walk's candidates less the files of software projects,
// which it leaves out by design) must be the library's groups.
//
//   DuplicatesBench [FOLDER] [--sets=N] [--iterations=N] [benchmark flags]
//
// Without a folder a tree of N duplicate sets (2,000 by default) is made in a temporary folder.
#include "HomeLibrary/DiskWalk.h"
#include "HomeLibrary/Duplicates.h"
#include "HomeLibrary/ProjectCheck.h"
#include "HomeTreeGenerator.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <cstdio>
#include <set>

using namespace orvane;

namespace {

using Groups = std::set<std::set<QString>>;

Groups jdupesGroups(const QByteArray &output)
{
    Groups groups;
    std::set<QString> current;
    for (const QByteArray &line : output.split('\n')) {
        if (line.isEmpty()) {
            if (current.size() > 1)
                groups.insert(current);
            current.clear();
        } else {
            current.insert(QString::fromLocal8Bit(line));
        }
    }
    if (current.size() > 1)
        groups.insert(current);
    return groups;
}

} // namespace

int main(int argc, char **argv)
{
    bench::BenchArguments arguments = bench::takeArguments(argc, argv);
    QCoreApplication app(argc, argv);
    QTemporaryDir temporary;
    if (arguments.folder.isEmpty()) {
        arguments.folder = temporary.path();
        std::printf("making %lld duplicate sets in %s\n", arguments.sets, qPrintable(arguments.folder));
        if (!bench::makeDuplicateTree(arguments.folder, arguments.sets)) {
            std::fprintf(stderr, "could not make the tree\n");
            return 1;
        }
    }
    const library::LibraryScope scope(arguments.folder, QStringList {});
    double oursBest = 1e9;
    double jdupesBest = 1e9;
    double walkPart = 0;
    quint64 bytesRead = 0;
    Groups ours;
    Groups theirs;
    const int threads = arguments.threads > 0 ? arguments.threads : library::DiskWalk::defaultThreads();
    const QString downloads = scope.home() + QStringLiteral("/Downloads");

    // The library's candidates, for comparing the groups only: jdupes is timed whole over the same
    // folder (its walk included, as ours is), and its groups are then kept to the files the library
    // would hash (the walk's scope less the files inside software projects, which it leaves out by
    // design); a file outside that scope costs jdupes its time but is not compared.
    QStringList scopeFiles;
    {
        library::ProjectMemory projects;
        projects.stopFolder = scope.home();
        library::DiskWalk(scope, std::numeric_limits<qint64>::max(),
                          std::chrono::steady_clock::now() + std::chrono::hours(1), threads)
            .run(arguments.folder, [&](library::Facts &&facts) {
                if (library::duplicateCandidateRule().matches(facts)
                    && !library::isInsideProject(facts.path, projects))
                    scopeFiles.append(facts.path);
            });
    }
    const QSet<QString> inScope(scopeFiles.cbegin(), scopeFiles.cend());
    qint64 jdupesFiles = 0;
    auto runJdupes = [&] {
        QElapsedTimer timer;
        timer.start();
        QProcess jdupes;
        // The size filter is the library's smallest candidate; -q leaves out the progress lines.
        jdupes.start(QStringLiteral("jdupes"),
                     { QStringLiteral("-r"), QStringLiteral("-q"), QStringLiteral("-X"),
                       QStringLiteral("size+=:51200"), arguments.folder });
        jdupes.waitForFinished(-1);
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        theirs.clear();
        jdupesFiles = 0;
        for (const std::set<QString> &group : jdupesGroups(jdupes.readAllStandardOutput())) {
            jdupesFiles += qint64(group.size());
            std::set<QString> paths;
            for (const QString &path : group)
                if (inScope.contains(path))
                    paths.insert(path);
            if (paths.size() > 1)
                theirs.insert(paths);
        }
        return seconds;
    };

    // jdupes first: the whole-file pass of ours drops what it read from the page cache, as the library
    // does for the user's working set, so its later runs read from the disk; each side's best run counts.
    benchmark::RegisterBenchmark("Jdupes/recursive",
                                 [&](benchmark::State &state) {
                                     for (auto _ : state)
                                         jdupesBest = std::min(jdupesBest, runJdupes());
                                 })
        ->Iterations(arguments.iterations)
        ->Unit(benchmark::kMillisecond);

    benchmark::RegisterBenchmark(
        "Duplicates/scan",
        [&](benchmark::State &state) {
            for (auto _ : state) {
                QElapsedTimer timer;
                timer.start();
                const auto deadline = std::chrono::steady_clock::now() + std::chrono::hours(1);
                QList<library::Facts> candidates;
                library::DiskWalk(scope, std::numeric_limits<qint64>::max(), deadline, threads)
                    .run(arguments.folder, [&](library::Facts &&facts) {
                        if (library::duplicateCandidateRule().matches(facts))
                            candidates.append(std::move(facts));
                    });
                const double walked = double(timer.nsecsElapsed()) / 1e9;
                library::Duplicates duplicates(std::nullopt,
                                               arguments.threads); // no cache file: every run hashes
                const library::DuplicateScan scan = duplicates.scan(candidates, downloads, deadline);
                oursBest = std::min(oursBest, double(timer.nsecsElapsed()) / 1e9);
                walkPart = walked;
                bytesRead = scan.bytesRead;
                ours.clear();
                for (const DuplicateGroup &group : scan.groups) {
                    std::set<QString> paths;
                    for (const FileItem &item : group.items)
                        paths.insert(item.path);
                    ours.insert(paths);
                }
                state.counters["groups"] = double(scan.groups.size());
            }
        })
        ->Iterations(arguments.iterations)
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("(of which the walk to the candidates %.3f s in the last run, %llu bytes hashed)\n", walkPart,
                static_cast<unsigned long long>(bytesRead));
    std::printf(
        "duplicates %.3f s, jdupes -r %.3f s, each over the whole folder, walk included: ours/jdupes = %.2f "
        "(target: below 1.00); %lld candidates of ours, %lld files in jdupes's groups; groups within the "
        "library's scope %zu and %zu, %s\n",
        oursBest, jdupesBest, oursBest / jdupesBest, qint64(scopeFiles.size()), jdupesFiles, ours.size(),
        theirs.size(), ours == theirs ? "the same" : "DIFFERENT");
    // What differs, a few groups of each side, to tell a fault from a difference of rules.
    int shown = 0;
    for (const auto &[side, mine, other] :
         { std::tuple { "only ours", &ours, &theirs }, std::tuple { "only jdupes", &theirs, &ours } })
        for (const std::set<QString> &group : *mine)
            if (!other->contains(group) && shown++ < 6) {
                std::printf("  %s:", side);
                for (const QString &path : group)
                    std::printf(" %s", qPrintable(path));
                std::printf("\n");
            }
    return ours == theirs ? 0 : 2;
}

// How long after a change made outside the window each of the library's two change streams tells of
// it: the library's stream (what the Home page and the kind pages follow: 1 s of latency, 3 s of quiet,
// then a cool-down that backs off to 60 s under repeated changes) and a folder page's stream (0.2 s of
// latency and 0.4 s of quiet). Twenty changes of the home's Documents folder, one after another as a
// shell makes them: a file made, deleted, copied back, moved in from outside the home and renamed, in
// turn.
// Each change waits until both streams told of the one before and the folder was quiet for a second.
//
//   ChangeLatencyBench [FOLDER] [--files=N] [--iterations=N (changes, 20 by default)]
//
// Without a folder a small home-like tree is made in a temporary folder. No peer: the figures are the
// latencies themselves, each change's and their median and largest.
#include "HomeLibrary/Service/Library.h"
#include "HomeTreeGenerator.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <optional>

using namespace orvane;

namespace {

// The moments (of `clock`, in ms) at which a stream signalled, as they come.
QCoro::Task<> follow(LatestValueStream<LibraryChange> &stream, const QElapsedTimer &clock,
                     QList<qint64> &moments)
{
    while (true) {
        const std::optional<LibraryChange> change = co_await stream.next();
        if (!change)
            break;
        moments.append(clock.elapsed());
    }
}

// The first moment at or after `from`, waiting for it at most `limit` ms; none when it did not come.
std::optional<qint64> firstFrom(const QList<qint64> &moments, qint64 from, const QElapsedTimer &clock,
                                qint64 limit)
{
    while (clock.elapsed() - from < limit) {
        for (const qint64 moment : moments)
            if (moment >= from)
                return moment;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return std::nullopt;
}

void waitFor(qint64 ms)
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

QString summary(QList<qint64> latencies)
{
    if (latencies.isEmpty())
        return QStringLiteral("none");
    std::sort(latencies.begin(), latencies.end());
    return QStringLiteral("median %1 s, largest %2 s")
        .arg(double(latencies.at(latencies.size() / 2)) / 1000, 0, 'f', 2)
        .arg(double(latencies.last()) / 1000, 0, 'f', 2);
}

} // namespace

int main(int argc, char **argv)
{
    bench::BenchArguments arguments = bench::takeArguments(argc, argv);
    const bool changesGiven = std::any_of(
        argv + 1, argv + argc, [](const char *a) { return QByteArray(a).startsWith("--iterations="); });
    QCoreApplication app(argc, argv);
    if (arguments.folder.isEmpty() && arguments.files == 300'000)
        arguments.files = 2'000; // the streams' timing does not depend on the tree's size
    QTemporaryDir temporary;
    if (!bench::treeToMeasure(arguments, temporary.path()))
        return 1;
    const int changes = changesGiven ? arguments.iterations : 20;
    const QString folder = arguments.folder + QStringLiteral("/Documents");
    // Outside the home, so that making the file to move in is no change of the home's.
    QTemporaryDir outside;
    const QString elsewhere = outside.path();
    if (!QDir().mkpath(folder) || !QDir().mkpath(elsewhere)) {
        std::fprintf(stderr, "the folders to change could not be made\n");
        return 1;
    }

    library::LibraryOptions options;
    options.useSpotlight = false; // the watching timings are the library's defaults
    library::Library library(arguments.folder, QStringList {}, nullptr, options);
    QElapsedTimer clock;
    clock.start();
    LatestValueStream<LibraryChange> all = library.changes();
    LatestValueStream<LibraryChange> inFolder = library.changesInFolder(folder);
    QList<qint64> allMoments;
    QList<qint64> folderMoments;
    QCoro::Task<> followingAll = follow(all, clock, allMoments);
    QCoro::Task<> followingFolder = follow(inFolder, clock, folderMoments);
    waitFor(1000); // the watchers are in place

    const QString note = folder + QStringLiteral("/changed-by-the-benchmark.txt");
    const QString away = elsewhere + QStringLiteral("/changed-by-the-benchmark.txt");
    const QString renamed = folder + QStringLiteral("/renamed-by-the-benchmark.txt");
    const QString source = elsewhere + QStringLiteral("/copied-by-the-benchmark.txt");
    bench::writeFile(source, QByteArray("a file copied back"));
    const char *names[] = { "made", "deleted", "copied back", "moved in", "renamed" };
    QList<qint64> libraryLatencies;
    QList<qint64> folderLatencies;
    int missed = 0;
    for (int n = 0; n < changes; ++n) {
        const int step = n % 5;
        if (step == 3) { // made elsewhere first, untimed
            QFile::remove(away);
            bench::writeFile(away, QByteArray::number(n));
            waitFor(1000);
        }
        const qint64 at = clock.elapsed();
        switch (step) {
        case 0:
            QFile::remove(renamed);
            bench::writeFile(note, QByteArray::number(n));
            break;
        case 1:
            QFile::remove(note);
            break;
        case 2:
            QFile::copy(source, note);
            break;
        case 3:
            QFile::remove(note);
            if (!QFile::rename(away, note)) // another file system: moved as mv moves it
                QFile::copy(away, note) && QFile::remove(away);
            break;
        case 4:
            QFile::rename(note, renamed);
            break;
        }
        const std::optional<qint64> folderAt = firstFrom(folderMoments, at, clock, 120'000);
        const std::optional<qint64> libraryAt = firstFrom(allMoments, at, clock, 180'000);
        if (folderAt)
            folderLatencies.append(*folderAt - at);
        if (libraryAt)
            libraryLatencies.append(*libraryAt - at);
        missed += (folderAt ? 0 : 1) + (libraryAt ? 0 : 1);
        std::printf("change %2d (%s): library %s s, folder page %s s\n", n + 1, names[step],
                    libraryAt ? qPrintable(QString::number(double(*libraryAt - at) / 1000, 'f', 2)) : "-",
                    folderAt ? qPrintable(QString::number(double(*folderAt - at) / 1000, 'f', 2)) : "-");
        std::fflush(stdout);
        waitFor(1000); // the folder's late signals of this change come before the next one
    }
    QFile::remove(note);
    QFile::remove(renamed);
    std::printf("over %d changes: the library's change stream %s; a folder page's %s; %d signals missing\n",
                changes, qPrintable(summary(libraryLatencies)), qPrintable(summary(folderLatencies)), missed);
    all.cancel();
    inFolder.cancel();
    return missed == 0 ? 0 : 2;
}

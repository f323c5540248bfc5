// The storage scan at its full depth (every rule, the user's own folders included) timed against
// du -s -B1 -x and gdu -n of the same whole home folder: a generated tree shaped like a macOS home folder by
// default (or, with --shape=one-item, one where a single cache holds nearly every file), or the folder
// given as the first argument. --cold drops the page cache before every timed run (root only). After the
// timings it prints what each side counted and checks the figures: on a tree without hard links, each
// category's bytes equal du -s -B1 -x of its items less the items' own folder blocks and less the items
// that other categories claim inside them. Prints the ratios.
//
//   StorageScanBench [home] [--files=N] [--iterations=N] [--shape=mac|one-item] [--cold]
#include "Platform/Paths.h"
#include "StorageCleaning/StorageScanner.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

using namespace orvane::storage;

namespace {

QString homeFolder;
int iterations = 3;
bool cold = false;
std::map<std::string, double> bestSeconds;

bool writeFile(const QString &path, qint64 size)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(QByteArray(size, 'x')) == size;
}

// A home folder with the places the rules look at: Xcode build data, app and tool caches, logs, package
// caches and downloads, each holding small nested trees.
void generate(const QString &root, qint64 files)
{
    QRandomGenerator random(20261216);
    const QStringList places { "Library/Developer/Xcode/DerivedData/App%1-abc/Build/Intermediates",
                               "Library/Caches/com.example.app%1/fsCachedData",
                               "Library/Caches/Tool%1/blobs",
                               "Library/Logs/Tool%1",
                               ".cache/tool%1/objects",
                               ".npm/_cacache/content-v2/sha512/%1",
                               ".cargo/registry/src/index-%1/crate",
                               "Library/Application Support/Chat%1/Cache/Cache_Data",
                               "Documents/Project%1/src",
                               "Downloads/unpacked%1" };
    qint64 made = 0;
    for (int group = 0; made < files; ++group) {
        const QString folder = root + '/' + places[group % places.size()].arg(group / places.size());
        QDir().mkpath(folder);
        const int perFolder = 20 + int(random.bounded(60));
        for (int i = 0; i < perFolder && made < files; ++i, ++made) {
            const QString sub = i % 10 == 0 ? folder + QStringLiteral("/d%1").arg(i) : folder;
            QDir().mkpath(sub);
            writeFile(sub + QStringLiteral("/f%1.bin").arg(i), 200 + qint64(random.bounded(12'000)));
        }
    }
    for (int i = 0; i < 20; ++i)
        writeFile(root + QStringLiteral("/Downloads/Installer %1.dmg").arg(i), 50'000);
}

// Nine files in ten in one tool cache, in folders of forty files nested four deep; the rest spread as in
// the macOS-shaped home.
void generateOneItem(const QString &root, qint64 files)
{
    generate(root, files / 10);
    QRandomGenerator random(20261217);
    const QString big = root + QStringLiteral("/.cache/bigtool");
    for (qint64 made = 0; made < files - files / 10; ++made) {
        const qint64 folderIndex = made / 40;
        const QString folder = big
            + QStringLiteral("/a%1/b%2/c%3/d%4")
                  .arg(folderIndex / 1000)
                  .arg(folderIndex / 100 % 10)
                  .arg(folderIndex / 10 % 10)
                  .arg(folderIndex % 10);
        if (made % 40 == 0)
            QDir().mkpath(folder);
        writeFile(folder + QStringLiteral("/f%1.bin").arg(made % 40), 200 + qint64(random.bounded(12'000)));
    }
}

// Empties the page cache, so the next run reads from the disk (root only).
void dropCaches()
{
    if (!cold)
        return;
    ::sync();
    QFile drop(QStringLiteral("/proc/sys/vm/drop_caches"));
    if (!drop.open(QIODevice::WriteOnly) || drop.write("3\n") != 2) {
        std::printf("cannot drop the page cache (root only): the cold figures are warm\n");
        cold = false;
    }
}

qint64 runTool(const QString &program, const QStringList &arguments, QByteArray *output = nullptr)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(program, arguments);
    process.waitForFinished(-1);
    const QByteArray out = process.readAllStandardOutput();
    if (output)
        *output = out;
    return process.exitCode();
}

ScanJob job()
{
    ScanJob scan;
    scan.home = homeFolder;
    scan.depth = ScanDepth::full;
    scan.workers = 6;
    scan.running = [] { return RunningApps({}, {}, {}, true); };
    scan.now = [] { return QDateTime::currentDateTimeUtc(); };
    return scan;
}

void timed(benchmark::State &state, const std::string &name, const std::function<void()> &body)
{
    for (auto _ : state) {
        dropCaches();
        const auto start = std::chrono::steady_clock::now();
        body();
        const double seconds
            = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        auto it = bestSeconds.find(name);
        if (it == bestSeconds.end() || seconds < it->second)
            bestSeconds[name] = seconds;
    }
}

void storageScan(benchmark::State &state)
{
    const ScanJob scan = job();
    timed(state, "scan", [&] {
        auto report = scan.walk(std::make_shared<CancelFlag>());
        benchmark::DoNotOptimize(report);
    });
}

void duWhole(benchmark::State &state)
{
    timed(state, "du", [] { runTool("du", { "-s", "-B1", "-x", homeFolder }); });
}

void gduWhole(benchmark::State &state)
{
    timed(state, "gdu", [] { runTool("gdu", { "-n", "-p", "-c", "-x", "-s", homeFolder }); });
}

qint64 folderBlocks(const QString &path)
{
    struct stat status { };
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0 || !S_ISDIR(status.st_mode))
        return 0;
    return qint64(status.st_blocks) * 512;
}

// Each category's bytes against du of its items less their own folder blocks and the items claimed inside.
int checkFigures()
{
    const auto report = job().walk(std::make_shared<CancelFlag>());
    if (!report) {
        std::printf("scan failed\n");
        return 1;
    }
    int mismatches = 0;
    qint64 total = 0;
    QHash<QString, qint64> duOf;
    const auto du = [&](const QString &path) {
        if (const auto found = duOf.constFind(path); found != duOf.cend())
            return *found;
        QByteArray out;
        runTool("du", { "-s", "-B1", "-x", path }, &out);
        return *duOf.insert(path, out.split('\t').first().toLongLong());
    };
    QStringList itemPaths;
    for (const auto &category : report->categories)
        for (const auto &item : category.items)
            itemPaths << item.path;
    const auto isInside
        = [](const QString &path, const QString &folder) { return orvane::platform::isInside(path, folder); };
    // An item's figure leaves out the items that other rows claim inside it (the home folder's
    // Library row keeps only what no other row names): du of the item less those of the outermost
    // items inside it.
    const auto claimedInside = [&](const QString &folder) {
        qint64 bytes = 0;
        for (const QString &path : std::as_const(itemPaths)) {
            if (!isInside(path, folder))
                continue;
            const bool outermost
                = std::none_of(itemPaths.cbegin(), itemPaths.cend(), [&](const QString &other) {
                      return isInside(other, folder) && isInside(path, other);
                  });
            if (outermost)
                bytes += du(path);
        }
        return bytes;
    };
    for (const auto &category : report->categories) {
        qint64 expected = 0;
        for (const auto &item : category.items)
            expected += du(item.path) - folderBlocks(item.path) - claimedInside(item.path);
        total += category.bytes;
        const bool same = expected == category.bytes;
        mismatches += same ? 0 : 1;
        std::printf("%-24s %6lld items %14lld bytes  du less folders %14lld  %s\n",
                    category.id.toUtf8().constData(), qlonglong(category.items.size()),
                    qlonglong(category.bytes), qlonglong(expected), same ? "same" : "DIFFERENT");
    }
    std::printf(
        "figures: %d of %lld categories differ from du; %lld bytes in %lld categories; scan took %.3f s\n",
        mismatches, qlonglong(report->categories.size()), qlonglong(total),
        qlonglong(report->categories.size()), report->seconds);
    // What each side of the timing counted: the scan its items at full depth, du the whole home.
    qint64 items = 0, files = 0;
    for (const auto &category : report->categories) {
        items += category.items.size();
        files += category.fileCount;
    }
    QByteArray whole;
    runTool("du", { "-s", "-B1", "-x", homeFolder }, &whole);
    QByteArray inodes;
    runTool("du", { "-s", "--inodes", "-x", homeFolder }, &inodes);
    std::printf(
        "compared: the scan measured %lld items holding %lld files and %lld bytes; du counted %lld bytes "
        "in %lld files and folders of the whole home\n",
        qlonglong(items), qlonglong(files), qlonglong(total), whole.split('\t').first().toLongLong(),
        inodes.split('\t').first().toLongLong());
    return mismatches;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    qint64 files = 200'000;
    bool oneItem = false;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg.startsWith("--files="))
            files = arg.mid(8).toLongLong();
        else if (arg.startsWith("--iterations="))
            iterations = std::max(1, arg.mid(13).toInt());
        else if (arg == "--shape=one-item")
            oneItem = true;
        else if (arg == "--cold")
            cold = true;
        else if (!arg.startsWith("--"))
            homeFolder = QString::fromLocal8Bit(arg);
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    std::optional<QTemporaryDir> generated;
    if (homeFolder.isEmpty()) {
        generated.emplace();
        homeFolder = generated->path();
        if (oneItem)
            generateOneItem(homeFolder, files);
        else
            generate(homeFolder, files);
        std::printf("generated a %s home of %lld files in %s\n", oneItem ? "one-item" : "Mac-shaped",
                    qlonglong(files), qPrintable(homeFolder));
    }
    // Warm the cache once, so that every contender reads from memory.
    runTool("du", { "-s", "-B1", "-x", homeFolder });
    benchmark::RegisterBenchmark(cold ? "StorageScan/full, cold" : "StorageScan/full", storageScan)
        ->UseManualTime()
        ->Iterations(iterations)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("du -s -B1 -x", duWhole)
        ->UseManualTime()
        ->Iterations(iterations)
        ->Unit(benchmark::kMillisecond);
    if (!QStandardPaths::findExecutable("gdu").isEmpty())
        benchmark::RegisterBenchmark("gdu -n", gduWhole)
            ->UseManualTime()
            ->Iterations(iterations)
            ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const double scan = bestSeconds["scan"];
    std::printf("best: scan %.3f s, du %.3f s", scan, bestSeconds["du"]);
    if (bestSeconds.count("gdu"))
        std::printf(", gdu %.3f s", bestSeconds["gdu"]);
    std::printf("\nratios: scan / du = %.2f", scan / bestSeconds["du"]);
    if (bestSeconds.count("gdu"))
        std::printf(", scan / gdu = %.2f", scan / bestSeconds["gdu"]);
    std::printf("\n");
    return checkFigures() == 0 ? 0 : 1;
}

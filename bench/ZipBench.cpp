// make_zip's archive of a generated tree (500 MB by default: text-like files that compress well, and
// some random data that does not) timed against zip -r -q at the same Deflate level (6, zip's default),
// or of the folder given as the first argument. Prints the time and archive-size ratios; the targets
// are a time ratio of at most 1.1 and a size ratio of at most 1.05.
//
//   ZipBench [folder] [--megabytes=N] [--iterations=N]
#include "OrvaneTools/FileTools/MakeZipTool.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <map>

using namespace orvane::tools;

namespace {

// Times two ways of zipping one folder and prints how they compare. main settles the folder and
// the run count, making a tree when no folder is named, before it registers the two benchmarks,
// since both read these globals. Each benchmark leaves its times and archive size in the maps
// under its own name, and main reads them back by the same names once the runs are over.
QString folder;
int iterations = 3;
std::map<std::string, double> bestSeconds;
std::map<std::string, qint64> archiveBytes;

// Lines of words from a small vocabulary, like logs and documents; every tenth file is random bytes.
void generate(const QString &root, qint64 megabytes)
{
    static const char *words[]
        = { "storage", "report", "quarterly", "the",   "of",   "numbers", "invoice", "meeting",
            "Orvane",  "folder", "and",       "total", "2026", "draft",   "notes",   "summary" };
    // A fixed seed, so the same size in megabytes gives the same tree on each run.
    QRandomGenerator random(20261217);
    const qint64 target = megabytes * 1'000'000;
    qint64 made = 0;
    for (int index = 0; made < target; ++index) {
        // 7 and 23 share no factor, so the files spread over 161 folders before one repeats: files
        // 0 and 161 both land in part0/set0.
        const QString sub = root + QStringLiteral("/part%1/set%2").arg(index % 7).arg(index % 23);
        QDir().mkpath(sub);
        const qint64 size = 20'000 + qint64(random.bounded(2'000'000));
        QByteArray bytes;
        bytes.reserve(size);
        if (index % 10 == 9) {
            bytes.resize(size);
            random.fillRange(reinterpret_cast<quint32 *>(bytes.data()), size / 4);
        } else {
            while (bytes.size() < size) {
                bytes += words[random.bounded(16)];
                bytes += random.bounded(12) == 0 ? '\n' : ' ';
            }
        }
        QFile file(sub + QStringLiteral("/file%1.txt").arg(index));
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
        made += bytes.size();
    }
}

void record(const std::string &name, double seconds)
{
    // Looked up with find because operator[] would add a 0 that no time could beat. Times of 3.1,
    // 2.9 and 3.0 leave 2.9.
    const auto found = bestSeconds.find(name);
    if (found == bestSeconds.end() || seconds < found->second)
        bestSeconds[name] = seconds;
}

void makeZip(benchmark::State &state)
{
    const PathDoor::Item item { folder, true, false };
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const auto bytes = MakeZipTool::archive({ item }, QStringLiteral("bench.zip"));
        record("make_zip", std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (!bytes) {
            state.SkipWithError(bytes.error().message.toStdString().c_str());
            return;
        }
        archiveBytes["make_zip"] = bytes->size();
    }
}

void zipCommand(benchmark::State &state)
{
    const QString zip = QStandardPaths::findExecutable(QStringLiteral("zip"));
    if (zip.isEmpty()) {
        state.SkipWithError("zip is not installed (apt-get install zip)");
        return;
    }
    QTemporaryDir out;
    const QString archive = out.filePath(QStringLiteral("bench.zip"));
    for (auto _ : state) {
        // zip updates an archive that already exists, so a file left from the previous run would
        // change the work that is timed.
        QFile::remove(archive);
        QProcess process;
        // Run from the parent with the bare folder name, so that entries start at that name:
        // /data/tree is zipped from /data as tree.
        process.setWorkingDirectory(QFileInfo(folder).path());
        const auto start = std::chrono::steady_clock::now();
        process.start(zip,
                      { QStringLiteral("-r"), QStringLiteral("-q"), QStringLiteral("-6"), archive,
                        QFileInfo(folder).fileName() });
        // -1 waits without a limit; the default gives up after 30 seconds, which a big tree could
        // exceed.
        process.waitForFinished(-1);
        record("zip -r -q", std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        archiveBytes["zip -r -q"] = QFileInfo(archive).size();
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    qint64 megabytes = 500;
    QStringList rest;
    for (const QString &argument : application.arguments().mid(1)) {
        if (argument.startsWith(QStringLiteral("--megabytes=")))
            megabytes = argument.section(u'=', 1).toLongLong();
        else if (argument.startsWith(QStringLiteral("--iterations=")))
            iterations = argument.section(u'=', 1).toInt();
        else if (!argument.startsWith(QStringLiteral("--")))
            folder = QFileInfo(argument).absoluteFilePath();
    }
    // Lives until main returns, as its destructor deletes the generated tree that the benchmarks
    // read.
    QTemporaryDir generated;
    if (folder.isEmpty()) {
        folder = generated.filePath(QStringLiteral("tree"));
        generate(folder, megabytes);
    }
    // Registered here and not by the BENCHMARK macro, which would run before the arguments set the
    // iteration count.
    benchmark::RegisterBenchmark("make_zip", makeZip)->Iterations(iterations)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("zip -r -q", zipCommand)
        ->Iterations(iterations)
        ->Unit(benchmark::kMillisecond);
    // The library is shown the program name alone, so it does not see this program's own options
    // or the folder.
    int benchmarkArgc = 1;
    benchmark::Initialize(&benchmarkArgc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The second name is missing when zip is not installed; then no ratio is printed.
    if (bestSeconds.count("make_zip") && bestSeconds.count("zip -r -q")) {
        std::printf("best times: make_zip %.2f s, zip -r -q %.2f s; time ratio %.3f (target <= 1.1)\n",
                    bestSeconds["make_zip"], bestSeconds["zip -r -q"],
                    bestSeconds["make_zip"] / bestSeconds["zip -r -q"]);
        std::printf("archives: make_zip %lld bytes, zip -r -q %lld bytes; size ratio %.3f (target <= 1.05)\n",
                    static_cast<long long>(archiveBytes["make_zip"]),
                    static_cast<long long>(archiveBytes["zip -r -q"]),
                    double(archiveBytes["make_zip"]) / double(archiveBytes["zip -r -q"]));
    }
    return 0;
}

// What reading this computer's icon themes costs at a start: every folder listed and every index read
// (a first start), the same answered from the kept file with one stamp a folder (a later start), and
// the stamps alone, the least a later start that trusts nothing unlooked-at can cost.
//
//   build-rel/bench/IconThemesBench [--benchmark_filter=...]
#include "Platform/DesktopApps.h"
#include "Platform/IconThemes.h"

#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sys/stat.h>

using namespace orvane::platform;

namespace {

const QString theme = QStringLiteral("Adwaita");

void aFirstStart(benchmark::State &state)
{
    for (auto _ : state) {
        IconThemes themes(IconThemeDisk::real());
        benchmark::DoNotOptimize(themes.file(QStringLiteral("text-x-generic"), theme));
    }
}
BENCHMARK(aFirstStart)->Unit(benchmark::kMillisecond);

void aLaterStart(benchmark::State &state)
{
    QTemporaryDir cache;
    {
        IconThemes filling(IconThemeDisk::real());
        filling.keepIn(cache.path());
        filling.file(QStringLiteral("text-x-generic"), theme);
    }
    for (auto _ : state) {
        IconThemes themes(IconThemeDisk::real());
        themes.keepIn(cache.path(), IconThemes::Keeping::readOnly);
        benchmark::DoNotOptimize(themes.file(QStringLiteral("text-x-generic"), theme));
    }
}
BENCHMARK(aLaterStart)->Unit(benchmark::kMillisecond);

// Every folder below the icon folders, as the stamps of a later start look at them.
QStringList allFolders()
{
    QStringList folders;
    for (const QString &top : iconThemeFolders()) {
        folders.append(top);
        QDirIterator below(top, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (below.hasNext())
            folders.append(below.next());
    }
    return folders;
}

void stampsAlone(benchmark::State &state)
{
    const QStringList folders = allFolders();
    std::vector<QByteArray> paths;
    for (const QString &folder : folders)
        paths.push_back(QFile::encodeName(folder));
    for (auto _ : state)
        for (const QByteArray &path : paths) {
            struct stat facts { };
            benchmark::DoNotOptimize(::stat(path.constData(), &facts));
        }
    state.counters["folders"] = double(paths.size());
}
BENCHMARK(stampsAlone)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

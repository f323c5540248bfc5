// The thumbnail path on a folder of real pictures: the first fill (every picture made by the helper
// process, which also stores it in the freedesktop cache), then a fresh cache reading the freedesktop
// cache, then the cache's memory. Also how long the main thread is held per request (it never waits on
// a making). The first fill is measured against its peer, a sequential loop of the desktop's
// thumbnailer (`gdk-pixbuf-thumbnailer -s 128`, from libgdk-pixbuf2.0-bin) over the same pictures, in
// wall time and in processor time (this process and the programs it ran, helpers included). Takes a
// folder of pictures, or makes 500 of its own.
//   ThumbnailBench [FOLDER]
// The first fill's bound is `wallBound` × the peer's wall time, measured in the same run: it holds only
// while the helpers work side by side (one helper at a time makes the pictures in about half the
// peer's time, the desktop's thumbnailer being started once a picture). The program ends with status 1
// when the first fill is over it, and says so. Its counters tell the helpers' processor time over the
// fill's wall time (`side_by_side`: about the processors given where the helpers work side by side, 1
// where one waits for another) and the time the helpers took to end once the fill was done (`ending_s`).
#include "OrvaneDesign/Files/ThumbnailCache.h"
#include "OrvaneDesign/Files/ThumbnailMaker.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>
#include <cstdio>
#include <optional>
#include <sys/resource.h>

using namespace orvane::design;

namespace {

QStringList g_pictures;
QString g_cacheRoot;
QString g_peerOutput;

// The peer's wall and processor time, once it ran.
double g_peerWallSeconds = 0;
double g_peerProcessorSeconds = 0;

constexpr double wallBound = 0.25;
// The first fill's wall time over the peer's, once both ran.
std::optional<double> g_wallVsPeer;

double seconds(const timeval &time)
{
    return double(time.tv_sec) + double(time.tv_usec) / 1e6;
}

// The processor time of this process and of the programs it ran and waited for.
double processorSeconds(bool withSelf)
{
    rusage usage {};
    double total = 0;
    if (withSelf && ::getrusage(RUSAGE_SELF, &usage) == 0)
        total += seconds(usage.ru_utime) + seconds(usage.ru_stime);
    if (::getrusage(RUSAGE_CHILDREN, &usage) == 0)
        total += seconds(usage.ru_utime) + seconds(usage.ru_stime);
    return total;
}

QStringList makePictures(const QString &folder, int count)
{
    QStringList paths;
    for (int i = 0; i < count; ++i) {
        QImage image(1600, 1200, QImage::Format_RGB32);
        QPainter painter(&image);
        QLinearGradient gradient(0, 0, 1600, 1200);
        gradient.setColorAt(0, QColor::fromHsv(i * 37 % 360, 180, 230));
        gradient.setColorAt(1, QColor::fromHsv(i * 91 % 360, 200, 120));
        painter.fillRect(image.rect(), gradient);
        painter.setBrush(QColor::fromHsv(i * 53 % 360, 90, 250));
        painter.drawEllipse(QPointF(200 + i % 1200, 600), 180, 180);
        painter.end();
        const QString path = QStringLiteral("%1/picture-%2.jpg").arg(folder).arg(i, 4, 10, QLatin1Char('0'));
        image.save(path, "jpg", 85);
        paths << path;
    }
    return paths;
}

// Asks for every picture at 128 pixels and waits for all answers; the largest time the main thread
// spent inside one request goes into the counters.
void fill(benchmark::State &state, ThumbnailCache &cache)
{
    int answered = 0;
    int pictures = 0;
    qint64 longestRequest = 0;
    QElapsedTimer request;
    for (const QString &path : std::as_const(g_pictures)) {
        request.start();
        cache.request(ThumbnailCache::Key::make(path, std::nullopt, 128, false, false),
                      [&](std::optional<QImage> image) {
                          ++answered;
                          pictures += image ? 1 : 0;
                      });
        longestRequest = std::max(longestRequest, request.nsecsElapsed());
    }
    const QDeadlineTimer limit(std::chrono::hours(1));
    while (answered < g_pictures.size() && !limit.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(1);
    }
    state.counters["pictures"] = pictures;
    state.counters["longest_request_us"] = double(longestRequest) / 1000.0;
}

std::unique_ptr<ThumbnailCache> freshCache()
{
    ThumbnailMaker::Options options = ThumbnailMaker::Options::forHome();
    options.cacheRoot = g_cacheRoot;
    return std::make_unique<ThumbnailCache>(std::make_shared<ThumbnailMaker>(options), 134'217'728, 4'000);
}

std::unique_ptr<ThumbnailCache> g_warm;

// The peer: one desktop thumbnailer after another, as a file manager without a thumbnail service runs
// them.
void PeerLoop(benchmark::State &state)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("gdk-pixbuf-thumbnailer"));
    if (program.isEmpty()) {
        state.SkipWithError("gdk-pixbuf-thumbnailer is missing (apt-get install libgdk-pixbuf2.0-bin)");
        return;
    }
    for (auto _ : state) {
        QDir(g_peerOutput).removeRecursively();
        QDir().mkpath(g_peerOutput);
        int made = 0;
        QElapsedTimer wall;
        wall.start();
        const double processorBefore = processorSeconds(false);
        for (qsizetype i = 0; i < g_pictures.size(); ++i) {
            QProcess peer;
            peer.start(program,
                       { QStringLiteral("-s"), QStringLiteral("128"), g_pictures.at(i),
                         QStringLiteral("%1/%2.png").arg(g_peerOutput).arg(i) });
            if (peer.waitForFinished(60'000) && peer.exitStatus() == QProcess::NormalExit
                && peer.exitCode() == 0)
                ++made;
        }
        g_peerWallSeconds = double(wall.nsecsElapsed()) / 1e9;
        g_peerProcessorSeconds = processorSeconds(false) - processorBefore;
        state.counters["pictures"] = made;
        state.counters["wall_s"] = g_peerWallSeconds;
        state.counters["processor_s"] = g_peerProcessorSeconds;
    }
}

void FirstFillThroughTheHelper(benchmark::State &state)
{
    for (auto _ : state) {
        QDir(g_cacheRoot).removeRecursively();
        QElapsedTimer wall;
        wall.start();
        const double processorBefore = processorSeconds(true);
        const double helpersBefore = processorSeconds(false);
        {
            auto cache = freshCache();
            fill(state, *cache);
        }
        const double fillSeconds = double(wall.nsecsElapsed()) / 1e9;
        // The helpers that stay for the next pictures end here, so that their time is counted.
        ThumbnailMaker::endIdleHelpers();
        const double wallSeconds = double(wall.nsecsElapsed()) / 1e9;
        const double processor = processorSeconds(true) - processorBefore;
        state.counters["wall_s"] = wallSeconds;
        state.counters["processor_s"] = processor;
        const double helpers = processorSeconds(false) - helpersBefore;
        state.counters["helpers_processor_s"] = helpers;
        state.counters["side_by_side"] = fillSeconds > 0 ? helpers / fillSeconds : 0;
        state.counters["ending_s"] = wallSeconds - fillSeconds;
        if (g_peerWallSeconds > 0) {
            g_wallVsPeer = wallSeconds / g_peerWallSeconds;
            state.counters["wall_vs_peer"] = *g_wallVsPeer;
            state.counters["processor_vs_peer"] = processor / g_peerProcessorSeconds;
        }
    }
}

void FromTheFreedesktopCache(benchmark::State &state)
{
    for (auto _ : state) {
        g_warm = freshCache();
        fill(state, *g_warm);
    }
}

void FromMemory(benchmark::State &state)
{
    for (auto _ : state)
        fill(state, *g_warm);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    QTemporaryDir work;
    g_cacheRoot = work.filePath(QStringLiteral("thumbnails"));
    g_peerOutput = work.filePath(QStringLiteral("peer"));
    benchmark::Initialize(&argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (!folder.isEmpty()) {
        for (const QString &name : QDir(folder).entryList(
                 { QStringLiteral("*.jpg"), QStringLiteral("*.jpeg"), QStringLiteral("*.png") }, QDir::Files))
            g_pictures << QDir(folder).filePath(name);
    } else {
        g_pictures = makePictures(work.path(), 500);
    }
    std::printf("%lld pictures\n", static_cast<long long>(g_pictures.size()));
    benchmark::RegisterBenchmark("PeerLoop", PeerLoop)->Iterations(1)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("FirstFillThroughTheHelper", FirstFillThroughTheHelper)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("FromTheFreedesktopCache", FromTheFreedesktopCache)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("FromMemory", FromMemory)->Iterations(3)->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    g_warm.reset();
    if (g_wallVsPeer && *g_wallVsPeer > wallBound) {
        std::printf("the first fill took %.2f x the peer's wall time: over the bound of %.2f\n",
                    *g_wallVsPeer, wallBound);
        return 1;
    }
    return 0;
}

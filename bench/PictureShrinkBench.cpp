// The shrinking of pictures fetched from outside against `vipsthumbnail` (libvips-tools): a 12-megapixel
// JPEG photo and a 7,000 × 7,000 PNG, each made at most 720 pixels a side and encoded again (JPEG at
// quality 85), the start of the process included on both sides: ours is the thumbnail helper reading
// the bytes on its standard input. Target ratio at most 1.5. Each pair is timed alternately, best of
// the runs; the ratios are printed at the end.
//   PictureShrinkBench [--runs N] [--helper PATH]   (PATH: a thumbnail helper of a Release build)
#include "OrvaneDesign/Files/ThumbnailMaker.h"
#include "Platform/PictureShrinking.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <cstdio>
#include <functional>
#include <limits>

namespace {

QString g_photo;
QString g_plan;
QString g_helper;
QString g_output;

// A picture with detail in it, so that neither codec has an easy time: soft gradients and a grid.
void makePicture(const QString &path, int width, int height, const char *format)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            row[x] = qRgb((x * 255) / width, (y * 255) / height, ((x / 37 + y / 23) % 2) ? 200 : 60);
    }
    QImageWriter writer(path, format);
    writer.setQuality(90);
    if (!writer.write(image))
        std::fprintf(stderr, "PictureShrinkBench: could not write %s\n", qPrintable(path));
}

void ours(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    const std::optional<orvane::platform::ShrunkPicture> shrunk
        = orvane::platform::HelperPictureShrinking(g_helper, std::chrono::minutes(2))
              .shrink(file.readAll(), 720);
    if (!shrunk)
        std::fprintf(stderr, "PictureShrinkBench: %s was not shrunk\n", qPrintable(path));
    benchmark::DoNotOptimize(shrunk);
}

void peer(const QString &path)
{
    QProcess vips;
    vips.start(QStringLiteral("vipsthumbnail"),
               { path, QStringLiteral("--size"), QStringLiteral("720"), QStringLiteral("-o"),
                 g_output + u"[Q=85]" });
    vips.waitForFinished(120'000);
    if (vips.exitCode() != 0)
        std::fprintf(stderr, "PictureShrinkBench: vipsthumbnail failed on %s\n", qPrintable(path));
}

void photoOurs()
{
    ours(g_photo);
}
void photoPeer()
{
    peer(g_photo);
}
void planOurs()
{
    ours(g_plan);
}
void planPeer()
{
    peer(g_plan);
}

void timed(benchmark::State &state, void (*work)())
{
    for (auto _ : state)
        work();
}

double timeOnce(const std::function<void()> &work)
{
    QElapsedTimer clock;
    clock.start();
    work();
    return double(clock.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication application(argc, argv);
    int runs = 5;
    g_helper = orvane::design::ThumbnailMaker::Options::forHome().helper;
    for (int at = 1; at + 1 < argc; ++at) {
        if (qstrcmp(argv[at], "--runs") == 0)
            runs = std::max(1, QByteArray(argv[at + 1]).toInt());
        else if (qstrcmp(argv[at], "--helper") == 0)
            g_helper = QString::fromLocal8Bit(argv[at + 1]);
    }
    if (QStandardPaths::findExecutable(QStringLiteral("vipsthumbnail")).isEmpty()) {
        std::fprintf(stderr, "PictureShrinkBench: vipsthumbnail is not installed (libvips-tools)\n");
        return 2;
    }
    QTemporaryDir folder;
    g_photo = folder.filePath(QStringLiteral("photo.jpg"));
    g_plan = folder.filePath(QStringLiteral("plan.png"));
    g_output = folder.filePath(QStringLiteral("peer.jpg"));
    makePicture(g_photo, 4000, 3000, "jpeg");
    makePicture(g_plan, 7000, 7000, "png");

    benchmark::RegisterBenchmark("shrink/jpeg 4000x3000", timed, &photoOurs)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(runs);
    benchmark::RegisterBenchmark("vipsthumbnail/jpeg 4000x3000", timed, &photoPeer)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(runs);
    benchmark::RegisterBenchmark("shrink/png 7000x7000", timed, &planOurs)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(runs);
    benchmark::RegisterBenchmark("vipsthumbnail/png 7000x7000", timed, &planPeer)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(runs);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // Alternately, so that both sides meet the same load.
    double photo[2] = { std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity() };
    double plan[2] = { photo[0], photo[1] };
    for (int run = 0; run < runs; ++run) {
        photo[0] = std::min(photo[0], timeOnce(photoOurs));
        photo[1] = std::min(photo[1], timeOnce(photoPeer));
        plan[0] = std::min(plan[0], timeOnce(planOurs));
        plan[1] = std::min(plan[1], timeOnce(planPeer));
    }
    std::printf("12-megapixel JPEG: %.0f ms, vipsthumbnail %.0f ms: ratio %.2f (target at most 1.5)\n",
                photo[0], photo[1], photo[0] / photo[1]);
    std::printf("7,000 x 7,000 PNG: %.0f ms, vipsthumbnail %.0f ms: ratio %.2f (target at most 1.5)\n",
                plan[0], plan[1], plan[0] / plan[1]);
    return 0;
}

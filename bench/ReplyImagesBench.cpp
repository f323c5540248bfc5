// The reply picture preload against libjpeg-turbo's own decoder: a photos result's 26 JPEG thumbnails
// (320 × 240) and a places result's two 720 × 280 map pictures (PNG) with six JPEG photos, each preload
// into an emptied cache; then `djpeg` decoding the same JPEG files, one process for all of them.
//   ReplyImagesBench
#include "OrvaneDesign/Reply/ReplyImages.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <cstdio>

using namespace orvane::design;

namespace {

// The same seed gives the same picture, as the colours depend on nothing else. Each hue is taken
// modulo 360 because fromHsv accepts hues only up to 359: seed 10 gives 10 and 190 for the
// gradient and 170 for the circle.
QByteArray encoded(int width, int height, int seed, const char *format)
{
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, width, height);
    gradient.setColorAt(0, QColor::fromHsv(seed * 37 % 360, 180, 230));
    gradient.setColorAt(1, QColor::fromHsv(seed * 91 % 360, 200, 120));
    painter.fillRect(image.rect(), gradient);
    painter.setBrush(QColor::fromHsv(seed * 53 % 360, 90, 250));
    painter.drawEllipse(QPointF(width * 0.4, height * 0.5), height * 0.3, height * 0.3);
    // Painting has to end before the image is saved below.
    painter.end();
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, 85);
    return data;
}

QList<QByteArray> photosResult()
{
    QList<QByteArray> thumbnails;
    // 37 and 360 share no factor, so seeds 0 to 25 give 26 different starting hues and no two
    // thumbnails are alike.
    for (int i = 0; i < 26; ++i)
        thumbnails.append(encoded(320, 240, i, "jpeg"));
    return thumbnails;
}

QList<QByteArray> placesResult()
{
    QList<QByteArray> pictures { encoded(720, 280, 1, "png"), encoded(720, 280, 2, "png") };
    for (int i = 0; i < 6; ++i)
        pictures.append(encoded(400, 300, 10 + i, "jpeg"));
    return pictures;
}

// The caller encodes the pictures before the loop, so encoding is not timed. The clear is inside
// the timed part: each iteration pays for it. waitFor runs an event loop until the preload's task
// is done.
void preload(benchmark::State &state, const QList<QByteArray> &pictures)
{
    for (auto _ : state) {
        ReplyImages::shared().clear();
        benchmark::DoNotOptimize(QCoro::waitFor(ReplyImages::shared().preload(pictures)));
    }
}

void BM_PreloadPhotos(benchmark::State &state)
{
    preload(state, photosResult());
}
BENCHMARK(BM_PreloadPhotos)->Unit(benchmark::kMillisecond);

void BM_PreloadPlaces(benchmark::State &state)
{
    preload(state, placesResult());
}
BENCHMARK(BM_PreloadPlaces)->Unit(benchmark::kMillisecond);

// djpeg over every JPEG of the photos result, in one shell, the output thrown away.
void BM_DjpegPhotos(benchmark::State &state)
{
    const QString djpeg = QStandardPaths::findExecutable(QStringLiteral("djpeg"));
    if (djpeg.isEmpty()) {
        state.SkipWithError("djpeg is not installed (libjpeg-turbo-progs)");
        return;
    }
    // Lives until the function returns, so the files outlast every iteration.
    QTemporaryDir folder;
    QStringList files;
    const QList<QByteArray> thumbnails = photosResult();
    for (qsizetype i = 0; i < thumbnails.size(); ++i) {
        const QString path = folder.filePath(QStringLiteral("%1.jpg").arg(i));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(thumbnails.at(i));
        files.append(path);
    }
    const QString script = QStringLiteral("for f in \"$@\"; do \"%1\" \"$f\" > /dev/null; done").arg(djpeg);
    for (auto _ : state) {
        QProcess shell;
        // The argument after the script becomes $0, so "$@" holds all the files; without that
        // "sh", 0.jpg would be taken as $0 and never decoded. The time covers the shell's start,
        // one djpeg start per file and reading the files.
        shell.start(QStringLiteral("/bin/sh"),
                    QStringList { QStringLiteral("-c"), script, QStringLiteral("sh") } + files);
        // -1 lifts the default limit of 30 seconds.
        shell.waitForFinished(-1);
    }
}
BENCHMARK(BM_DjpegPhotos)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Comes first because the event loop in waitFor needs an application object.
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// The text of files for copying against the programs that do the same by themselves: the text of a
// generated 200-page PDF against `pdftotext` (poppler-utils), target ratio at most 1.2, and the text of
// one generated picture of print against the `tesseract` program, target ratio at most 1.1. Both sides
// run as a process of their own with one recogniser thread. Each pair is timed alternately, best of the
// runs; the ratios are printed at the end.
//   ImageTextBench [--runs N] [--helper PATH]   (PATH: a thumbnail helper of a Release build)
#include "OrvaneDesign/Files/ThumbnailMaker.h"
#include "OrvaneDesign/Media/ImageText.h"

#include <QElapsedTimer>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <cstdio>
#include <functional>
#include <limits>

using namespace orvane::design;

namespace {

// The benchmark functions below are plain functions that take no arguments, so the two inputs and
// the helper's path reach them through these globals. `main` sets all three before the first run,
// and nothing changes them afterwards.
QString g_pdf;
QString g_picture;
QString g_helper;

const QStringList benchLines {
    QStringLiteral("The harbour master keeps a ledger of every boat that leaves before dawn,"),
    QStringLiteral("noting the wind, the tide and the names of the crew in a careful hand."),
    QStringLiteral("On quiet mornings the gulls follow the small boats out past the breakwater"),
    QStringLiteral("and the bell on the northern pier rings twice for each that returns."),
};

// One painter stays active over all pages and ends before the writer does, being declared after
// it, which completes the PDF.
void makePdf(const QString &path, int pages)
{
    QPdfWriter writer(path);
    // At 72 dots an inch one painter unit is one point. The 40 lines of a page therefore end at 60
    // + 39 * 18 = 762, within the 842 points of an A4 page. Resolution and page size are set
    // before the painter begins, so that they hold for the first page too.
    writer.setResolution(72);
    writer.setPageSize(QPageSize(QPageSize::A4));
    QPainter painter(&writer);
    painter.setFont(QFont(QStringLiteral("Inter"), 11));
    for (int page = 0; page < pages; ++page) {
        // The painter begins on a page that is already open: 200 pages take 199 calls, and one
        // more would leave a blank page in front.
        if (page > 0)
            writer.newPage();
        // The four sentences repeat ten times a page. The page number at the end of each line
        // makes the text differ from page to page.
        for (int line = 0; line < 40; ++line)
            painter.drawText(40, 60 + line * 18,
                             benchLines.at(line % benchLines.size()) + QString::number(page));
    }
}

void makePicture(const QString &path)
{
    QImage image(1800, 1200, QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so the background is filled before any text is drawn.
    image.fill(Qt::white);
    QPainter painter(&image);
    QFont font(QStringLiteral("Inter"));
    // A size in pixels keeps the print the same whatever the screen's resolution. The last of the
    // 24 lines has its baseline at 80 + 23 * 46 = 1138, inside the 1200 rows.
    font.setPixelSize(34);
    painter.setFont(font);
    painter.setPen(QColor(20, 20, 25));
    for (int line = 0; line < 24; ++line)
        painter.drawText(60, 80 + line * 46, benchLines.at(line % benchLines.size()));
    painter.end();
    image.save(path);
}

// A peer program run to its end with its standard output read whole.
void runPeer(const QString &program, const QStringList &arguments)
{
    QProcess peer;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Limits OpenMP to one thread in the peer, and has to be in the environment before the process
    // starts.
    environment.insert(QStringLiteral("OMP_THREAD_LIMIT"), QStringLiteral("1"));
    peer.setProcessEnvironment(environment);
    peer.start(program, arguments);
    // Waiting also takes in what the peer writes, so a long text does not fill the pipe and stall
    // it. The limit of ten minutes is the one `ours` gives.
    peer.waitForFinished(600'000);
    benchmark::DoNotOptimize(peer.readAllStandardOutput());
}

void ours(const QString &path)
{
    // Nothing read, or an empty text, is reported on stderr but does not stop the run: its time
    // still counts, so look for this message before believing a ratio.
    const std::optional<QString> text = imageText::text(path, g_helper, std::chrono::minutes(10), {});
    if (!text || text->isEmpty())
        std::fprintf(stderr, "ImageTextBench: no text read from %s\n", qPrintable(path));
    benchmark::DoNotOptimize(text);
}

void pdfTextOurs()
{
    ours(g_pdf);
}
void pdfTextPeer()
{
    runPeer(QStringLiteral("pdftotext"), { g_pdf, QStringLiteral("-") });
}
void pictureTextOurs()
{
    ours(g_picture);
}
void pictureTextPeer()
{
    runPeer(QStringLiteral("tesseract"), { g_picture, QStringLiteral("stdout") });
}

// Google Benchmark passes `work` on from the extra argument of `RegisterBenchmark`, so one body
// serves all four benchmarks.
void timed(benchmark::State &state, void (*work)())
{
    for (auto _ : state)
        work();
}

double bestOf(int runs, const std::function<void()> &work)
{
    // Starting from infinity lets the first run always win; with no runs, infinity is returned.
    // Times are in milliseconds: 2,500,000 ns gives 2.5.
    double best = std::numeric_limits<double>::infinity();
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer clock;
        clock.start();
        work();
        best = std::min(best, double(clock.nsecsElapsed()) / 1e6);
    }
    return best;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication application(argc, argv);
    int runs = 3;
    g_helper = ThumbnailMaker::Options::forHome().helper;
    // A flag counts only when a word follows it. A value of `--runs` that is not a number reads as
    // 0 and is raised to 1. Other words are passed over, which leaves the benchmark library's own
    // flags for `Initialize`.
    for (int at = 1; at + 1 < argc; ++at) {
        if (qstrcmp(argv[at], "--runs") == 0)
            runs = std::max(1, QByteArray(argv[at + 1]).toInt());
        else if (qstrcmp(argv[at], "--helper") == 0)
            g_helper = QString::fromLocal8Bit(argv[at + 1]);
    }
    for (const char *peer : { "pdftotext", "tesseract" })
        if (QStandardPaths::findExecutable(QString::fromLatin1(peer)).isEmpty()) {
            std::fprintf(stderr, "ImageTextBench: %s is not installed (poppler-utils, tesseract-ocr)\n",
                         peer);
            return 2;
        }
    // Deleted with its contents when `main` returns, so both inputs outlast every run, including
    // the alternating ones at the end.
    QTemporaryDir folder;
    g_pdf = folder.filePath(QStringLiteral("long.pdf"));
    g_picture = folder.filePath(QStringLiteral("print.png"));
    makePdf(g_pdf, 200);
    makePicture(g_picture);

    benchmark::RegisterBenchmark("pdfText/200 pages", timed, &pdfTextOurs)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(runs);
    benchmark::RegisterBenchmark("pdftotext/200 pages", timed, &pdfTextPeer)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(runs);
    benchmark::RegisterBenchmark("pictureText/1800x1200", timed, &pictureTextOurs)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(runs);
    benchmark::RegisterBenchmark("tesseract/1800x1200", timed, &pictureTextPeer)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(runs);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // Alternately, so that both sides meet the same load.
    double pdfOurs = std::numeric_limits<double>::infinity();
    double pdfPeer = pdfOurs;
    double pictureOurs = pdfOurs;
    double picturePeer = pdfOurs;
    // These runs come on top of the benchmarks above and take no notice of a benchmark filter.
    // Only they feed the ratios: times of 900, 850 and 870 ms leave 850.
    for (int run = 0; run < runs; ++run) {
        pdfOurs = std::min(pdfOurs, bestOf(1, pdfTextOurs));
        pdfPeer = std::min(pdfPeer, bestOf(1, pdfTextPeer));
        pictureOurs = std::min(pictureOurs, bestOf(1, pictureTextOurs));
        picturePeer = std::min(picturePeer, bestOf(1, pictureTextPeer));
    }
    // Below 1 means this program's side was faster; 600 ms against 500 ms prints 1.20. The targets
    // are only printed, and the exit code is 0 whether or not they are met.
    std::printf("pdfText %.0f ms, pdftotext %.0f ms: ratio %.2f (target at most 1.2)\n", pdfOurs, pdfPeer,
                pdfOurs / pdfPeer);
    std::printf("pictureText %.0f ms, tesseract %.0f ms: ratio %.2f (target at most 1.1)\n", pictureOurs,
                picturePeer, pictureOurs / picturePeer);
    return 0;
}

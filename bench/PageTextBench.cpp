// The page converter over real documentation pages against Debian's html2text on the same pages.
// Pages: the HTML files under ORVANE_BENCH_PAGES, or python3.11-doc's library reference.
//   build-*/bench/PageTextBench --benchmark_min_time=2
#include "NetworkGate/Outside/ReadableText.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <benchmark/benchmark.h>

namespace {

const QList<QByteArray> &pages()
{
    // Filled once, on the first call; both benchmarks then walk the same list in memory.
    static const QList<QByteArray> loaded = [] {
        const QByteArray folder = qgetenv("ORVANE_BENCH_PAGES");
        // An unset variable and an empty one both lead to the default folder.
        QDirIterator it(folder.isEmpty() ? QStringLiteral("/usr/share/doc/python3.11/html/library")
                                         : QString::fromLocal8Bit(folder),
                        { QStringLiteral("*.html") }, QDir::Files, QDirIterator::Subdirectories);
        QList<QByteArray> all;
        while (it.hasNext()) {
            QFile file(it.next());
            // A file that cannot be opened is left out for both sides alike.
            if (file.open(QIODevice::ReadOnly))
                all.append(file.readAll());
        }
        return all;
    }();
    return loaded;
}

void readableTextOfEveryPage(benchmark::State &state)
{
    qint64 bytes = 0;
    for (auto _ : state) {
        for (const QByteArray &page : pages()) {
            // Decoding from UTF-8 is part of the measured work. DoNotOptimize keeps the compiler
            // from dropping a result nobody reads.
            benchmark::DoNotOptimize(orvane::gate::readableText(QString::fromUtf8(page)));
            bytes += page.size();
        }
    }
    // The total over all iterations, which the library divides by the time taken, whereas the
    // "pages" counter is the size of one pass.
    state.SetBytesProcessed(bytes);
    state.counters["pages"] = double(pages().size());
}

// The peer reads each page as a command does: one process per page, its start included.
void html2textOfEveryPage(benchmark::State &state)
{
    // Looked up once before the loop, so the search through PATH is not timed.
    const QString program = QStandardPaths::findExecutable(QStringLiteral("html2text"));
    if (program.isEmpty()) {
        state.SkipWithError("html2text is not installed");
        return;
    }
    qint64 bytes = 0;
    for (auto _ : state) {
        for (const QByteArray &page : pages()) {
            QProcess process;
            process.start(program, { QStringLiteral("-utf8") });
            process.write(page);
            // Signals the end of the input. Without it a program reading to the end would keep
            // waiting, and the wait below has no time limit.
            process.closeWriteChannel();
            process.waitForFinished(-1);
            benchmark::DoNotOptimize(process.readAllStandardOutput());
            bytes += page.size();
        }
    }
    state.SetBytesProcessed(bytes);
}

} // namespace

BENCHMARK(readableTextOfEveryPage)->Unit(benchmark::kMillisecond);
// Fixed at one pass over the pages, since each page costs a process; --benchmark_min_time
// therefore affects only the converter's benchmark.
BENCHMARK(html2textOfEveryPage)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_MAIN();

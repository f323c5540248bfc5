// The ready-made requests about the user's files (four bounded searches of the allowed folders and one
// reading of the volume) against GNU find running the same four searches one after another: the same
// roots and depth, the same sizes and the same times, hidden items pruned as the walk leaves them out.
//
//   LocalSuggestionsBench [FOLDER] [--files=N] [--iterations=N] [benchmark flags]
//
// Without a folder a home-like tree of N files (300,000 by default) is made in a temporary folder; its
// Desktop, Documents and Downloads are the allowed folders.
#include "HomeTreeGenerator.h"
#include "OrvaneTools/Catalogue/LocalSuggestions.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <cstdio>

using namespace orvane;

namespace {

// One find per search, as the suggestions search: "before" is an activity older than the date.
QList<QStringList> findSearches(const QString &home, const QDateTime &now)
{
    // The order counts: the first search takes roots[2], Downloads, by its index, while the other
    // three search all of these folders.
    const QStringList roots { home + QStringLiteral("/Desktop"), home + QStringLiteral("/Documents"),
                              home + QStringLiteral("/Downloads") };
    // In find, tests written side by side bind tighter than -o, so whatever is appended after
    // "-type f" narrows only the right-hand branch. A name starting with a dot takes the left
    // branch, is not descended into and never reaches the -printf.
    const QStringList notHidden { QStringLiteral("-name"), QStringLiteral(".*"),    QStringLiteral("-prune"),
                                  QStringLiteral("-o"),    QStringLiteral("-type"), QStringLiteral("f") };
    // Both tests must hold: neither the modification time nor the birth time may be later than the
    // cutoff. An old file copied in yesterday has a recent birth time and is left out where the
    // file system records one. The "@" makes find read the number as seconds since the epoch, so
    // no time zone comes into it.
    const auto notSince = [&](qint64 seconds) {
        const QString date = u'@' + QString::number(now.addSecs(-seconds).toSecsSinceEpoch());
        return QStringList { QStringLiteral("!"), QStringLiteral("-newermt"), date,
                             QStringLiteral("!"), QStringLiteral("-newerBt"), date };
    };
    // The doubled backslash leaves \n for find itself to turn into a line end. Printing sizes and
    // not names keeps it at one line per match, even if a file name contains a line break, and
    // timeFind counts those lines.
    const QStringList print { QStringLiteral("-printf"), QStringLiteral("%s\\n") };
    QList<QStringList> searches;
    // Only the direct children of Downloads are looked at, and the cutoff is 7,776,000 s / 86,400
    // = 90 days back.
    searches.append(QStringList { roots[2], QStringLiteral("-mindepth"), QStringLiteral("1"),
                                  QStringLiteral("-maxdepth"), QStringLiteral("1") }
                    + notHidden + notSince(7'776'000) + print);
    // The "c" counts single bytes and "+" means strictly more, so a file of 100,000,000 bytes
    // matches and one of 99,999,999 does not.
    searches.append(roots + notHidden + QStringList { QStringLiteral("-size"), QStringLiteral("+99999999c") }
                    + print);
    // The parentheses keep the three names together; without them the cutoff and the -printf would
    // belong to the last name only. No shell is involved, so they and the stars need no quoting.
    // "Screenshot 1.png" matches, "screenshot.png" does not, as the space is part of the pattern.
    // The cutoff is 30 days.
    searches.append(roots + notHidden
                    + QStringList { QStringLiteral("("), QStringLiteral("-iname"),
                                    QStringLiteral("screenshot *"), QStringLiteral("-o"),
                                    QStringLiteral("-iname"), QStringLiteral("screen shot *"),
                                    QStringLiteral("-o"), QStringLiteral("-iname"),
                                    QStringLiteral("screen recording *"), QStringLiteral(")") }
                    + notSince(2'592'000) + print);
    // The same grouping as above, with a cutoff of 1,209,600 s, or 14 days.
    searches.append(roots + notHidden
                    + QStringList { QStringLiteral("("), QStringLiteral("-iname"), QStringLiteral("*.dmg"),
                                    QStringLiteral("-o"), QStringLiteral("-iname"), QStringLiteral("*.pkg"),
                                    QStringLiteral(")") }
                    + notSince(1'209'600) + print);
    return searches;
}

} // namespace

int main(int argc, char **argv)
{
    bench::BenchArguments arguments = bench::takeArguments(argc, argv);
    QCoreApplication app(argc, argv);
    // Deleted with its contents when main returns, so it has to be declared here, where it
    // outlives both benchmarks.
    QTemporaryDir temporary;
    if (!bench::treeToMeasure(arguments, temporary.path()))
        return 1;
    const QString home = arguments.folder;
    // One fixed moment serves find's cutoffs, the provider's clock and gather, so a file close to
    // an age limit cannot change sides between runs.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    tools::LocalSuggestions provider(Scope(QUrl::fromLocalFile(home),
                                           { QUrl::fromLocalFile(home + QStringLiteral("/Desktop")),
                                             QUrl::fromLocalFile(home + QStringLiteral("/Documents")),
                                             QUrl::fromLocalFile(home + QStringLiteral("/Downloads")) },
                                           {}, QUrl::fromLocalFile(home + QStringLiteral("/.holding"))),
                                     [now] { return now; });
    const QList<QStringList> searches = findSearches(home, now);
    // In seconds, and far above any real run, so the first measurement replaces it. A side left
    // out by a benchmark filter keeps this value, and the ratio then means nothing.
    double suggestBest = 1e9;
    double findBest = 1e9;
    QList<SuggestionCard> cards;
    qint64 found = 0;
    auto timeFind = [&] {
        QElapsedTimer timer;
        timer.start();
        // Counts matches, not distinct files: an old 200 MB .dmg lying directly in Downloads adds
        // three.
        qint64 lines = 0;
        for (const QStringList &search : searches) {
            QProcess find;
            find.start(QStringLiteral("find"), search);
            // -1 lifts QProcess's default limit of 30 seconds, which a large tree could exceed.
            find.waitForFinished(-1);
            lines += find.readAllStandardOutput().count('\n');
        }
        found = lines;
        return double(timer.nsecsElapsed()) / 1e9;
    };
    // The returned time is dropped, so this run does not enter findBest.
    timeFind(); // both sides start from a warm cache

    benchmark::RegisterBenchmark("LocalSuggestions/suggestions",
                                 [&](benchmark::State &state) {
                                     for (auto _ : state) {
                                         // Timed by hand as well, because the closing ratio
                                         // compares the best runs and the library reports an
                                         // average.
                                         QElapsedTimer timer;
                                         timer.start();
                                         cards = provider.gather(now);
                                         suggestBest
                                             = std::min(suggestBest, double(timer.nsecsElapsed()) / 1e9);
                                     }
                                     state.counters["cards"] = double(cards.size());
                                 })
        ->Iterations(arguments.iterations)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("GnuFind/fourSearches",
                                 [&](benchmark::State &state) {
                                     for (auto _ : state)
                                         findBest = std::min(findBest, timeFind());
                                 })
        ->Iterations(arguments.iterations)
        ->Unit(benchmark::kMillisecond);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const SuggestionCard &card : std::as_const(cards))
        std::printf("card %s: %s, %s\n", qPrintable(card.id), qPrintable(card.metric),
                    qPrintable(card.detail));
    // With no cards this is false, and the summary says "no".
    const bool over = std::any_of(cards.cbegin(), cards.cend(), [](const SuggestionCard &card) {
        return card.metric.startsWith(u"Over ");
    });
    // Below 1 the suggestions are faster: 0.30 s against 0.60 s gives 0.50. The target is only
    // printed; the exit code stays 0 either way.
    std::printf(
        "suggestions %.3f s, find's four searches %.3f s for %lld files: suggestions/find = %.2f (target: "
        "at most 1.00); a card cut short (\"Over\"): %s\n",
        suggestBest, findBest, found, suggestBest / findBest, over ? "yes" : "no");
    return 0;
}

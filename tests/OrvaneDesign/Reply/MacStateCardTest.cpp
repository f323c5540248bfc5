// The computer's reading card: the busiest apps, the thinning of a long history, the gauges' words,
// and the history chart's span, time and spoken words.
#include "OrvaneDesign/Reply/MacStateCard.h"

#include "tests/Support/QtPrinting.h"

#include <gtest/gtest.h>

namespace orvane::design {
namespace {

// Calls the static functions of MacStateCard and HistoryWords on plain values and compares the
// words, numbers and lists they give back, with no window or event loop. Sample times are counted
// from one fixed UTC instant and the locale is handed in, so no result hangs on the clock, time
// zone or language of the machine. The helpers build histories and processes, and turn busy apps
// into text so that one comparison covers name, share, pid and order. The tests share only
// constants, so they can run in any order.
const QLocale macStateEnglish(QLocale::English, QLocale::UnitedStates);
const QLocale macStateGerman(QLocale::German, QLocale::Germany);
const QDateTime macStateStart(QDate(2025, 3, 1), QTime(12, 0), QTimeZone::utc());

// Samples one second apart whose cpu counts up from 0 by 0.001 and memory stays at 0.5.
QList<VitalsSample> macStateSamples(int count)
{
    QList<VitalsSample> history;
    for (int i = 0; i < count; ++i)
        history.append({ macStateStart.addSecs(i), i / 1000.0, 0.5, 0.3, std::nullopt, std::nullopt });
    return history;
}

// The shortest history that has a span: two samples the given time apart. The spoken summary is
// checked against these very shares, 12 to 30 percent for cpu and 61 to 62 for memory, so changing
// them here changes the expected sentence.
QList<VitalsSample> macStateSpan(qint64 milliseconds)
{
    return { { macStateStart, 0.12, 0.61, {}, {}, {} },
             { macStateStart.addMSecs(milliseconds), 0.30, 0.62, {}, {}, {} } };
}

VitalsSnapshot::Process macStateProcess(qint32 pid, QString name, double percent)
{
    VitalsSnapshot::Process process;
    process.pid = pid;
    process.name = std::move(name);
    process.cpuPercent = percent;
    return process;
}

// Gives texts such as "Mail 12 #1". QString::number writes a double without trailing zeros, so a
// share of 16.0 reads "16".
QStringList busyWords(const QList<MacStateCard::BusyApp> &apps)
{
    QStringList words;
    for (const MacStateCard::BusyApp &app : apps)
        words.append(app.name + u' ' + QString::number(app.cpuPercent) + u" #" + QString::number(app.pid));
    return words;
}

TEST(MacStateCardTest, BusiestApps)
{
    VitalsSnapshot snapshot;
    // The three Indexer processes add up to 5 + 10 + 1 = 16 and so pass Mail's 12, though Mail has
    // the busiest single process. The one with 10 is neither first nor last among them, so taking
    // the pid of the first (3) or the last (4) would fail.
    snapshot.topProcesses = { macStateProcess(3, "Indexer", 5), macStateProcess(1, "Mail", 12),
                              macStateProcess(2, "Indexer", 10), macStateProcess(4, "Indexer", 1) };
    EXPECT_EQ(busyWords(MacStateCard::busiestApps(snapshot, 4)),
              QStringList({ "Indexer 16 #2", "Mail 12 #1" }))
        << "merged by name, the busiest process of a name giving the pid";

    snapshot.apps = QList<VitalsSnapshot::AppUsage> {};
    EXPECT_EQ(MacStateCard::busiestApps(snapshot, 4).size(), 2) << "an empty app list falls back";

    QList<VitalsSnapshot::AppUsage> apps;
    // A and C tie at 5 with B between them, which shows that equal shares keep their order, and E
    // with 1 is the one a limit of 4 leaves out. The pid is made from the share, so A and C carry
    // the same pid and only the name tells them apart.
    for (const auto &[name, percent] :
         { std::pair { "A", 5.0 }, { "B", 40.0 }, { "C", 5.0 }, { "D", 90.0 }, { "E", 1.0 } }) {
        VitalsSnapshot::AppUsage app;
        app.name = QString::fromLatin1(name);
        app.pid = int(percent);
        app.cpuPercent = percent;
        apps.append(app);
    }
    snapshot.apps = apps;
    EXPECT_EQ(busyWords(MacStateCard::busiestApps(snapshot, 4)),
              QStringList({ "D 90 #90", "B 40 #40", "A 5 #5", "C 5 #5" }))
        << "the four busiest, equal shares in list order";
    EXPECT_TRUE(MacStateCard::busiestApps(snapshot, 0).isEmpty());

    MacReading reading;
    reading.now.apps = apps;
    EXPECT_TRUE(MacStateCard::card(reading, macStateEnglish).value("busy").toList().isEmpty())
        << "no top processes: no busiest section, even with apps";
}

TEST(MacStateCardTest, ThinnedHistory)
{
    // A history no longer than the limit comes back as it is. With a limit of 2 there is no room
    // for a bucket between the first and last point, so the ten samples are kept whole instead of
    // being cut to two.
    EXPECT_EQ(MacStateCard::thinnedHistory(macStateSamples(36), 36), macStateSamples(36));
    EXPECT_EQ(MacStateCard::thinnedHistory(macStateSamples(10), 2), macStateSamples(10)) << "below 3 points";

    const QList<VitalsSample> from37 = MacStateCard::thinnedHistory(macStateSamples(37), 36);
    ASSERT_EQ(from37.size(), 36);
    // 35 inner samples in 34 buckets: one bucket holds two.
    int pairs = 0;
    // Points 0 and 35 are the kept ends, so the loop looks at the 34 averaged ones between them.
    for (int i = 1; i < 35; ++i) {
        // A single sample's cpu is a whole number of thousandths, while the mean of two neighbours
        // ends in a half: 17 and 18 give 17.5, which is 0.5 away from its rounded value. The
        // tolerance of 1e-6 absorbs floating-point error.
        const double mean = from37[i].cpu;
        pairs += std::abs(mean * 1000 - std::round(mean * 1000)) > 1e-6 ? 1 : 0;
        // The samples carry no performance value, and averaging must leave it missing, not turn it
        // into 0.
        EXPECT_EQ(from37[i].performance, std::nullopt);
    }
    EXPECT_EQ(pairs, 1) << "exactly one bucket averages two samples";

    const QList<VitalsSample> samples = macStateSamples(1000);
    const QList<VitalsSample> thinned = MacStateCard::thinnedHistory(samples, 36);
    ASSERT_EQ(thinned.size(), 36);
    EXPECT_EQ(thinned.first(), samples.first());
    EXPECT_EQ(thinned.last(), samples.last());
    // 998 inner samples, 34 buckets of 29.35: the first bucket is inner 0…28, its time the middle one.
    EXPECT_EQ(thinned[1].at, samples[1 + 14].at);
    // Sample 0 is the kept first point, so inner 0 to 28 are samples 1 to 29 and their mean is 15
    // / 1000 = 0.015.
    EXPECT_NEAR(thinned[1].cpu, (1 + 29) / 2.0 / 1000.0, 1e-12);
    EXPECT_DOUBLE_EQ(thinned[1].memory, 0.5);
}

TEST(MacStateCardTest, GaugesAndCores)
{
    VitalsSnapshot::CPU cpu;
    cpu.perCore = QList<double>(8, 0.1);
    // The perCore list counts only when both core numbers are 0: 6 and 4 give 10 although the list
    // holds 8. One core takes the singular, none the plural.
    const struct {
        int performance;
        int efficiency;
        qsizetype perCore;
        QString line;
    } cases[] = { { 0, 0, 8, "8 cores" },
                  { 6, 4, 8, "10 cores" },
                  { 1, 0, 8, "1 core" },
                  { 0, 0, 0, "0 cores" },
                  { 0, 0, 1200, "1,200 cores" } };
    for (const auto &one : cases) {
        cpu.performanceCores = one.performance;
        cpu.efficiencyCores = one.efficiency;
        cpu.perCore = QList<double>(one.perCore, 0.1);
        EXPECT_EQ(MacStateCard::coresLine(cpu, macStateEnglish), one.line) << one.line.toStdString();
    }
    cpu.performanceCores = 0;
    cpu.efficiencyCores = 0;
    cpu.perCore = QList<double>(1200, 0.1);
    // Only the grouping of the digits follows the locale; the word stays English.
    EXPECT_EQ(MacStateCard::coresLine(cpu, macStateGerman), QStringLiteral("1.200 cores"));

    VitalsSnapshot snapshot;
    snapshot.cpu.total = 0.375;
    snapshot.cpu.perCore = QList<double>(10, 0.3);
    // Memory is counted in powers of 1024, so 16 × 2^30 bytes read "16 GB". The disk is counted in
    // powers of 1000: 120.4 billion bytes read "120 GB", where 1024 would give 112.
    snapshot.memory.totalBytes = 16ull << 30;
    snapshot.memory.usedBytes = 4ull << 30;
    snapshot.disk.totalBytes = 500'000'000'000;
    snapshot.disk.availableBytes = 120'400'000'000;
    const QList<MacStateCard::Gauge> gauges = MacStateCard::gauges(snapshot, macStateEnglish);
    ASSERT_EQ(gauges.size(), 3);
    EXPECT_EQ(gauges[0], (MacStateCard::Gauge { 0.375, "cpu", "CPU", "38%", "10 cores", "blue" }));
    EXPECT_EQ(gauges[1], (MacStateCard::Gauge { 0.25, "memorychip", "Memory", "25%", "of 16 GB", "green" }));
    EXPECT_EQ(gauges[2].figure, QStringLiteral("120 GB"));
    EXPECT_EQ(gauges[2].line, QStringLiteral("available"));
    // The disk gauge fills with the used share, 1 - 0.2408 = 0.7592, while its figure tells the
    // free space.
    EXPECT_NEAR(gauges[2].value, 1 - 120.4 / 500, 1e-12);

    // With totals of 0 the shares would be 0 / 0. Both gauges must stand at 0, the disk too,
    // although its share is otherwise taken from 1.
    snapshot.memory = {};
    snapshot.disk = {};
    const QList<MacStateCard::Gauge> empty = MacStateCard::gauges(snapshot, macStateEnglish);
    EXPECT_EQ(empty[1].value, 0);
    EXPECT_EQ(empty[1].figure, QStringLiteral("0%"));
    EXPECT_EQ(empty[2].value, 0);
}

TEST(MacStateCardTest, HistoryWords)
{
    // The words round to whole seconds first: 49.6 s becomes 50, from where the span reads "Last
    // minute" while the time still reads "50 s ago"; 59.6 s becomes 60 and so "1 min ago". Minutes
    // are cut, not rounded up, so 150 s is 2. Whether the chart shows is decided on the unrounded
    // time: 9,999 ms is called 10 seconds but stays hidden.
    const struct {
        qint64 milliseconds;
        QString span;
        QString ago;
        bool shows;
    } cases[] = {
        { 400, "Last 1 second", "0 s ago", false },      { 9'999, "Last 10 seconds", "10 s ago", false },
        { 10'000, "Last 10 seconds", "10 s ago", true }, { 45'000, "Last 45 seconds", "45 s ago", true },
        { 49'400, "Last 49 seconds", "49 s ago", true }, { 49'600, "Last minute", "50 s ago", true },
        { 59'400, "Last minute", "59 s ago", true },     { 59'600, "Last minute", "1 min ago", true },
        { 75'000, "Last minute", "1 min ago", true },    { 150'000, "Last minute", "2 min ago", true },
    };
    for (const auto &one : cases) {
        const QList<VitalsSample> history = macStateSpan(one.milliseconds);
        EXPECT_EQ(HistoryWords::spanWords(history, macStateEnglish), one.span) << one.milliseconds;
        EXPECT_EQ(HistoryWords::agoWords(history.first().at, history.last().at), one.ago) << one.milliseconds;
        EXPECT_EQ(MacStateCard::showsHistory(history), one.shows) << one.milliseconds;
    }
    EXPECT_FALSE(MacStateCard::showsHistory(macStateSpan(60'000).first(1))) << "one sample";
    EXPECT_EQ(HistoryWords::spanWords({}, macStateEnglish), QStringLiteral("Now"));
    EXPECT_EQ(HistoryWords::summary({}), QString());
    EXPECT_EQ(
        HistoryWords::summary(macStateSpan(20'000)),
        QStringLiteral("Processor from 12 percent to 30 percent; memory from 61 percent to 62 percent"));
    // 0.125 is exact in binary, so this is a true half, and 12.5 goes up to 13 instead of to the
    // even 12.
    EXPECT_EQ(HistoryWords::percentWords(0.125), QStringLiteral("13 percent"));

    MacReading reading;
    reading.history = macStateSpan(20'000);
    // The label takes up the span words with a small first letter: "Last 20 seconds" becomes "last
    // 20 seconds", and the "Now" of an empty history becomes "now".
    const QVariantMap card = MacStateCard::card(reading, macStateEnglish);
    EXPECT_EQ(card.value("chartLabel").toString(),
              QStringLiteral("Processor and memory over last 20 seconds"));
    reading.history.clear();
    EXPECT_EQ(MacStateCard::card(reading, macStateEnglish).value("chartLabel").toString(),
              QStringLiteral("Processor and memory over now"));
}

} // namespace
} // namespace orvane::design

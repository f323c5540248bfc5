/*
 * Checks the health score from the bottom up: the points of single figures, the score of a whole
 * reading, the score of a snapshot averaged with earlier samples, then the sentences and the JSON.
 * Many tests start from a calm state that costs nothing and worsens one part, so a changed score
 * traces to that part. Penalties carry points rounded to whole numbers and the value is 100 less
 * their sum, stopping at 0, while the exact score keeps the fractions. Sentences are compared word
 * for word, and tests whose sentences hold byte amounts set the locale first.
 */
#include "OrvaneSpec/Health/HealthScore.h"

#include "HealthFixtures.h"
#include "OrvaneCore/Wording.h"
#include "OrvaneSpec/Health/HealthScoreJson.h"
#include "tests/Support/ScopedLocale.h"

#include <cmath>
#include <limits>
#include <set>

using namespace healthtest;
using orvane::HealthScore;
using orvane::VitalsSample;
using PenaltyKind = HealthScore::Penalty::Kind;
using Fix = HealthScore::Fix;
using Pressure = VitalsSnapshot::Pressure;
using Thermal = VitalsSnapshot::Thermal;

namespace {

// NaN is neither above nor below any bound, so a clamp built on comparisons can let it through;
// the point rules have to turn it into 0.
constexpr double scoreNaN = std::numeric_limits<double>::quiet_NaN();

// Normal pressure, no swap, both shares at 0.5, nominal heat, half the disk free, battery at 0.9.
HealthScore::Reading calmReading()
{
    // Pressure, swap, heat and the core kinds stay at the defaults of Reading, and the calm case
    // relies on those costing nothing. The shares cost nothing either: performance is charged
    // above 0.6 and the whole processor above 0.5. With a disk of 1000, the available figure reads
    // as tenths of a percent, so a case that sets 50 means 5% free.
    HealthScore::Reading r;
    r.performance = 0.5;
    r.whole = 0.5;
    r.memoryUsed = 4ULL << 30;
    r.memoryTotal = 16ULL << 30;
    r.diskAvailable = 500;
    r.diskTotal = 1000;
    r.batteryHealth = 0.9;
    return r;
}

// The defaults describe a sample that costs nothing, so a test names only what it worsens. The
// values go in by position, so a new order of fields in VitalsSample has to be followed here and
// in the sample that HeatThatCannotBeReadIsLeftOut writes out itself.
VitalsSample sampleAt(int second, Pressure pressure = Pressure::normal, Thermal thermal = Thermal::nominal,
                      double cpu = 0.1)
{
    return VitalsSample { at(second), cpu, 0.25, std::nullopt, pressure, thermal };
}

} // namespace

// The rows fix both the slope and the cap of each rule. Swap costs 40 times its share of memory,
// up to 10: 125 of 1000 gives 5, and half swapped still gives 10. Performance costs 50 for each
// whole share above 0.6, up to 20: 0.8 gives 10. The whole processor costs 40 for each share above
// 0.5: 0.9 gives 16.
TEST(HealthScore, PointRules)
{
    // The disk goes in steps, not along a slope, and a bound belongs to the milder step: exactly
    // 20% free costs 0, exactly 10% costs 5 and exactly 5% costs 15, while 4.99% already costs 25.
    // The battery does the same at 0.8. A size of 0 costs nothing, which also keeps the rules from
    // dividing by it.
    const struct {
        const char *rule;
        double points, expected;
    } cases[] = {
        { "pressure normal", HealthScore::pressurePoints(Pressure::normal), 0 },
        { "pressure warning", HealthScore::pressurePoints(Pressure::warning), 15 },
        { "pressure critical", HealthScore::pressurePoints(Pressure::critical), 30 },
        { "heat nominal", HealthScore::heatPoints(Thermal::nominal), 0 },
        { "heat fair", HealthScore::heatPoints(Thermal::fair), 5 },
        { "heat serious", HealthScore::heatPoints(Thermal::serious), 15 },
        { "heat critical", HealthScore::heatPoints(Thermal::critical), 30 },
        { "no swap", HealthScore::swapPoints(0, 1000), 0 },
        { "no memory size", HealthScore::swapPoints(10, 0), 0 },
        { "an eighth swapped", HealthScore::swapPoints(125, 1000), 5 },
        { "a quarter swapped", HealthScore::swapPoints(250, 1000), 10 },
        { "half swapped", HealthScore::swapPoints(500, 1000), 10 },
        { "performance 0.6", HealthScore::performancePoints(0.6), 0 },
        { "performance 0.8", HealthScore::performancePoints(0.8), 10 },
        { "performance 1.2", HealthScore::performancePoints(1.2), 20 },
        { "performance NaN", HealthScore::performancePoints(scoreNaN), 0 },
        { "whole 0.5", HealthScore::wholePoints(0.5), 0 },
        { "whole 0.9", HealthScore::wholePoints(0.9), 16 },
        { "whole 1", HealthScore::wholePoints(1), 20 },
        { "whole negative", HealthScore::wholePoints(-3), 0 },
        { "disk unknown size", HealthScore::diskPoints(0, 0), 0 },
        { "disk 20% free", HealthScore::diskPoints(200, 1000), 0 },
        { "disk 10% free", HealthScore::diskPoints(100, 1000), 5 },
        { "disk 5% free", HealthScore::diskPoints(50, 1000), 15 },
        { "disk 4.99% free", HealthScore::diskPoints(499, 10000), 25 },
        { "disk more free than size", HealthScore::diskPoints(2000, 1000), 0 },
        { "battery 0.8", HealthScore::batteryPoints(0.8), 0 },
        { "battery 0.79", HealthScore::batteryPoints(0.79), 5 },
        { "no battery", HealthScore::batteryPoints(std::nullopt), 0 },
    };
    // The points are fractions here, before any rounding, so they are compared with a tolerance. A
    // NaN result fails this check, since its distance from the expected number is not within any
    // tolerance.
    for (const auto &c : cases)
        EXPECT_NEAR(c.points, c.expected, 1e-9) << c.rule;
}

// The most points of each part are what the worst reading costs: each part at its worst, no more.
TEST(HealthScore, TheWorstReadingCostsEachPartItsMostPoints)
{
    // Starts from a blank Reading and not from calmReading(), so each figure that costs points is
    // set in this test.
    HealthScore::Reading worst;
    // Above a full share on purpose: without the cap, (1.5 - 0.6) * 50 would cost 45 points
    // instead of 20.
    worst.performance = 1.5;
    worst.whole = 1.0;
    worst.pressure = Pressure::critical;
    // The total is also what swap is measured against: 1000 swapped of 1000 would be 40 points
    // uncapped and costs 10.
    worst.memoryUsed = worst.memoryTotal = 1000;
    worst.swapUsed = 1000;
    worst.thermal = Thermal::critical;
    worst.diskAvailable = 0;
    worst.diskTotal = 1000;
    worst.batteryHealth = 0.1;
    const HealthScore score = HealthScore::fromReading(worst);
    std::set<PenaltyKind> kinds;
    for (const HealthScore::Penalty &penalty : score.penalties) {
        kinds.insert(penalty.kind);
        // Ties mostPoints() to the point rules: raising a cap in one place and not in the other
        // fails here.
        EXPECT_EQ(penalty.points, HealthScore::Penalty::mostPoints(penalty.kind))
            << penalty.line.toStdString();
    }
    // The loop above sees only penalties that exist, so a part that cost nothing would pass it
    // unnoticed; counting the kinds catches that.
    EXPECT_EQ(kinds.size(), 6U) << "every part costs points";
    // The most points add up to 30 + 10 + 20 + 30 + 25 + 5 = 120, so the value has to stop at 0
    // and not reach -20.
    EXPECT_EQ(score.value, 0);
}

// Each grade is tried at its lowest value and at the value just under it: 90, 75 and 50 belong to
// the better grade.
TEST(HealthScore, GradeBounds)
{
    const struct {
        int value;
        HealthScore::Grade grade;
        const char *title;
    } cases[] = {
        { 100, HealthScore::Grade::excellent, "Excellent" },
        { 90, HealthScore::Grade::excellent, "Excellent" },
        { 89, HealthScore::Grade::good, "Good" },
        { 75, HealthScore::Grade::good, "Good" },
        { 74, HealthScore::Grade::fair, "Fair" },
        { 50, HealthScore::Grade::fair, "Fair" },
        { 49, HealthScore::Grade::poor, "Poor" },
        { 0, HealthScore::Grade::poor, "Poor" },
    };
    for (const auto &c : cases) {
        // make() takes the value as given and does not work it out from the penalties, so an empty
        // list goes with any value.
        EXPECT_EQ(HealthScore::make(c.value, {}).grade(), c.grade) << c.value;
        EXPECT_EQ(HealthScore::title(c.grade), QLatin1String(c.title));
    }
    // With no exact score passed, the exact score is the value itself.
    EXPECT_EQ(HealthScore::make(92, {}).exact, 92);
}

// The byte amounts of the sentences are the platform's, in the person's locale, as the cards write them.
TEST(HealthScore, ByteAmountsFollowTheLocale)
{
    // Only the two memory figures matter to memoryInUse(); the rest of the reading stays blank.
    HealthScore::Reading reading;
    // Memory is counted in steps of 1024: 22409012019 / 2^30 is 20.87, where steps of 1000 would
    // give 22.41.
    reading.memoryUsed = 22'409'012'019; // 20.87 GB of memory
    reading.memoryTotal = 24ULL << 30;
    const struct {
        QLocale locale;
        // UTF-8 text, because the German amounts put a no-break space before the unit. An ordinary
        // space there looks the same in a failure message but does not compare equal.
        const char *inUse;
    } cases[] = {
        { QLocale(QLocale::English, QLocale::UnitedStates), "20.87 GB of 24 GB in use" },
        { QLocale(QLocale::German, QLocale::Germany), "20,87\u00A0GB of 24\u00A0GB in use" },
    };
    for (const auto &c : cases) {
        // memoryInUse() takes no locale, so the one in force at the call decides the decimal sign
        // and the spacing. It is set inside the loop so that each row gets its own.
        const orvane::test::ScopedLocale scoped(c.locale);
        EXPECT_EQ(HealthScore::memoryInUse(reading), QString::fromUtf8(c.inUse))
            << c.locale.name().toStdString();
    }
}

// Each case changes a fresh calm reading and states the whole outcome: the value and the full list
// of penalties with kind, points, sentence, help and fix. A part that starts to cost points by
// mistake therefore fails cases that are about another part.
TEST(HealthScore, EachPartOfAReading)
{
    const orvane::test::ScopedLocale english(QLocale(QLocale::English, QLocale::UnitedStates));
    struct Case {
        const char *name;
        // A plain function pointer, so the lambdas in the table can't capture anything; a case has
        // to write its numbers out or take them from the reading.
        void (*change)(HealthScore::Reading &);
        int value;
        QList<HealthScore::Penalty> penalties;
    };
    const QString lowerPriority = QStringLiteral("Balance the load gives background work a lower priority.");
    const QString efficiencyCores
        = QStringLiteral("Balance the load moves background work to the efficiency cores.");
    const QString storageHelp = QStringLiteral("Storage shows what fills it.");
    const QString batteryHelp = QStringLiteral("Balancing can't change that: only a new battery can.");
    const QString memoryHelp = QStringLiteral("Balance the load asks before quitting apps you aren't using.");
    const Case cases[] = {
        { "calm", [](HealthScore::Reading &) {}, 100, {} },
        { "busy processor without core kinds",
          [](HealthScore::Reading &r) {
              // (0.8 - 0.6) * 50 = 10 points. With no share for the whole processor, the
              // performance share alone has to carry the penalty.
              r.performance = 0.8;
              r.whole.reset();
          },
          90,
          { { PenaltyKind::processor, 10, QStringLiteral("The processor is 80% busy"), lowerPriority,
              Fix::balance } } },
        { "whole processor busier than the performance cores",
          [](HealthScore::Reading &r) {
              // Performance at 0.7 would cost 5 and the whole processor at 0.9 costs 16. The
              // dearer one is charged, not the sum of 21, and the sentence names the one that was
              // charged.
              r.hasCoreKinds = true;
              r.performance = 0.7;
              r.whole = 0.9;
          },
          84,
          { { PenaltyKind::processor, 16, QStringLiteral("The processor is 90% busy"), efficiencyCores,
              Fix::balance } } },
        { "busy performance cores",
          [](HealthScore::Reading &r) {
              // The other way round: 0.91 costs 15.5 points, shown as 16, and the whole processor
              // at 0.5 costs nothing. The value is 84 because it is taken from the rounded 16.
              r.hasCoreKinds = true;
              r.performance = 0.91;
              r.whole = 0.5;
          },
          84,
          { { PenaltyKind::processor, 16, QStringLiteral("The performance cores are 91% busy"),
              efficiencyCores, Fix::balance } } },
        { "a quarter of memory swapped",
          [](HealthScore::Reading &r) { r.swapUsed = 4ULL << 30; },
          90,
          { { PenaltyKind::swap, 10, QStringLiteral("4 GB of memory is swapped to the disk"),
              QStringLiteral("Quitting apps you aren't using lets the system free it over time."),
              std::nullopt } } },
        { "5% free",
          [](HealthScore::Reading &r) { r.diskAvailable = 50; },
          85,
          { { PenaltyKind::disk, 15, QStringLiteral("Only 5% of the disk is free: 50 bytes of 1 KB"),
              storageHelp, Fix::storage } } },
        { "4.99% free",
          [](HealthScore::Reading &r) {
              // The percentage in the sentence is cut down, not rounded: 4.99 reads as 4%.
              // Rounded, it would say 5% beside the 25 points that only less than 5% costs. Disk
              // amounts count in steps of 1000, unlike memory.
              r.diskAvailable = 4990000000;
              r.diskTotal = 100000000000;
          },
          75,
          { { PenaltyKind::disk, 25, QStringLiteral("Only 4% of the disk is free: 4.99 GB of 100 GB"),
              storageHelp, Fix::storage } } },
        { "10% free",
          [](HealthScore::Reading &r) { r.diskAvailable = 100; },
          95,
          { { PenaltyKind::disk, 5, QStringLiteral("10% of the disk is free: 100 bytes of 1 KB"), storageHelp,
              Fix::storage } } },
        { "19% free",
          [](HealthScore::Reading &r) { r.diskAvailable = 190; },
          95,
          { { PenaltyKind::disk, 5, QStringLiteral("19% of the disk is free: 190 bytes of 1 KB"), storageHelp,
              Fix::storage } } },
        { "nothing free",
          [](HealthScore::Reading &r) { r.diskAvailable = 0; },
          75,
          { { PenaltyKind::disk, 25, QStringLiteral("Only 0% of the disk is free: 0 bytes of 1 KB"),
              storageHelp, Fix::storage } } },
        { "disk not read",
          [](HealthScore::Reading &r) {
              // Zero bytes available costs 25 points in the case above; without a total the same
              // zero means nothing and costs nothing.
              r.diskAvailable = 0;
              r.diskTotal.reset();
          },
          100,
          {} },
        { "battery at 0.8", [](HealthScore::Reading &r) { r.batteryHealth = 0.8; }, 100, {} },
        { "battery at 0.79",
          [](HealthScore::Reading &r) { r.batteryHealth = 0.79; },
          95,
          { { PenaltyKind::battery, 5, QStringLiteral("The battery holds 79% of what it held new"),
              batteryHelp, std::nullopt } } },
        { "warm",
          [](HealthScore::Reading &r) { r.thermal = Thermal::fair; },
          95,
          { { PenaltyKind::heat, 5, QStringLiteral("Your computer is warm"), std::nullopt, std::nullopt } } },
        { "equal points: memory before heat",
          [](HealthScore::Reading &r) {
              // Both cost 15, so the points can't order them. Heat is set first here to no effect:
              // memory still comes first, by the fixed order of the parts.
              r.thermal = Thermal::serious;
              r.pressure = Pressure::warning;
          },
          70,
          { { PenaltyKind::memory, 15, QStringLiteral("Memory is under pressure: 4 GB of 16 GB in use"),
              memoryHelp, Fix::balance },
            { PenaltyKind::heat, 15,
              QStringLiteral("Your computer is hot, so the system is slowing the chip to cool it"),
              std::nullopt, std::nullopt } } },
        { "critical everything",
          [](HealthScore::Reading &r) {
              // All six parts at once, which shows the whole order: dearest first, and memory
              // before heat at 30 points each. The sum is 120, so the value stops at 0.
              r.pressure = Pressure::critical;
              r.thermal = Thermal::critical;
              r.performance = 1;
              // Everything swapped is four times the quarter at which the cost reaches its cap of
              // 10.
              r.swapUsed = r.memoryTotal;
              r.diskAvailable = 10;
              r.batteryHealth = 0.5;
          },
          0,
          { { PenaltyKind::memory, 30, QStringLiteral("Memory is nearly full: 4 GB of 16 GB in use"),
              memoryHelp, Fix::balance },
            { PenaltyKind::heat, 30,
              QStringLiteral("Your computer is very hot, so the system is slowing everything to cool it"),
              std::nullopt, std::nullopt },
            { PenaltyKind::disk, 25, QStringLiteral("Only 1% of the disk is free: 10 bytes of 1 KB"),
              storageHelp, Fix::storage },
            { PenaltyKind::processor, 20, QStringLiteral("The processor is 100% busy"), lowerPriority,
              Fix::balance },
            { PenaltyKind::swap, 10, QStringLiteral("16 GB of memory is swapped to the disk"),
              QStringLiteral("Quitting apps you aren't using lets the system free it over time."),
              std::nullopt },
            { PenaltyKind::battery, 5, QStringLiteral("The battery holds 50% of what it held new"),
              batteryHelp, std::nullopt } } },
    };
    for (const Case &c : cases) {
        // Made anew for each case, so no change leaks into the next one.
        HealthScore::Reading r = calmReading();
        c.change(r);
        const HealthScore score = HealthScore::fromReading(r);
        EXPECT_EQ(score.value, c.value) << c.name;
        // Compares the lists as a whole, so the order of the penalties counts as much as what they
        // say.
        EXPECT_EQ(score.penalties, c.penalties) << c.name;
        // The exact score has to stop at 0 as well; the case with 120 points is the one that would
        // take it below.
        EXPECT_GE(score.exact, 0) << c.name;
    }
    EXPECT_EQ(HealthScore::fromReading(calmReading()).exact, 100);
    EXPECT_EQ(HealthScore::fromReading(calmReading()).grade(), HealthScore::Grade::excellent);
}

// Two of the penalties lead to the same fix, which must be listed once, at the place of its first
// penalty. Heat at 5 points has no fix and leaves no gap in the list.
TEST(HealthScore, FixesInPenaltyOrderEachOnce)
{
    HealthScore::Reading r = calmReading();
    // Disk comes first because 25 points beat 15, and not because it is set first: 10 of 1000 is
    // 1% free.
    r.diskAvailable = 10; // 25 points, storage
    r.performance = 0.9; // 15 points, balance
    r.pressure = Pressure::warning; // 15 points, balance
    r.thermal = Thermal::fair; // no fix
    EXPECT_EQ(HealthScore::fromReading(r).fixes(), QList<Fix>({ Fix::storage, Fix::balance }));
}

// Pressure and heat are averaged over the samples of the last 30 seconds, the processor over those
// of the last 60. Averages bring in fractions, so this test also shows how the rounded points, the
// value and the exact score part ways.
TEST(HealthScore, SamplesAverageTheLastMinuteAndHalfMinute)
{
    VitalsSnapshot now = calmSnapshot(at(60));
    // Ten samples over the last half minute, one of them under pressure: 1.5 points, shown as 2.
    QList<VitalsSample> samples;
    // The seconds 33, 36 and so on to 60 make ten samples. The last one has the time of the
    // snapshot, so the snapshot adds no eleventh, and one warning among ten costs 15 / 10 = 1.5.
    for (int second = 33; second <= 60; second += 3)
        samples.append(sampleAt(second, second == 45 ? Pressure::warning : Pressure::normal));
    ASSERT_EQ(samples.size(), 10);
    HealthScore score = HealthScore::fromSnapshot(now, samples);
    ASSERT_EQ(score.penalties.size(), 1);
    EXPECT_EQ(score.penalties[0].kind, PenaltyKind::memory);
    EXPECT_EQ(score.penalties[0].points, 2);
    // The sentence is in the past tense because the snapshot itself has normal pressure and only a
    // sample had the warning.
    EXPECT_EQ(score.penalties[0].line, QStringLiteral("Memory was under pressure in the last half minute"));
    // 100 - 2 and not 98.5 rounded: the value always agrees with the points a person sees listed.
    EXPECT_EQ(score.value, 98);
    EXPECT_DOUBLE_EQ(score.exact, 98.5);

    // One warm sample among thirteen: points that round to 0 still lower the exact score.
    samples.clear();
    // The seconds 36, 38 and so on to 60, with one fair sample: 5 / 13 is about 0.38 points, which
    // rounds to 0.
    for (int second = 36; second <= 60; second += 2)
        samples.append(sampleAt(second, Pressure::normal, second == 40 ? Thermal::fair : Thermal::nominal));
    ASSERT_EQ(samples.size(), 13);
    score = HealthScore::fromSnapshot(now, samples);
    // A penalty of 0 points is left out of the list, so the value stays 100 while the exact score
    // falls to about 99.62.
    EXPECT_TRUE(score.penalties.isEmpty());
    EXPECT_EQ(score.value, 100);
    EXPECT_NEAR(score.exact, 100 - 5.0 / 13, 1e-9);

    // A sample older than half a minute counts for the processor only; one after now not at all.
    samples = { sampleAt(0, Pressure::critical, Thermal::critical, 1.0), sampleAt(61, Pressure::critical) };
    // Both samples are critical, so either one being let into the half minute would show in the
    // worst pressure.
    const HealthScore::Assessment a = HealthScore::assess(now, samples);
    EXPECT_EQ(a.worstPressure, Pressure::normal);
    EXPECT_EQ(a.worstThermal, Thermal::nominal);
    // The sample at 0 is exactly 60 seconds old and still counts. No sample has the time of the
    // snapshot, so its own 0.1 joins the average: (1.0 + 0.1) / 2 = 0.55.
    EXPECT_DOUBLE_EQ(*a.whole, (1.0 + 0.1) / 2);
    // Measured from the oldest sample that counts up to the snapshot, so the one at 61 does not
    // stretch it.
    EXPECT_DOUBLE_EQ(*a.seconds, 60);
}

// The sentence speaks of the last minute only once the samples span at least 45 seconds; with less
// it gives the plain figure.
TEST(HealthScore, ProcessorSentenceDependsOnTheSecondsCovered)
{
    const struct {
        int firstSample;
        const char *line;
    } cases[] = {
        { 16, "The processor is 90% busy" }, // 44 s
        { 15, "The processor averaged 90% busy over the last minute" }, // 45 s
    };
    for (const auto &c : cases) {
        VitalsSnapshot now = calmSnapshot(at(60));
        // The same 0.9 as the sample, so the average is 0.9 in both cases and only the span can
        // change the sentence.
        now.cpu.total = 0.9;
        const QList<VitalsSample> samples
            = { sampleAt(c.firstSample, Pressure::normal, Thermal::nominal, 0.9) };
        const HealthScore score = HealthScore::fromSnapshot(now, samples);
        ASSERT_EQ(score.penalties.size(), 1);
        EXPECT_EQ(score.penalties[0].line, QLatin1String(c.line));
    }
    // A sample already made from the snapshot is not counted twice.
    VitalsSnapshot now = calmSnapshot(at(60));
    // Counted twice, the snapshot would pull the average to (0.7 + 0.1 + 0.1) / 3 = 0.3 instead of
    // 0.4.
    const auto a = HealthScore::assess(
        now, { sampleAt(0, Pressure::normal, Thermal::nominal, 0.7), VitalsSample::fromSnapshot(now) });
    EXPECT_DOUBLE_EQ(*a.whole, (0.7 + 0.1) / 2);
}

// Unlike the penalties, lines() gives a sentence for every part, also for one that costs nothing
// or could not be read. The maps are compared whole, so a missing part fails too.
TEST(HealthScore, ExplanationOfEveryPart)
{
    const orvane::test::ScopedLocale english(QLocale(QLocale::English, QLocale::UnitedStates));
    VitalsSnapshot calm = calmSnapshot();
    VitalsSnapshot busy = calmSnapshot();
    busy.cpu.total = 0.12;
    busy.cpu.kinds = { VitalsSnapshot::CoreKind::performance, VitalsSnapshot::CoreKind::efficiency };
    // Matched to the kinds by position: the performance core is at 0.2, which gives the 20% in the
    // sentence, and the mean of both cores is the total of 0.12.
    busy.cpu.perCore = { 0.2, 0.04 };
    // 1536 MiB, which the sentence writes as 1.5 GB.
    busy.memory.swapUsedBytes = 1536ULL << 20;
    busy.memory.pressure = Pressure::critical;
    busy.thermal = Thermal::serious;
    // A disk without a size has to be reported as not read, and not as 0% free.
    busy.disk = { 0, 0 };
    busy.power.hasBattery = true;
    busy.power.battery = VitalsSnapshot::Power::Battery {};
    busy.power.battery->health = 0.76;
    // Calm by itself, one minute in. The sample below is 15 seconds older, inside the half minute,
    // so it alone brings the memory and heat sentences in the past tense.
    VitalsSnapshot cooled = calmSnapshot(at(60));
    const QList<VitalsSample> hotAndFull = { sampleAt(45, Pressure::warning, Thermal::critical) };

    const struct {
        const char *name;
        // A reference, so the snapshots above have to outlive the table.
        const VitalsSnapshot &snapshot;
        QList<VitalsSample> samples;
        QMap<PenaltyKind, QString> lines;
    } cases[] = {
        { "calm",
          calm,
          {},
          { { PenaltyKind::memory, QStringLiteral("Pressure is normal: 4 GB of 16 GB in use") },
            { PenaltyKind::swap, QStringLiteral("Nothing is swapped to the disk") },
            { PenaltyKind::processor, QStringLiteral("The processor is 10% busy") },
            { PenaltyKind::heat, QStringLiteral("Normal: the chip is running cool") },
            { PenaltyKind::disk, QStringLiteral("50% of the disk is free: 500 GB of 1 TB") },
            { PenaltyKind::battery, QStringLiteral("This computer has no battery") } } },
        { "busy",
          busy,
          {},
          { { PenaltyKind::memory, QStringLiteral("Memory is nearly full: 4 GB of 16 GB in use") },
            { PenaltyKind::swap, QStringLiteral("1.5 GB of memory is swapped to the disk") },
            { PenaltyKind::processor,
              QStringLiteral("The processor is 12% busy; its performance cores 20%") },
            { PenaltyKind::heat,
              QStringLiteral("Your computer is hot, so the system is slowing the chip to cool it") },
            { PenaltyKind::disk, QStringLiteral("The disk was not read") },
            { PenaltyKind::battery, QStringLiteral("The battery holds 76% of what it held new") } } },
        { "calmed down",
          cooled,
          hotAndFull,
          { { PenaltyKind::memory, QStringLiteral("Memory was under pressure in the last half minute") },
            { PenaltyKind::swap, QStringLiteral("Nothing is swapped to the disk") },
            { PenaltyKind::processor, QStringLiteral("The processor is 10% busy") },
            { PenaltyKind::heat, QStringLiteral("Your computer was hot in the last half minute") },
            { PenaltyKind::disk, QStringLiteral("50% of the disk is free: 500 GB of 1 TB") },
            { PenaltyKind::battery, QStringLiteral("This computer has no battery") } } },
    };
    for (const auto &c : cases)
        EXPECT_EQ(HealthScore::lines(c.snapshot, c.samples), c.lines) << c.name;
}

// Where no sensor can be read, heat costs nothing and its line says why; a sample whose heat was read
// still counts, over the samples that read it.
TEST(HealthScore, HeatThatCannotBeReadIsLeftOut)
{
    VitalsSnapshot sensorless = calmSnapshot(at(60));
    // No value at all, which is not the same as nominal: nominal is a reading and would count in
    // the average.
    sensorless.thermal = std::nullopt;
    const VitalsSample unread { at(50), 0.1, 0.25, std::nullopt, Pressure::normal, std::nullopt };
    EXPECT_EQ(HealthScore::lines(sensorless, { unread }).value(PenaltyKind::heat),
              QStringLiteral("This computer has no temperature sensor that can be read"));
    const HealthScore score = HealthScore::fromSnapshot(sensorless, { unread });
    // The heat sentence still appears, but the score must equal that of a machine whose sensor
    // reads nominal.
    EXPECT_EQ(score.value, HealthScore::fromSnapshot(calmSnapshot(at(60)), {}).value);
    for (const HealthScore::Penalty &penalty : score.penalties)
        EXPECT_NE(penalty.kind, PenaltyKind::heat);
    EXPECT_DOUBLE_EQ(HealthScore::assess(sensorless, { unread }).heatPoints, 0);
    // Checks that there is no worst heat at all; a nominal one would fail.
    EXPECT_FALSE(HealthScore::assess(sensorless, { unread }).worstThermal);

    // The snapshot has no heat and the sample is critical. The average divides by the one sample
    // that read it, 30 / 1; dividing by both would give 15 and hide half of the heat.
    const HealthScore::Assessment once
        = HealthScore::assess(sensorless, { sampleAt(45, Pressure::normal, Thermal::critical) });
    EXPECT_DOUBLE_EQ(once.heatPoints, 30) << "the one sample that read the heat";
    EXPECT_EQ(once.worstThermal, Thermal::critical);

    HealthScore::Reading reading = calmReading();
    // The same rule without samples: a single reading with no heat scores like a calm one.
    reading.thermal = std::nullopt;
    EXPECT_EQ(HealthScore::fromReading(reading).value, HealthScore::fromReading(calmReading()).value);
}

// Shows how odd figures in a snapshot are tidied before they are scored: clamped where there is a
// figure, left absent where there is none.
TEST(HealthScore, ReadingOfASnapshot)
{
    VitalsSnapshot s = calmSnapshot();
    // A share below 0 becomes 0.0 and stays present, so it still counts as a reading of the
    // processor.
    s.cpu.total = -0.3;
    s.disk = { 0, 123 };
    s.power.hasBattery = false;
    s.power.battery = VitalsSnapshot::Power::Battery {};
    s.power.battery->health = 0.5; // details without a battery do not count
    const HealthScore::Reading r = HealthScore::Reading::fromSnapshot(s);
    EXPECT_EQ(r.whole, 0.0);
    // The calm snapshot has two cores of unknown kind, which do not count as having core kinds.
    EXPECT_FALSE(r.hasCoreKinds);
    // Asks whether the values are present, not whether they are zero: either one being set, even
    // to 0, fails here.
    EXPECT_FALSE(r.diskAvailable || r.diskTotal);
    EXPECT_FALSE(r.batteryHealth);
}

// The reading is scored first so that the round trip covers a real penalty with its sentence, help
// and fix.
TEST(HealthScore, JsonRoundTrip)
{
    HealthScore::Reading r = calmReading();
    r.pressure = Pressure::warning;
    // An absent value, to see that its key is left out of the text instead of being written as
    // null.
    r.whole.reset();
    const HealthScore score = HealthScore::fromReading(r);
    ASSERT_FALSE(score.penalties.isEmpty());
    QByteArray text;
    // Equality covers the fields that the score compares; the text is checked as well because the
    // name of the fix is part of the stored form.
    EXPECT_EQ(roundTrip(score, &text), score);
    EXPECT_TRUE(text.contains(R"("fix":"balance")")) << text.constData();
    EXPECT_EQ(roundTrip(r, &text), r);
    // The text now holds the reading, since the second round trip replaced that of the score. This
    // is a plain search, so the word must not turn up anywhere else in it.
    EXPECT_FALSE(text.contains("whole"));
    // An unknown fix has to make the whole penalty unreadable, and not come back as a penalty
    // without a fix.
    EXPECT_FALSE(reads<HealthScore::Penalty>(R"({"kind":"memory","points":2,"line":"x","fix":"settings"})"));
}

// The words of the activity views: the tidy axis and its labels, the cell formatters in en_US and
// de_DE, the time since a date, the agents line and the processor explanation's core count.
#include "OrvaneMachineUI/Checkup/CheckupWords.h"

#include "OrvaneSpec/Health/RunningAgents.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace orvane::machineui {
namespace {

// Both locales are fixed, so the expected texts don't depend on the settings of the machine that
// runs the tests. The two swap the decimal and grouping signs: 0.5 against 0,5 and 2,000 against
// 2.000.
const QLocale wordsEnglish(QLocale::English, QLocale::UnitedStates);
const QLocale wordsGerman(QLocale::German, QLocale::Germany);

// Ticks climb from zero in equal steps until the last one reaches or passes the maximum, with
// steps of 1, 2 or 5 times a power of ten. For 31 the step is 20 and the top 40; for 11 the step
// is 5 and the top 15.
TEST(CheckupWordsTest, NiceAxisTicks)
{
    // A maximum of zero, below zero or NaN falls back to 0 and 1, so the axis still has a height
    // to divide by. A hair above a tick is forgiven: 10.000000001 still ends at 10, while 10.1
    // earns a further tick at 15.
    const struct {
        double maximum;
        QList<double> ticks;
    } cases[] = {
        { 0, { 0, 1 } },
        { -5, { 0, 1 } },
        { std::nan(""), { 0, 1 } },
        { 10, { 0, 5, 10 } },
        { 10.000000001, { 0, 5, 10 } },
        { 10.1, { 0, 5, 10, 15 } },
        { 11, { 0, 5, 10, 15 } },
        { 3, { 0, 1, 2, 3 } },
        { 30, { 0, 10, 20, 30 } },
        { 31, { 0, 20, 40 } },
        { 100, { 0, 50, 100 } },
        { 0.3, { 0, 0.1, 0.2, 0.3 } },
        { 0.5, { 0, 0.2, 0.4, 0.6 } },
    };
    for (const auto &c : cases) {
        // The scale of 7 must come back as given and leave the ticks alone: a maximum of 10 still
        // yields 0, 5 and 10.
        const ChartAxis axis = makeNiceAxis(QStringLiteral("GB"), c.maximum, 7);
        // Ticks are sums of the step, so they are compared to a hair's breadth, not bit for bit.
        ASSERT_EQ(axis.ticks.size(), c.ticks.size()) << c.maximum;
        // The size assertion ends the test on a mismatch, so the index stays inside both lists.
        for (qsizetype i = 0; i < c.ticks.size(); ++i)
            EXPECT_NEAR(axis.ticks[i], c.ticks[i], 1e-9) << c.maximum << " tick " << i;
        EXPECT_EQ(axis.unit, QStringLiteral("GB"));
        EXPECT_EQ(axis.scale, 7);
    }
}

// The ticks are in the chosen unit, and the scale says how many bytes one unit holds. A rate of
// 900 rounds up to a top of 1000, which is why it reads in KB/s with ticks 0, 0.5 and 1 instead of
// staying in bytes.
TEST(CheckupWordsTest, ByteRateAxisPicksTheUnitOfItsRoundedTop)
{
    EXPECT_EQ(makeByteRateAxis(0), (ChartAxis { "bytes/s", { 0, 1 }, 1 }));
    EXPECT_EQ(makeByteRateAxis(2500000), (ChartAxis { "MB/s", { 0, 1, 2, 3 }, 1000000 }));
    EXPECT_EQ(makeByteRateAxis(900), (ChartAxis { "KB/s", { 0, 0.5, 1 }, 1000 }));
    // A rate below one byte keeps the smallest unit.
    EXPECT_EQ(makeByteRateAxis(0.5).unit, QStringLiteral("bytes/s"));
}

// The distance between ticks sets the decimals, not the value: a step of 0.5 gives one, 0.02 gives
// two and 2000 none. A lone tick has no step, so 0.75 is rounded to "1 W". An empty unit still
// leaves the space after the number.
TEST(CheckupWordsTest, AxisLabelsTakeTheDigitsOfTheStep)
{
    const struct {
        ChartAxis axis;
        double value;
        QString inEnglish;
        QString inGerman;
    } cases[] = {
        { { "GB", { 0, 0.5, 1 }, 1 }, 0.5, "0.5 GB", "0,5 GB" },
        { { "W", { 0, 0.02, 0.04 }, 1 }, 0.02, "0.02 W", "0,02 W" },
        { { "W", { 0 }, 1 }, 0.75, "1 W", "1 W" },
        { { "", { 0, 2000, 4000 }, 1 }, 2000, "2,000 ", "2.000 " },
    };
    for (const auto &c : cases) {
        EXPECT_EQ(formatAxisLabel(c.axis, c.value, wordsEnglish), c.inEnglish);
        EXPECT_EQ(formatAxisLabel(c.axis, c.value, wordsGerman), c.inGerman);
    }
}

TEST(CheckupWordsTest, CellFormatters)
{
    // A missing value is a dash, so it can't be taken for a measured zero.
    EXPECT_EQ(formatRateOrDash(std::nullopt, wordsEnglish), QStringLiteral("—"));
    EXPECT_EQ(formatRateOrDash(0.4, wordsEnglish), QStringLiteral("0 KB/s"));
    // A negative rate is raised to zero.
    EXPECT_EQ(formatRateOrDash(-3, wordsGerman), QStringLiteral("0 KB/s"));
    EXPECT_TRUE(formatRateOrDash(1500.9, wordsEnglish).endsWith(QStringLiteral("KB/s")));
    EXPECT_EQ(formatBytesOrDash(std::nullopt, wordsEnglish), QStringLiteral("—"));
    EXPECT_TRUE(formatBytesOrDash(0, wordsEnglish).startsWith(u'0'));
    // Sizes beyond the signed 64-bit range read like the largest signed value; they must not wrap
    // round to a negative size.
    EXPECT_EQ(formatBytesOrDash(std::numeric_limits<quint64>::max(), wordsEnglish),
              formatBytesOrDash(9223372036854775807ULL, wordsEnglish));

    // The digits count only below 100. From there the decimals are dropped, so 150.25 with two
    // digits reads "150".
    const struct {
        int digits;
        double value;
        QString inEnglish;
        QString inGerman;
    } percents[] = {
        { 1, 12, "12.0", "12,0" },
        { 1, 99.5, "99.5", "99,5" },
        { 1, 100, "100", "100" },
        { 2, 150.25, "150", "150" },
    };
    for (const auto &c : percents) {
        EXPECT_EQ(formatPercentFigure(c.digits, c.value, wordsEnglish), c.inEnglish);
        EXPECT_EQ(formatPercentFigure(c.digits, c.value, wordsGerman), c.inGerman);
    }

    // Hundredths are cut off, not rounded: 65.437 ends in .43, and 59.999 stays at 0:59.99 instead
    // of showing a sixtieth second. From 3600 seconds on, the form changes to hours, minutes and
    // seconds without a fraction.
    const std::pair<std::optional<double>, QString> times[] = {
        { std::nullopt, "—" }, { 65.437, "1:05.43" }, { 5, "0:05.00" },      { 59.999, "0:59.99" },
        { 3600, "1:00:00" },   { 3725, "1:02:05" },   { 36000, "10:00:00" },
    };
    for (const auto &[seconds, text] : times)
        EXPECT_EQ(formatCPUTime(seconds), text);
}

TEST(CheckupWordsTest, TimeSinceADate)
{
    const QDateTime now(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC);
    // Only whole units count: 7500 seconds are two hours and 300 seconds, hence "2 h 5 min". From
    // 86400 seconds on, only days are named.
    const std::pair<qint64, QString> cases[] = {
        { 59, "under a minute" }, { -30, "under a minute" }, { 60, "1 min" },
        { 3599, "59 min" },       { 3600, "1 h 0 min" },     { 7500, "2 h 5 min" },
        { 86399, "23 h 59 min" }, { 86400, "1 day" },        { 172800, "2 days" },
    };
    // The seconds are subtracted, so -30 puts the date half a minute after now, and that too must
    // read as under a minute.
    for (const auto &[seconds, text] : cases)
        EXPECT_EQ(formatTimeSince(now.addSecs(-seconds), now), text) << seconds;
    EXPECT_EQ(formatTimeSince(std::nullopt, now), QStringLiteral("—"));
}

TEST(CheckupWordsTest, AgentsLine)
{
    RunningAgent agent;
    agent.name = QStringLiteral("Claude Code");
    // The list holds the same agent as many times as asked, since the line needs only their
    // number. The share is a fraction of the whole processor: 0.05 reads as 5.0%.
    const auto reading = [&](int agents, double share) {
        return std::optional(
            AgentsReading::make(QList<RunningAgent>(agents, agent), share, 0, 0, std::nullopt));
    };
    // No reading yet and a reading without agents are different states with different sentences.
    EXPECT_EQ(formatAgentsLine(std::nullopt, wordsEnglish), QStringLiteral("Looking for AI agents…"));
    EXPECT_EQ(formatAgentsLine(reading(0, 0), wordsEnglish), QStringLiteral("No AI agents are running."));
    const QString memory = formatBytesOrDash(0, wordsEnglish);
    EXPECT_EQ(formatAgentsLine(reading(1, 0.05), wordsEnglish),
              "1 agent running, using 5.0% of your processor and " + memory + " of memory.");
    // The first 26 characters end right after the German decimal comma, which is the part that the
    // locale changes here.
    EXPECT_EQ(formatAgentsLine(reading(1, 0.05), wordsGerman).left(26),
              QStringLiteral("1 agent running, using 5,0"));
    EXPECT_TRUE(formatAgentsLine(reading(2, 0.1), wordsEnglish)
                    .startsWith(QStringLiteral("2 agents running, using 10%")));
    // From 10% on, shares are whole numbers, and 12.5 rounds up to 13.
    EXPECT_TRUE(formatAgentsLine(reading(2, 0.125), wordsEnglish).contains(QStringLiteral("using 13%")));
}

TEST(CheckupWordsTest, SharesCountsAndTheCoresOfTheProcessorExplanation)
{
    // 9.94 keeps one decimal, while 10.5 is already past ten and becomes 11%.
    const std::pair<double, QString> shares[]
        = { { 0, "0.0%" }, { 0.0994, "9.9%" }, { 0.105, "11%" }, { 1, "100%" } };
    for (const auto &[share, text] : shares)
        EXPECT_EQ(shareText(share, wordsEnglish), text);
    EXPECT_EQ(shareText(0.035, wordsGerman), QStringLiteral("3,5%"));
    EXPECT_EQ(processesText(0), QStringLiteral("0 processes"));
    EXPECT_EQ(processesText(1), QStringLiteral("1 process"));
    // The count takes no locale and so has no grouping sign.
    EXPECT_EQ(processesText(1200), QStringLiteral("1200 processes"));

    const QList<CheckupWords::Metric> cpu = CheckupWords::metrics(ActivityTab::cpu, 10);
    // This must be an assertion, because the next line reads the second metric.
    ASSERT_EQ(cpu.size(), 6);
    EXPECT_TRUE(cpu[1].meaning.endsWith(QStringLiteral("This computer has 10 cores.")));
    const std::pair<ActivityTab, qsizetype> counts[] = { { ActivityTab::memory, 4 },
                                                         { ActivityTab::energy, 3 },
                                                         { ActivityTab::disk, 2 },
                                                         { ActivityTab::network, 2 },
                                                         { ActivityTab::agents, 5 } };
    for (const auto &[tab, count] : counts)
        EXPECT_EQ(CheckupWords::metrics(tab, 4).size(), count);
}

} // namespace
} // namespace orvane::machineui

// The menu bar readouts: the choice of readings and its stored form, the histories taken from a fake
// vitals source, the value and rate texts, the drawing's width and what its graph draws.
#include "OrvaneAgentUI/MenuBarItem/MenuBarReadouts.h"

#include "OrvaneAgentUI/MenuBarItem/MenuBarDrawn.h"
#include "OrvaneAgentUI/MenuBarItem/ReadoutsImage.h"
#include "tests/OrvaneAgentUI/MenuBarItem/ReadoutsFakeVitals.h"
#include "tests/Support/QtPrinting.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace orvane::agentui {
namespace {

using Reading = ReadoutChoice::Reading;
using Style = ReadoutChoice::Style;

// Follows the readouts from choice to picture: a choice names readings and a style, each snapshot
// is added to short histories, and ReadoutsImage and MenuBarDrawn turn these into texts, widths,
// pixels and a value that can be compared. Most tests hand snapshots to take(), which acts at
// once. The test of following publishes them on the fake source's channel instead, where delivery
// needs the event loop and so a wait. Widths come from the choice, so new readings do not move the
// item.
TEST(ReadoutChoiceTest, ReadingsAreKeptOnceInTheirOrderAndStored)
{
    EXPECT_EQ(ReadoutChoice({ Reading::network, Reading::processor, Reading::network }, Style::both).shown,
              (QList<Reading> { Reading::processor, Reading::network }));
    const ReadoutChoice both({ Reading::processor, Reading::network }, Style::graph);
    // setting() returns a changed copy, so the same choice can serve the next checks. Memory goes
    // between the other two because the fixed order decides, not the order of adding.
    EXPECT_EQ(both.setting(Reading::memory, true).shown,
              (QList<Reading> { Reading::processor, Reading::memory, Reading::network }));
    EXPECT_EQ(both.setting(Reading::processor, false), ReadoutChoice({ Reading::network }, Style::graph));
    EXPECT_EQ(both.setting(Reading::memory, true).style, Style::graph);

    const ReadoutChoice memory({ Reading::memory }, Style::graph);
    const QJsonObject stored = memory.toJson();
    EXPECT_EQ(stored.value("shown").toArray(), QJsonArray { "memory" });
    EXPECT_EQ(stored.value("style").toString(), "graph");
    EXPECT_EQ(ReadoutChoice::fromJson(stored), memory);

    // An unknown name refuses the whole object instead of being left out. An empty list of
    // readings is present in the last row, where the style's name is what fails.
    const std::pair<const char *, QJsonObject> refused[] = {
        { "no style", { { "shown", QJsonArray { "memory" } } } },
        { "no readings", { { "style", "value" } } },
        { "a reading of no name", { { "shown", QJsonArray { "disk" } }, { "style", "value" } } },
        { "a style of no name", { { "shown", QJsonArray {} }, { "style", "bars" } } },
    };
    for (const auto &[what, object] : refused)
        EXPECT_EQ(ReadoutChoice::fromJson(object), std::nullopt) << what;
    QJsonObject extra = stored;
    extra.insert("colour", "red");
    EXPECT_EQ(ReadoutChoice::fromJson(extra), memory) << "other keys are ignored";
}

TEST(MenuBarReadoutsTest, HistoriesKeepTheLastTwentyReadingsClamped)
{
    ReadoutsFakeVitals vitals;
    MenuBarReadouts readouts(vitals, ReadoutChoice({ Reading::processor }, Style::value));
    // The arguments are processor share, memory used, memory total, rate down and rate up. Of the
    // 25 snapshots numbers 6 to 25 remain, so the oldest processor value is 0.06 and the newest
    // memory value is 25 / 100.
    for (int i = 1; i <= 25; ++i)
        readouts.take(readoutsSnapshot(i / 100.0, quint64(i), 100, i, 2.0 * i));
    // Counts every snapshot taken, including the five whose values have already left the
    // histories.
    EXPECT_EQ(readouts.received(), 25u);
    ASSERT_EQ(readouts.processor().size(), 20);
    EXPECT_DOUBLE_EQ(readouts.processor().first(), 0.06);
    EXPECT_DOUBLE_EQ(readouts.processor().last(), 0.25);
    EXPECT_DOUBLE_EQ(readouts.memory().last(), 0.25);
    EXPECT_DOUBLE_EQ(readouts.down().last(), 25);
    EXPECT_DOUBLE_EQ(readouts.up().last(), 50);

    struct Case {
        const char *what;
        VitalsSnapshot snapshot;
        double processor, memory, down, up;
    };
    // Shares are held between 0 and 1, while rates only have a floor of 0. A memory total of 0
    // gives 0 rather than a division by zero, 20 used of 10 gives 1, and a value that is not a
    // number becomes 0.
    const Case cases[] = {
        { "a processor total past 1", readoutsSnapshot(1.3, 5, 10, 1, 1), 1, 0.5, 1, 1 },
        { "negative figures", readoutsSnapshot(-0.2, 5, 10, -4, -1), 0, 0.5, 0, 0 },
        { "no memory total", readoutsSnapshot(0.5, 5, 0, 1, 1), 0.5, 0, 1, 1 },
        { "not a number", readoutsSnapshot(std::nan(""), 20, 10, std::nan(""), 3), 0, 1, 0, 3 },
    };
    // The cases go into the same histories one after another, so only the newest value is
    // compared.
    for (const Case &each : cases) {
        readouts.take(each.snapshot);
        EXPECT_DOUBLE_EQ(readouts.processor().last(), each.processor) << each.what;
        EXPECT_DOUBLE_EQ(readouts.memory().last(), each.memory) << each.what;
        EXPECT_DOUBLE_EQ(readouts.down().last(), each.down) << each.what;
        EXPECT_DOUBLE_EQ(readouts.up().last(), each.up) << each.what;
    }
}

TEST(MenuBarReadoutsTest, FollowsOnlyWhileSomethingIsShown)
{
    ReadoutsFakeVitals vitals;
    MenuBarReadouts readouts(vitals, ReadoutChoice::off());
    // With nothing chosen, follow() opens no subscription.
    readouts.follow();
    EXPECT_FALSE(readouts.isFollowing());

    QSignalSpy chosen(&readouts, &MenuBarReadouts::choiceChanged);
    const ReadoutChoice processor({ Reading::processor }, Style::both);
    // Choosing a reading starts the following by itself; no second follow() is needed.
    readouts.setChoice(processor);
    EXPECT_TRUE(readouts.isFollowing());
    EXPECT_EQ(vitals.interval, std::chrono::milliseconds(2000));
    EXPECT_FALSE(vitals.withProcesses);
    vitals.channel.publish(readoutsSnapshot(0.4, 1, 2, 0, 0));
    // The published snapshot is taken only when the event loop runs, so the test waits for the
    // count to change.
    ASSERT_TRUE(QTest::qWaitFor([&readouts] { return readouts.received() == 1; }));

    readouts.setChoice(processor);
    EXPECT_EQ(chosen.size(), 1) << "the same choice again changes nothing";
    EXPECT_EQ(vitals.subscriptions, 1);

    readouts.setChoice(ReadoutChoice::off());
    EXPECT_FALSE(readouts.isFollowing());
    vitals.channel.publish(readoutsSnapshot(0.6, 1, 2, 0, 0));
    // Gives a snapshot that was wrongly still followed the time to arrive; without the wait the
    // next check would prove nothing.
    QTest::qWait(30);
    EXPECT_EQ(readouts.received(), 1u) << "nothing taken while nothing is shown";

    readouts.setChoice(processor);
    // Following again opens a new subscription, hence 2 in all. The 0.6 published in between stays
    // out of the history.
    EXPECT_EQ(vitals.subscriptions, 2);
    vitals.channel.publish(readoutsSnapshot(0.8, 1, 2, 0, 0));
    ASSERT_TRUE(QTest::qWaitFor([&readouts] { return readouts.received() == 2; }));
    EXPECT_EQ(readouts.processor(), (QList<double> { 0.4, 0.8 })) << "the history goes on";
    // The reader waiting on the stream ends once its stop is delivered.
    readouts.stop();
    QTest::qWait(10);
}

TEST(ReadoutsImageTest, RatesPercentagesAndTheNetworkPart)
{
    // The two forms change units at different points: 999,500 is already "1.0 MB/s" in the long
    // form but still "1000K" in the short one. The long form drops its decimal from 10 upward,
    // while the short one keeps it for gigabytes, as in "12.0G".
    const std::tuple<double, const char *, const char *> rates[] = {
        { 999, "999 B/s", "999B" },
        { 1'500, "2 KB/s", "2K" },
        { 999'499, "999 KB/s", "999K" },
        { 999'500, "1.0 MB/s", "1000K" },
        { 12'345'678, "12 MB/s", "12M" },
        { 5'000'000'000, "5.0 GB/s", "5.0G" },
        { 12'000'000'000, "12 GB/s", "12.0G" },
        { -5, "0 B/s", "0B" },
    };
    for (const auto &[rate, text, shortText] : rates) {
        EXPECT_EQ(ReadoutsImage::rateText(rate), text) << rate;
        EXPECT_EQ(ReadoutsImage::shortRate(rate), shortText) << rate;
    }

    // The newest point alone gives the text, limited to 0 to 100 percent: 0.2 followed by 1.4
    // reads "100%". Without points there is a dash, so that no reading is not mistaken for 0%.
    const std::pair<QList<double>, const char *> percents[] = {
        { {}, "–" }, { { 0.995 }, "100%" }, { { 0.004 }, "0%" }, { { 0.2, 1.4 }, "100%" }, { { -0.3 }, "0%" },
    };
    for (const auto &[points, text] : percents)
        EXPECT_EQ(ReadoutsImage::percentText(points), text);

    // The fields are the reading, its points, the rate up and the rate down: up comes before down
    // here, the reverse of the order in a snapshot.
    ReadoutsPart network { Reading::network, { 2'300 }, 300, 2'000 };
    EXPECT_EQ(ReadoutsImage::symbolName(network), "arrow.down");
    EXPECT_EQ(ReadoutsImage::valueText(network), "2 KB/s");
    EXPECT_EQ(network.accessibilityText(), "Network: 2K down, 300B up");
    // The symbol follows the larger rate, now 5,000 up against 2,000 down.
    network.up = 5'000;
    EXPECT_EQ(ReadoutsImage::symbolName(network), "arrow.up");
    network.up = 2'000;
    EXPECT_EQ(ReadoutsImage::symbolName(network), "arrow.down") << "equal rates";
    const ReadoutsPart processor { Reading::processor, {}, {}, {} };
    EXPECT_EQ(processor.accessibilityText(), "Processor: –");
}

TEST(ReadoutsImageTest, WidthsFollowTheChoiceAlone)
{
    const double cpu = ReadoutsImage::symbolWidth(Reading::processor);
    const double memory = ReadoutsImage::symbolWidth(Reading::memory);
    const double percent = ReadoutsImage::valueWidth(Reading::processor);
    EXPECT_GT(percent, 0);
    EXPECT_GE(ReadoutsImage::valueWidth(Reading::network), percent);
    // Each part is a symbol, a gap of 4 and its value; 14 separates the parts and 4 closes the
    // row.
    EXPECT_DOUBLE_EQ(
        ReadoutsImage::width(ReadoutChoice({ Reading::processor, Reading::memory }, Style::value)),
        (cpu + 4 + percent) + 14 + (memory + 4 + percent) + 4);
    // 32.5 is the gap of 4 plus the graph's own 28.5.
    EXPECT_DOUBLE_EQ(ReadoutsImage::width(ReadoutChoice({ Reading::processor }, Style::graph)),
                     cpu + 32.5 + 4);
    EXPECT_DOUBLE_EQ(ReadoutsImage::width(ReadoutChoice::off()), 0);
}

TEST(ReadoutsImageTest, TheGraphDrawsFromItsPointsOnward)
{
    ReadoutsFakeVitals vitals;
    MenuBarReadouts readouts(vitals, ReadoutChoice({ Reading::processor }, Style::graph));
    EXPECT_EQ(ReadoutsImage::image(MenuBarReadouts(vitals, ReadoutChoice::off()), 32, Qt::black),
              std::nullopt);

    const double offset = 32;
    // The graph's left edge: the offset, the symbol and the gap of 4 after it.
    const double left = offset + ReadoutsImage::symbolWidth(Reading::processor) + 4;
    // Whether anything is drawn at a point of the picture, in points from the top left.
    const auto drawn = [](const QImage &image, double x, double y) {
        // The picture has two pixels to a point, so points are doubled before the lookup; its
        // height of 44 pixels is 22 points.
        return qAlpha(image.pixel(int(x * 2), int(y * 2))) > 0;
    };
    // A full processor reading puts the line at the very top of the graph. The memory total of 0
    // does no harm, as only the processor is shown.
    readouts.take(readoutsSnapshot(1, 0, 0, 0, 0));
    auto one = ReadoutsImage::image(readouts, offset, Qt::black);
    ASSERT_TRUE(one);
    EXPECT_EQ(one->image.size(),
              QSize(int(std::ceil((ReadoutsImage::width(readouts.choice()) + offset) * 2)), 44));
    EXPECT_EQ(one->description, "Processor: 100%");
    EXPECT_TRUE(drawn(one->image, left + 10, 22 - 5 - 0.25)) << "the baseline";
    EXPECT_FALSE(drawn(one->image, left + 27, 22 - 5 - 12.5)) << "one point draws no line";

    readouts.take(readoutsSnapshot(1, 0, 0, 0, 0));
    auto two = ReadoutsImage::image(readouts, offset, Qt::black);
    ASSERT_TRUE(two);
    // The graph's floor is at 22 - 5 = 17 and it is 13 high; 0.75 further down lies within the
    // line of a full reading.
    const double top = 22 - 5 - 13 + 0.75;
    // Twenty places make 19 steps of 1.5 points across 28.5. Two readings fill places 18 and 19,
    // so 18.5 is midway between them and 17 is still empty.
    EXPECT_TRUE(drawn(two->image, left + 28.5 * 18.5 / 19, top)) << "the line between the two newest places";
    EXPECT_FALSE(drawn(two->image, left + 28.5 * 17 / 19, top)) << "nothing before the first point";
    EXPECT_FALSE(drawn(two->image, offset - 2, 11)) << "nothing left of the offset";
}

TEST(MenuBarDrawnTest, ChangesOnlyWhenTheDrawingWould)
{
    ReadoutsFakeVitals vitals;
    MenuBarReadouts readouts(vitals, ReadoutChoice({ Reading::processor, Reading::memory }, Style::value));
    readouts.take(readoutsSnapshot(0.421, 50, 100, 0, 0));
    const MenuBarDrawn first = MenuBarDrawn::of(&readouts, std::nullopt);
    EXPECT_EQ(first.shows, (QStringList { "cpu|42%", "memorychip|50%" }));
    // 41.8 % rounds to 42 and 501 of 1000 to 50, so the drawn texts stay the same although both
    // readings differ.
    readouts.take(readoutsSnapshot(0.418, 501, 1000, 0, 0));
    EXPECT_EQ(MenuBarDrawn::of(&readouts, std::nullopt), first) << "the same rounded percentages";
    readouts.take(readoutsSnapshot(0.44, 50, 100, 0, 0));
    EXPECT_NE(MenuBarDrawn::of(&readouts, std::nullopt), first);

    // The new choice also starts following, and the earlier readings stay in the histories, which
    // is why the graph below has five points.
    readouts.setChoice(ReadoutChoice({ Reading::processor, Reading::network }, Style::both));
    // Readings are taken by hand here: the follower ends once its stop is delivered.
    readouts.stop();
    QTest::qWait(10);
    readouts.take(readoutsSnapshot(0.5, 0, 0, 100, 300));
    readouts.take(readoutsSnapshot(1.2, 0, 0, 200, 200));
    const QStringList shows = MenuBarDrawn::of(&readouts, std::nullopt).shows;
    ASSERT_EQ(shows.size(), 2);
    // The last four processor readings were 0.42, 0.42, 0.44, 0.5 and 1 (clamped).
    EXPECT_TRUE(shows.at(0).endsWith("|100%|11,11,11,13,26")) << qPrintable(shows.at(0));
    EXPECT_TRUE(shows.at(1).startsWith("arrow.down|200 B/s|")) << "equal rates: " << qPrintable(shows.at(1));
    // Now 300 up outweighs 100 down, so both the arrow and the rate change sides.
    readouts.take(readoutsSnapshot(0.5, 0, 0, 100, 300));
    EXPECT_TRUE(MenuBarDrawn::of(&readouts, std::nullopt).shows.at(1).startsWith("arrow.up|300 B/s|"));

    // No readouts at all is a valid input: nothing is shown and there is no choice.
    EXPECT_TRUE(MenuBarDrawn::of(nullptr, std::nullopt).shows.isEmpty());
    EXPECT_EQ(MenuBarDrawn::of(nullptr, std::nullopt).choice, std::nullopt);
}

TEST(MenuBarDrawnTest, TheItemMakesRoomForTheKeepAwakeGlyph)
{
    const QDateTime now(QDate(2026, 12, 17), QTime(10, 0), QTimeZone::utc());
    // The cup symbol has an entry in the symbol table, so the glyph is drawn 11 points wide.
    EXPECT_DOUBLE_EQ(AwakeGlyph::iconWidth(), 11);
    EXPECT_DOUBLE_EQ(MenuBarDrawn::itemWidth(nullptr, std::nullopt, now), 30);
    EXPECT_DOUBLE_EQ(MenuBarDrawn::readoutsOffset(std::nullopt, now), 32);

    const AwakeState open { now, std::nullopt, false, std::nullopt };
    EXPECT_DOUBLE_EQ(MenuBarDrawn::itemWidth(nullptr, open, now), 11 + 38);
    const AwakeState ending { now, now.addSecs(95 * 60), false, std::nullopt };
    EXPECT_EQ(ending.countdown(now), "1:35");
    // The icon, a gap of 2 and the countdown's text, rounded up to a whole point. The item adds 38
    // to this and the readouts begin at 40.
    const double glyph = std::ceil(11 + 2 + AwakeGlyph::textWidth("1:35"));
    EXPECT_DOUBLE_EQ(MenuBarDrawn::itemWidth(nullptr, ending, now), glyph + 38);
    EXPECT_DOUBLE_EQ(MenuBarDrawn::readoutsOffset(ending, now), glyph + 40);

    ReadoutsFakeVitals vitals;
    MenuBarReadouts readouts(vitals, ReadoutChoice({ Reading::network }, Style::graph));
    // 30 + 2 is the offset of 32 at which the readouts begin, so the item ends where their picture
    // ends.
    EXPECT_DOUBLE_EQ(MenuBarDrawn::itemWidth(&readouts, std::nullopt, now),
                     30 + ReadoutsImage::width(readouts.choice()) + 2);
}

} // namespace
} // namespace orvane::agentui

#include "OrvaneSpec/Health/HealthScoreKeeper.h"

#include "HealthFixtures.h"

using namespace healthtest;
using orvane::HealthScore;
using orvane::HealthScoreKeeper;

namespace {

// A processor busy at 0.9 costs 15 points every second; swap adds swapped / 100 points (a memory
// size of 4000 bytes), so the exact score can be steered in small steps.
VitalsSnapshot loaded(double seconds, quint64 swapped)
{
    VitalsSnapshot s = calmSnapshot(at(0).addMSecs(qint64(seconds * 1000)));
    s.cpu.total = 0.9;
    s.memory.totalBytes = 4000;
    s.memory.usedBytes = 1000;
    s.memory.swapUsedBytes = swapped;
    s.disk = {};
    return s;
}

} // namespace

TEST(HealthScoreKeeper, LooksAtMostEveryThreeSeconds)
{
    HealthScoreKeeper keeper;
    const auto first = keeper.take(loaded(0, 0));
    ASSERT_TRUE(first.has_value()); // the first snapshot always gives a score
    EXPECT_EQ(first->value, 85);
    EXPECT_FALSE(keeper.take(loaded(1, 4000))); // a big change, but too soon to look
    EXPECT_FALSE(keeper.take(loaded(2, 4000)));
    EXPECT_EQ(keeper.looked(), at(0));
    const auto fourth = keeper.take(loaded(2.95, 4000));
    ASSERT_TRUE(fourth.has_value());
    EXPECT_EQ(fourth->value, 75);
    EXPECT_EQ(keeper.looked(), at(0).addMSecs(2950));
    EXPECT_EQ(keeper.samples().size(), 4);
}

TEST(HealthScoreKeeper, OnePointStepsNeedTheExactScoreToMove)
{
    const struct {
        const char *name;
        quint64 swapped; // after a shown 84 (15 + 1 points)
        bool shown;
        int value;
    } cases[] = {
        { "85 with exact 84.6 stays hidden", 40, false, 84 },
        { "85 with exact 84.8 is shown", 20, true, 85 },
        { "82 is shown whatever its exact value", 290, true, 82 },
        { "84 with the same penalties stays hidden", 100, false, 84 },
        { "84 with another swap sentence is shown", 90, true, 84 },
    };
    for (const auto &c : cases) {
        HealthScoreKeeper keeper;
        ASSERT_EQ(keeper.take(loaded(0, 100))->value, 84);
        const auto next = keeper.take(loaded(3, c.swapped));
        EXPECT_EQ(next.has_value(), c.shown) << c.name;
        EXPECT_EQ(keeper.shown()->value, c.value) << c.name;
    }
}

TEST(HealthScoreKeeper, SameValueWithOtherPenaltiesIsShown)
{
    HealthScoreKeeper keeper;
    VitalsSnapshot warned = calmSnapshot(at(0));
    warned.memory.pressure = VitalsSnapshot::Pressure::warning;
    ASSERT_EQ(keeper.take(warned)->value, 85);
    // Three seconds later the pressure has gone but was seen within the half minute (8 points),
    // and swap (7 points) makes up the rest: the same 85, said differently.
    VitalsSnapshot calmed = calmSnapshot(at(3));
    calmed.memory.swapUsedBytes = 3006477108; // 0.7 of a quarter of 16 GB
    const auto next = keeper.take(calmed);
    ASSERT_TRUE(next.has_value());
    EXPECT_EQ(next->value, 85);
    ASSERT_EQ(next->penalties.size(), 2);
    EXPECT_EQ(next->penalties[0].line, QStringLiteral("Memory was under pressure in the last half minute"));
    EXPECT_EQ(next->penalties[1].kind, HealthScore::Penalty::Kind::swap);
}

TEST(HealthScoreKeeper, ClockGoingBackStartsAfresh)
{
    HealthScoreKeeper keeper;
    keeper.take(loaded(10, 0));
    keeper.take(loaded(11, 0));
    // Earlier than the newest sample and than the last look: samples emptied, scored at once.
    const auto back = keeper.take(loaded(5, 4000));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->value, 75);
    EXPECT_EQ(keeper.samples().size(), 1);
    EXPECT_EQ(keeper.looked(), at(5));
}

TEST(HealthScoreKeeper, SamplesReachBackOneMinute)
{
    HealthScoreKeeper keeper;
    keeper.take(loaded(0, 0));
    keeper.take(loaded(0.5, 0));
    keeper.take(loaded(60, 0));
    ASSERT_EQ(keeper.samples().size(), 3); // the one exactly 60 s old stays
    keeper.take(loaded(60.5, 0));
    ASSERT_EQ(keeper.samples().size(), 3);
    EXPECT_EQ(keeper.samples().first().at, at(0).addMSecs(500));
}

TEST(HealthScoreKeeper, AdoptsTheBalancedScoreAtOnce)
{
    HealthScoreKeeper keeper;
    keeper.take(loaded(0, 0));
    const HealthScore hundred = keeper.adopt(100, loaded(1, 0));
    EXPECT_EQ(hundred.value, 100);
    EXPECT_TRUE(hundred.penalties.isEmpty());
    EXPECT_EQ(hundred.exact, 100);
    EXPECT_EQ(keeper.samples().size(), 1); // the load before the balance no longer counts

    const HealthScore ninetyTwo = keeper.adopt(92, loaded(2, 0));
    EXPECT_EQ(ninetyTwo.value, 92);
    ASSERT_EQ(ninetyTwo.penalties.size(), 1);
    EXPECT_EQ(ninetyTwo.penalties.first().points, 15); // the snapshot's penalties, not 8 points
    EXPECT_EQ(ninetyTwo.exact, 92);
    // Adopting counts as a look: the next score waits another 2.95 s and compares with 92.
    EXPECT_FALSE(keeper.take(loaded(4, 0)));
    const auto next = keeper.take(loaded(5, 0));
    ASSERT_TRUE(next.has_value());
    EXPECT_EQ(next->value, 85);
}

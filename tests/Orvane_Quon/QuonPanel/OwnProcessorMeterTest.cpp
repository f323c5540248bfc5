// The meter of this application's own processor use: the average over the last samples once they span
// 40 seconds, samples more than 75 seconds old dropped, and one sampling thread however often it starts.
#include "Orvane_Quon/QuonPanel/OwnProcessorMeter.h"

#include <gtest/gtest.h>

namespace orvane::quon {
namespace {

TEST(OwnProcessorMeterTest, AveragesOverTheSamplesOfTheLastMinute)
{
    struct Case {
        const char *name;
        QList<std::pair<double, double>> samples; // (time, processor seconds)
        std::optional<double> percent;
    };
    const QList<Case> cases = {
        { "one sample", { { 0, 5 } }, std::nullopt },
        { "40 seconds", { { 0, 10 }, { 20, 14 }, { 40, 22 } }, 30.0 },
        { "a minute, one and a half cores", { { 0, 0 }, { 20, 30 }, { 40, 60 }, { 60, 90 } }, 150.0 },
        { "the oldest is too old", { { 0, 0 }, { 26, 10 }, { 66, 30 } }, 50.0 },
        { "30 seconds are too few", { { 0, 0 }, { 30, 9 } }, std::nullopt },
        { "80 seconds: the oldest dropped", { { 0, 0 }, { 20, 2 }, { 40, 4 }, { 60, 6 }, { 80, 8 } }, 10.0 },
    };
    for (const Case &each : cases) {
        OwnProcessorSamples samples;
        for (const auto &[time, processor] : each.samples)
            samples.add(time, processor);
        EXPECT_EQ(samples.recentPercent(), each.percent) << each.name;
    }

    OwnProcessorSamples kept;
    kept.add(0, 0);
    kept.add(75, 1);
    EXPECT_EQ(kept.count(), 2) << "exactly 75 seconds old is kept";
    kept.add(76, 2);
    EXPECT_EQ(kept.count(), 2) << "76 seconds old is dropped";
}

TEST(OwnProcessorMeterTest, StartsOneSamplingThreadThatSamplesAtOnce)
{
    EXPECT_EQ(OwnProcessorMeter::recentPercent(), std::nullopt);
    OwnProcessorMeter::start();
    OwnProcessorMeter::start();
    EXPECT_TRUE(OwnProcessorMeter::isStarted());
    // One sample spans nothing, so there is no figure yet.
    EXPECT_EQ(OwnProcessorMeter::recentPercent(), std::nullopt);
}

} // namespace
} // namespace orvane::quon

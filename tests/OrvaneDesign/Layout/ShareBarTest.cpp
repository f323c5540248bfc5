// The share bar's shares and read-out, and where its gliding segments lie as parts come and go.
#include "OrvaneDesign/Layout/ShareBar.h"

#include <gtest/gtest.h>

namespace orvane::design {
namespace {

constexpr quint64 GB = 1'000'000'000;

TEST(ShareBarTest, SharesAreOfTheTotalAndEmptyPartsAreReadButNotDrawn)
{
    const QList<SharePart> parts = { { "a", "Apps", 4 * GB, "4 GB" },
                                     { "b", "Wired", 2 * GB, "2 GB" },
                                     { "c", "Swap", 0, "Zero KB" } };
    const QList<std::tuple<quint64, QList<Share>>> cases = {
        { 16 * GB, { { "a", 0.25 }, { "b", 0.125 } } },
        { 0, { { "a", 4e9 }, { "b", 2e9 } } }, // a total of 0 divides by 1
    };
    for (const auto &[total, shares] : cases)
        EXPECT_EQ(ShareBar::shares(parts, total), shares) << total;
    EXPECT_EQ(ShareBar::readOut(parts), "Apps 4 GB, Wired 2 GB, Swap Zero KB");
}

TEST(ShareBarTest, GlidingSharesPlaceByRunningStartClampAndKeepRemovedIds)
{
    GlidingShares bar;
    using Places = QMap<QString, SharePlace>;
    struct Step {
        QList<Share> shares;
        bool changed;
        Places places; // on a bar 200 wide
    };
    const QList<Step> steps = {
        { { { "a", 0.25 }, { "b", 0.5 } }, true, { { "a", { 0, 50 } }, { "b", { 50, 100 } } } },
        { { { "a", 0.25 }, { "b", 0.5 } }, false, { { "a", { 0, 50 } }, { "b", { 50, 100 } } } },
        { { { "b", 0.25 }, { "a", 0.5 } },
          true,
          { { "a", { 50, 100 } }, { "b", { 0, 50 } } } }, // swapped ids
        // Too large a share is clamped for its width but the next part starts past the unclamped one.
        { { { "a", 1.5 }, { "c", -0.25 }, { "d", 0.1 } },
          true,
          { { "a", { 0, 200 } }, { "b", { 0, 0 } }, { "c", { 300, 0 } }, { "d", { 250, 20 } } } },
        // "b" comes back from zero width.
        { { { "b", 0.5 } },
          true,
          { { "a", { 0, 0 } }, { "b", { 0, 100 } }, { "c", { 300, 0 } }, { "d", { 250, 0 } } } },
    };
    for (qsizetype i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(bar.apply(steps[i].shares), steps[i].changed) << i;
        EXPECT_EQ(bar.place(200), steps[i].places) << i;
    }
}

} // namespace
} // namespace orvane::design

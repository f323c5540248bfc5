/*
 * Checks that a risk tier travels through JSON as its bare position number, alone or inside a
 * list, and that reading refuses any other form tried here.
 */
#include "OrvaneSpec/Tools/RiskTier.h"

#include "OrvaneSpec/Json/Coding.h"
#include "tests/Support/QtPrinting.h"

#include <gtest/gtest.h>

using namespace orvane;

TEST(RiskTier, IsWrittenAsItsNumberAndOrderedByIt)
{
    const QList<RiskTier> all = allCases<RiskTier>();
    // Five tiers mean the numbers 0 to 4, which is why 5 and -1 are the nearest values refused
    // below.
    ASSERT_EQ(all.size(), 5);
    for (qsizetype i = 0; i < all.size(); ++i) {
        EXPECT_EQ(json::encode(all[i]).value(), QByteArray::number(i));
        EXPECT_EQ(json::decode<RiskTier>(QByteArray::number(i)).value(), all[i]);
        if (i > 0) {
            EXPECT_LT(all[i - 1], all[i]);
        }
    }
    // Ties a name to its number; the loop alone would still pass if two tiers swapped places.
    EXPECT_EQ(json::decode<RiskTier>("2").value(), RiskTier::destructive);
}

TEST(RiskTier, ReadingRefusesWhatIsNoTier)
{
    for (const char *text : { "5", "-1", "1.5", "\"read\"" })
        EXPECT_FALSE(json::decode<RiskTier>(text).hasValue()) << text;
}

TEST(RiskTier, KeepsItsNumberInsideLists)
{
    // The number form must hold wherever the tier is nested, not only at the top.
    const QList<std::optional<RiskTier>> tiers { RiskTier::outward, std::nullopt };
    EXPECT_EQ(json::encode(tiers).value(), QByteArray("[3,null]"));
}

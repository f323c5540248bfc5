/*
 * Fixes the stored JSON of chips and decision records, including exact bytes, so a renamed key or
 * changed enum word fails here. Encoded values are decoded and compared with the original, then
 * hand-written texts probe what the decoder refuses. A chip tolerates one absent key, place; a
 * record is refused without its verdict.
 */
#include "OrvaneSpec/Agent/Chip.h"

#include "OrvaneSpec/Agent/DecisionRecord.h"
#include "OrvaneSpec/Json/Coding.h"
#include "OrvaneSpec/Library/ConfidenceGate.h"

#include <gtest/gtest.h>

using namespace orvane;

TEST(Chip, JsonRoundTripAndRequiredKeys)
{
    const Chip chip { "Kind", "Pictures" };
    const QByteArray text = json::encode(chip).value();
    // The default place is written out as false, not omitted, and keys come out alphabetically
    // whatever the member order.
    EXPECT_EQ(text, QByteArray(R"({"label":"Kind","place":false,"value":"Pictures"})"));
    EXPECT_EQ(json::decode<Chip>(text).value(), chip);
    // A chip recorded before it said whether it names the place reads as a part of the request.
    EXPECT_EQ(json::decode<Chip>(R"({"label":"Kind","value":"Pictures"})").value(), chip);
    // Only a true value proves that place survives: a lost key would read back as false and the
    // earlier round trip would still pass.
    const Chip place { "Works in", "Home", true };
    EXPECT_EQ(json::decode<Chip>(json::encode(place).value()).value(), place);
    EXPECT_FALSE(json::decode<Chip>(R"({"label":"Kind"})").hasValue());
    EXPECT_FALSE(json::decode<Chip>(R"({"value":"Pictures"})").hasValue());
    EXPECT_FALSE(json::decode<Chip>(R"({"label":"Kind","value":3})").hasValue());
}

TEST(DecisionRecord, SourceTexts)
{
    EXPECT_EQ(json::encode(DecisionRecord::Source::model).value(), QByteArray("\"model\""));
    EXPECT_EQ(json::decode<DecisionRecord::Source>("\"rule\"").value(), DecisionRecord::Source::rule);
    // Matching is case-sensitive, and the next check shows that a number is not accepted in place
    // of the word.
    EXPECT_FALSE(json::decode<DecisionRecord::Source>("\"Rule\"").hasValue());
    EXPECT_FALSE(json::decode<DecisionRecord::Source>("0").hasValue());
}

TEST(DecisionRecord, JsonRoundTripNeedsEveryField)
{
    const DecisionRecord record { "Which folder?",  "Downloads", 0.82, DecisionRecord::Source::model,
                                  Verdict::confirm, 140 };
    const QByteArray text = json::encode(record).value();
    EXPECT_EQ(text,
              QByteArray(R"({"answer":"Downloads","confidence":0.82,"milliseconds":140,)"
                         R"("question":"Which folder?","source":"model","verdict":"confirm"})"));
    EXPECT_EQ(json::decode<DecisionRecord>(text).value(), record);
    EXPECT_FALSE(json::decode<DecisionRecord>(
                     R"({"answer":"a","confidence":1,"milliseconds":1,"question":"q","source":"rule"})")
                     .hasValue());
    // Same text as the previous check plus a verdict, but with an unknown word: it fails the whole
    // decode instead of falling back to some default.
    EXPECT_FALSE(
        json::decode<DecisionRecord>(
            R"({"answer":"a","confidence":1,"milliseconds":1,"question":"q","source":"rule","verdict":"go"})")
            .hasValue());
}

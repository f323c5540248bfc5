/*
 * Checks how the latest result of a step is looked up, and how Records and EarlierResult compare,
 * hash and travel through JSON. The lookup works on a list in order of arrival, and the JSON form
 * is strict: a key may hold an empty list but may not be left out.
 */
#include "OrvaneSpec/Agent/Records.h"

#include "OrvaneSpec/Json/Coding.h"

#include <gtest/gtest.h>

using namespace orvane;

namespace {
EarlierResult result(std::optional<int> step, const char *producer)
{
    return EarlierResult { step, QString::fromUtf8(producer), Provenance::personal, {} };
}
} // namespace

TEST(EarlierResult, LatestIsTheLastResultOfThatStep)
{
    // Step 1 appears at positions 0 and 2; the later one, "again", has to win over "first".
    const QList<EarlierResult> results { result(1, "first"), result(2, "second"), result(1, "again"),
                                         result(std::nullopt, "loose") };
    EXPECT_EQ(EarlierResult::latest(1, results)->producer, QStringLiteral("again"));
    EXPECT_EQ(EarlierResult::latest(2, results)->producer, QStringLiteral("second"));
    EXPECT_FALSE(EarlierResult::latest(3, results));
    // A result without a step is never picked, not even for step 0.
    EXPECT_FALSE(EarlierResult::latest(0, results));
    EXPECT_FALSE(EarlierResult::latest(1, {}));
}

TEST(Records, OrderOfItemsMatters)
{
    const Records ab { "files", { JSONValue("a"), JSONValue("b") } };
    const Records ba { "files", { JSONValue("b"), JSONValue("a") } };
    EXPECT_NE(ab, ba);
    EXPECT_NE(qHash(ab), qHash(ba));
}

TEST(Records, JsonNeedsBothKeys)
{
    // Keys are written in alphabetical order, so items precedes kind although kind is the first
    // member. A null item keeps its place in the list.
    const Records records { "table", { JSONValue::fromPairs({ { "row", 1 } }), JSONValue(nullptr) } };
    const QByteArray text = json::encode(records).value();
    EXPECT_EQ(text, QByteArray(R"({"items":[{"row":1},null],"kind":"table"})"));
    EXPECT_EQ(json::decode<Records>(text).value(), records);

    const auto empty = json::decode<Records>(R"({"kind":"table","items":[]})");
    ASSERT_TRUE(empty.hasValue());
    EXPECT_TRUE(empty->items.isEmpty());
    EXPECT_FALSE(json::decode<Records>(R"({"kind":"table"})").hasValue());
    EXPECT_FALSE(json::decode<Records>(R"({"items":[]})").hasValue());
}

TEST(EarlierResult, EqualityCoversEveryField)
{
    const EarlierResult base { 1, "reader", Provenance::web, { Records { "a", {} } } };
    // One copy for each of the four fields, each changed in that field alone. A field added to
    // EarlierResult needs a further copy here, or its part in equality and hash goes untested.
    QList<EarlierResult> variants(4, base);
    variants[0].step = std::nullopt;
    variants[1].producer = QStringLiteral("other");
    variants[2].provenance = Provenance::derived;
    variants[3].records.append(Records { "b", {} });
    for (const EarlierResult &other : variants) {
        EXPECT_NE(base, other);
        EXPECT_NE(qHash(base), qHash(other));
    }
}

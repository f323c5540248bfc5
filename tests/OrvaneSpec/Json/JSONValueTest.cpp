/*
 * Checks the value type for arbitrary JSON: reading text, writing it, asking for a member or a
 * whole number, and comparing. A value knows its kind, and its accessors return an empty result
 * for a value of another kind, which the tests check before reading through it. Parsing can fail
 * and reports that, while jsonText() has no failure to report and falls back to null.
 */
#include "OrvaneSpec/Json/JSONValue.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using orvane::JSONValue;

namespace {

// Reports a failed parse here and goes on with a null value, so the caller's own checks fail
// without reading a missing result.
JSONValue parsed(const char *text)
{
    auto value = JSONValue::parse(QByteArray(text));
    EXPECT_TRUE(value.hasValue()) << text;
    return value.hasValue() ? *value : JSONValue();
}

} // namespace

TEST(JSONValue, ReadsEveryKindAndWritesCompactText)
{
    const JSONValue value = parsed(R"([1, "two", null, true, {"x": 2.5}])");
    const auto elements = value.arrayValue();
    ASSERT_TRUE(elements);
    ASSERT_EQ(elements->size(), 5);
    EXPECT_EQ((*elements)[0].kind(), JSONValue::Kind::number);
    EXPECT_EQ((*elements)[1].kind(), JSONValue::Kind::string);
    EXPECT_EQ((*elements)[2].kind(), JSONValue::Kind::null);
    EXPECT_EQ((*elements)[3].kind(), JSONValue::Kind::boolean);
    EXPECT_EQ((*elements)[4].kind(), JSONValue::Kind::object);
    EXPECT_EQ(value.jsonText(), QStringLiteral(R"([1,"two",null,true,{"x":2.5}])"));
}

TEST(JSONValue, BooleansAndNumbersStayApart)
{
    EXPECT_EQ(parsed("true").kind(), JSONValue::Kind::boolean);
    EXPECT_EQ(parsed("1").kind(), JSONValue::Kind::number);
    // In C++ true converts to 1, so the constructors and the comparison have to keep the kinds
    // apart.
    EXPECT_NE(JSONValue(1), JSONValue(true));
    EXPECT_NE(JSONValue(1), JSONValue("1"));
}

TEST(JSONValue, FromPairsLaterKeyWins)
{
    const JSONValue value = JSONValue::fromPairs({ { "a", 1 }, { "a", 2 } });
    ASSERT_TRUE(value.objectValue());
    EXPECT_EQ(value.objectValue()->size(), 1u);
    EXPECT_EQ(value.member("a"), JSONValue(2));
}

TEST(JSONValue, TextSortsKeysAndKeepsSlashes)
{
    const JSONValue value = JSONValue::fromPairs({ { "b", "/Users/me/Downloads" }, { "a", JSONValue() } });
    EXPECT_EQ(value.jsonText(), QStringLiteral(R"({"a":null,"b":"/Users/me/Downloads"})"));
}

TEST(JSONValue, TextEscapesQuotesAndControlsButNotUnicode)
{
    // Quotes, line ends, tabs and other control characters are escaped, while the accented letter
    // is written as it is.
    const JSONValue value(QStringLiteral("say \"hi\"\n\t\u0001 café"));
    EXPECT_EQ(value.jsonText(), QStringLiteral("\"say \\\"hi\\\"\\n\\t\\u0001 café\""));
}

TEST(JSONValue, NumberTextIsShortestRoundTrip)
{
    // Plain digits are used from 0.0001 up to 1e15; 1e-5 and 1e16 switch to an exponent of at
    // least two digits. Whole numbers get no ".0", and negative zero keeps its sign.
    const struct {
        double number;
        const char *text;
    } cases[] = {
        { 1.0, "1" },
        { -0.0, "-0" },
        { 2.5, "2.5" },
        { 0.1, "0.1" },
        { 1e-4, "0.0001" },
        { 1e-5, "1e-05" },
        { 1e15, "1000000000000000" },
        { 1e16, "1e+16" },
        { 123456789.0, "123456789" },
        { -42.0, "-42" },
    };
    for (const auto &c : cases) {
        EXPECT_EQ(JSONValue(c.number).jsonText(), QString::fromLatin1(c.text)) << c.text;
        const auto back = JSONValue::parse(QByteArray(c.text));
        ASSERT_TRUE(back.hasValue()) << c.text;
        // The two zeros compare equal, so for -0.0 it is the text check above that proves the
        // sign.
        EXPECT_EQ(*back->numberValue(), c.number) << c.text;
    }
}

TEST(JSONValue, NonFiniteNumberAnywhereMakesTheWholeTextNull)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(JSONValue(nan).jsonText(), QStringLiteral("null"));
    // The infinity sits two levels down, yet the result is not [1,{"x":null}]: one such number
    // replaces the whole text.
    EXPECT_EQ(
        JSONValue::array({ 1, JSONValue::fromPairs({ { "x", std::numeric_limits<double>::infinity() } }) })
            .jsonText(),
        QStringLiteral("null"));
}

TEST(JSONValue, IntValueRoundsHalvesAwayAndStaysInRange)
{
    // -2^63 is the smallest 64-bit integer and fits, but 2^63 is one above the largest,
    // 9223372036854775807, and gives nothing. The range has to be tested before the conversion,
    // because casting a double that does not fit is undefined in C++. Strings and booleans are not
    // converted.
    const struct {
        JSONValue value;
        std::optional<qint64> whole;
    } cases[] = {
        { 2.5, 3 },
        { -2.5, -3 },
        { 2.4, 2 },
        { 1e19, std::nullopt },
        { -9223372036854775808.0, std::numeric_limits<qint64>::min() },
        { 9223372036854775808.0, std::nullopt },
        { std::numeric_limits<double>::quiet_NaN(), std::nullopt },
        { "3", std::nullopt },
        { true, std::nullopt },
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.value.intValue(), c.whole) << qPrintable(c.value.jsonText());
}

TEST(JSONValue, MemberOnlyOfObjects)
{
    // The name "0" does not act as an index into a list.
    EXPECT_FALSE(JSONValue::array({ 1 }).member("0"));
    EXPECT_FALSE(JSONValue("text").member("a"));
    EXPECT_FALSE(JSONValue::fromPairs({ { "a", 1 } }).member("b"));
    // A null member is a value, not an absence.
    EXPECT_EQ(JSONValue::fromPairs({ { "a", JSONValue() } }).member("a"), JSONValue());
}

TEST(JSONValue, EqualityAndHashAgree)
{
    EXPECT_EQ(JSONValue(0.0), JSONValue(-0.0));
    EXPECT_EQ(qHash(JSONValue(0.0)), qHash(JSONValue(-0.0)));

    const JSONValue one = JSONValue::fromPairs({ { "a", 1 }, { "b", "x" } });
    // The same members given in another order must make an equal value with the same hash.
    const JSONValue other = JSONValue::fromPairs({ { "b", "x" }, { "a", 1 } });
    EXPECT_EQ(one, other);
    EXPECT_EQ(qHash(one), qHash(other));

    // Canonically equivalent strings: precomposed é and e + combining acute.
    const JSONValue composed(QStringLiteral("caf\u00e9"));
    // Equality goes by canonical equivalence and not by code units, so the hash has to treat both
    // spellings alike; otherwise equal values could land in different buckets.
    const JSONValue decomposed(QStringLiteral("cafe\u0301"));
    EXPECT_EQ(composed, decomposed);
    EXPECT_EQ(qHash(composed), qHash(decomposed));

    const JSONValue nan(std::numeric_limits<double>::quiet_NaN());
    EXPECT_NE(nan, nan);
    EXPECT_NE(JSONValue::array({ 1, 2 }), JSONValue::array({ 2, 1 }));
    EXPECT_NE(JSONValue(), JSONValue(false));
}

TEST(JSONValue, ParseRejectsBadText)
{
    EXPECT_FALSE(JSONValue::parse("{\"a\":").hasValue());
    // A complete value followed by a second one is refused; the parser must not stop after the
    // first and ignore the rest.
    EXPECT_FALSE(JSONValue::parse("1 2").hasValue());
    EXPECT_FALSE(JSONValue::parse("").hasValue());
}

// Exact amounts of money: their plain and grouped writing (never rounded), the strict reading of amount
// texts, the reading of money a person or a model wrote, the locale's money format and the JSON form.
#include "OrvaneSpec/Documents/Money.h"

#include "OrvaneSpec/Json/Coding.h"
#include "tests/Support/GoldenForm.h"

#include <gtest/gtest.h>

using namespace orvane;

namespace {

// Exactly as many digits as a Decimal holds, so one more digit crosses the limit.
const QString thirtyEight = QStringLiteral("12345678901234567890123456789012345678");

Money money(const char *amount, const char *currency)
{
    // ASSERT cannot be used in a function that returns a value, so an unreadable amount is
    // reported by EXPECT and the test goes on with a default Decimal.
    const std::optional<Decimal> value = Decimal::read(QString::fromLatin1(amount));
    EXPECT_TRUE(value.has_value()) << amount;
    return Money(value.value_or(Decimal()), QString::fromLatin1(currency));
}

TEST(Money, PlacesOfCurrencies)
{
    // The case of the code does not matter, and an empty or unknown code counts two places.
    const std::pair<const char *, int> cases[] = { { "JPY", 0 }, { "jpy", 0 }, { "XOF", 0 }, { "BHD", 3 },
                                                   { "iqd", 3 }, { "USD", 2 }, { "", 2 },    { "ZZZ", 2 } };
    for (const auto &[code, places] : cases)
        EXPECT_EQ(Money::places(QString::fromLatin1(code)), places) << code;
}

TEST(Money, PlainAndGroupedWritingNeverRounds)
{
    struct Case {
        const char *amount;
        const char *currency;
        const char *plain;
        const char *text;
    };
    // The places of the currency are a minimum: 12.5 EUR is filled up to 12.50, while 12.345 USD
    // keeps its third place. The sign stands between code and digits and takes no part in the
    // grouping, and a zero loses its sign. Without a currency the text has no leading space.
    const Case cases[] = {
        { "12.5", "EUR", "12.50", "EUR 12.50" },
        { "1000", "JPY", "1000", "JPY 1,000" },
        { "0.125", "BHD", "0.125", "BHD 0.125" },
        { "12.345", "USD", "12.345", "USD 12.345" },
        { "-5", "EUR", "-5.00", "EUR -5.00" },
        { "1234567.5", "USD", "1234567.50", "USD 1,234,567.50" },
        { "999", "", "999.00", "999.00" },
        { "-1234", "GBP", "-1234.00", "GBP -1,234.00" },
        { "0.05", "USD", "0.05", "USD 0.05" },
        { "-0.00", "USD", "0.00", "USD 0.00" },
        { "12345678901234567890123456789012345678", "EUR", "12345678901234567890123456789012345678.00",
          "EUR 12,345,678,901,234,567,890,123,456,789,012,345,678.00" },
    };
    for (const Case &c : cases) {
        const Money m = money(c.amount, c.currency);
        EXPECT_EQ(m.plain(), QString::fromLatin1(c.plain)) << c.amount;
        EXPECT_EQ(m.text(), QString::fromLatin1(c.text)) << c.amount;
    }
    // Asking for 0 places does not cut the fraction: the 5 stays.
    EXPECT_EQ(Money::digits(*Decimal::read(u"1234.5"), 0, true), QStringLiteral("1,234.5"));
}

TEST(Money, ReadsOnlyAmountsWrittenPlainly)
{
    // Spaces and tabs around the amount are ignored, and one side of the point may be empty. What
    // is read comes out in one form, without needless zeros or a signed zero: 007.100 becomes 7.1.
    const std::pair<const char *, const char *> good[] = {
        { " 12.50\t", "12.5" },
        { "-3", "-3" },
        { ".5", "0.5" },
        { "5.", "5" },
        { "007.100", "7.1" },
        { "-0", "0" },
        { "1000", "1000" },
        { "0.000000000000000000000000000000000000000001", "0.000000000000000000000000000000000000000001" },
    };
    for (const auto &[text, plain] : good) {
        const std::optional<Decimal> read = Money::decimalPlain(QString::fromUtf8(text));
        ASSERT_TRUE(read.has_value()) << text;
        EXPECT_EQ(read->plain(), QString::fromLatin1(plain)) << text;
    }
    // A line break is refused although a space or tab at the end is not. The last two texts are
    // digits to QChar::isDigit, so a reader has to test for 0 to 9 itself to refuse them.
    const char *bad[] = { "1,250.00",
                          "12.50\n",
                          "1.2.3",
                          "3-4",
                          "+5",
                          "",
                          " ",
                          "-",
                          ".",
                          "$12",
                          "12 50",
                          "1e5",
                          "\xef\xbc\x91\xef\xbc\x92" /* full-width digits */,
                          "\xd9\xa1" /* Arabic one */ };
    for (const char *text : bad)
        EXPECT_FALSE(Money::decimalPlain(QString::fromUtf8(text)).has_value()) << text;

    // 38 significant digits are the most; a 39th is refused, never rounded away. Zeros around the
    // digits are no significant digits.
    EXPECT_EQ(Money::decimalPlain(thirtyEight)->plain(), thirtyEight);
    // 39 digits with no zero at either end, so none can be left out of the count.
    EXPECT_FALSE(Money::decimalPlain(thirtyEight + u'9').has_value());
    // The limit counts digits on both sides of the point together; moving them all behind it gains
    // no room.
    EXPECT_FALSE(Money::decimalPlain(QStringLiteral("0.") + thirtyEight + u'9').has_value());
    // The number before the point has 39 digits after its leading zeros, but the last is a zero
    // and can be held as a power of ten, which leaves 38.
    EXPECT_TRUE(
        Money::decimalPlain(QStringLiteral("000") + thirtyEight + QStringLiteral("0.000")).has_value());
}

TEST(Money, ReadsMoneyPeopleWrite)
{
    struct Case {
        const char *text;
        const char *currency;
        std::optional<std::pair<const char *, const char *>> money; // plain amount, currency
    };
    // A code of three letters in front wins over the currency passed in, which serves only when
    // the text has none. Commas are dropped wherever they stand, so 12,50 reads as 1250 and not as
    // twelve and a half. A code behind the amount, a currency sign, or a prefix of two letters or
    // with a digit gives nothing, and so do 39 digits.
    const Case cases[] = {
        { "usd 1,234.50", "EUR", std::pair { "1234.5", "USD" } },
        { "12.50", "eur", std::pair { "12.5", "EUR" } },
        { "GBP   7", "", std::pair { "7", "GBP" } },
        { "  CHF 12\t", "", std::pair { "12", "CHF" } },
        { "12,50", "EUR", std::pair { "1250", "EUR" } },
        { "12.50 USD", "EUR", std::nullopt },
        { "$12.50", "USD", std::nullopt },
        { "AB 7", "USD", std::nullopt },
        { "US1 7", "USD", std::nullopt },
        { "", "USD", std::nullopt },
        { "EUR 123456789012345678901234567890123456789", "", std::nullopt },
    };
    for (const Case &c : cases) {
        const std::optional<Money> read
            = Money::coded(QString::fromUtf8(c.text), QString::fromLatin1(c.currency));
        // ASSERT ends the test on a mismatch, so inside the branch below the expected pair is
        // known to be there.
        ASSERT_EQ(read.has_value(), c.money.has_value()) << c.text;
        if (read) {
            // This is the plain form of the Decimal, which is not filled up to the currency's
            // places: 12.5 here, where Money::plain() gives 12.50.
            EXPECT_EQ(read->amount.plain(), QString::fromLatin1(c.money->first)) << c.text;
            EXPECT_EQ(read->currency, QString::fromLatin1(c.money->second)) << c.text;
        }
    }
}

TEST(Money, AmountsCompareAsNumbers)
{
    EXPECT_EQ(money("1.5", "USD"), money("1.50", "usd"));
    // Needed for use as a hash key, since the two amounts are equal.
    EXPECT_EQ(qHash(money("1.5", "USD")), qHash(money("1.50", "USD")));
    // The constructor itself puts the code in capitals, which is why usd and USD compare equal
    // above.
    EXPECT_EQ(Money(Decimal(), "chf").currency, QStringLiteral("CHF"));
    EXPECT_NE(money("1.5", "USD"), money("1.51", "USD"));
    EXPECT_NE(money("1.5", "USD"), money("-1.5", "USD"));
    EXPECT_NE(money("1.5", "USD"), money("1.5", "EUR"));
    // The same digits, 15, with the point in another place: comparing digits alone would take them
    // for equal.
    EXPECT_NE(money("15", "USD"), money("1.5", "USD"));
    EXPECT_EQ(money("-0", "USD"), money("0.00", "USD"));
}

TEST(Money, FormattedAsTheLocaleWritesMoney)
{
    struct Case {
        const char *locale;
        const char *amount;
        const char *currency;
        const char *shown;
    };
    // The locale decides the separators, the side of the currency and its sign; where it has no
    // sign the code stands in, as for BHD. The space is a no-break one (00a0), and the yen sign is
    // the full-width one in Japanese only. The amounts of 38 digits would lose their end in a
    // double, which holds about 16, so the digits must not pass through one.
    const Case cases[] = {
        { "en_US", "1234.5", "USD", "$1,234.50" },
        { "de_DE", "1234.5", "USD", "1.234,50\u00a0$" },
        { "de_DE", "1234.5", "EUR", "1.234,50\u00a0\u20ac" },
        { "en_US", "0.125", "BHD", "BHD\u00a00.125" },
        { "de_DE", "0.125", "BHD", "0,125\u00a0BHD" },
        { "ja_JP", "1000", "JPY", "\uffe51,000" },
        { "en_US", "1000", "JPY", "\u00a51,000" },
        { "en_US", "12.345", "USD", "$12.345" }, // the amount's own places win over the currency's
        { "en_US", "1234.5", "", "1,234.50" },
        { "de_DE", "-1234.5", "", "-1.234,50" },
        { "en_US", "12345678901234567890123456789012345678", "USD",
          "$12,345,678,901,234,567,890,123,456,789,012,345,678.00" },
        { "de_DE", "12345678901234567890123456789012345678", "EUR",
          "12.345.678.901.234.567.890.123.456.789.012.345.678,00\u00a0\u20ac" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(money(c.amount, c.currency).formatted(QLocale(QString::fromLatin1(c.locale))),
                  QString::fromUtf8(c.shown))
            << c.locale << ' ' << c.amount << ' ' << c.currency;
}

TEST(Money, JsonFormIsStrict)
{
    orvane::testing::expectGoldenForm(money("1234.5", "USD"), QStringLiteral(ORVANE_GOLDEN_DIR),
                                      "money.json");

    // A key that Money does not know is passed over, whatever its type.
    const auto lower = json::decode<Money>(R"({"amount": "7", "currency": "gbp", "note": 1})");
    ASSERT_TRUE(lower.hasValue());
    EXPECT_EQ(*lower, money("7", "GBP"));

    // The strict reading applies here, so a comma is refused where Money::coded() would drop it.
    const auto comma = json::decode<Money>(R"({"amount": "12,50", "currency": "EUR"})");
    ASSERT_FALSE(comma.hasValue());
    EXPECT_EQ(comma.error().path, QStringLiteral("amount"));
    EXPECT_EQ(comma.error().message, QStringLiteral("12,50 is not an amount written plainly"));

    // The amount must be text, since a JSON number could already have lost digits. Both keys are
    // required, unlike in a picture's record, where a total may come without a currency.
    const char *refused[]
        = { R"({"amount": 12.5, "currency": "EUR"})", R"({"amount": "12.5"})", R"({"currency": "EUR"})",
            R"({"amount": "123456789012345678901234567890123456789", "currency": "EUR"})" };
    for (const char *text : refused)
        EXPECT_FALSE(json::decode<Money>(text).hasValue()) << text;
}

} // namespace

#include "OrvaneCore/Wording.h"

#include "OrvaneCore/NameOrder.h"
#include "OrvaneCore/ReferenceDate.h"

#include <QTimeZone>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>

using namespace orvane;

namespace {

// The C library's numeric locale set to German (decimal comma) for the life of the object.
class GermanNumbers {
public:
    GermanNumbers()
        : m_before(std::setlocale(LC_NUMERIC, nullptr))
    {
        m_set = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    }
    ~GermanNumbers() { std::setlocale(LC_NUMERIC, m_before.c_str()); }
    bool isSet() const { return m_set; }

private:
    std::string m_before;
    bool m_set = false;
};

TEST(Wording, GroupedNumbers)
{
    const std::pair<qint64, const char *> cases[] = {
        { 0, "0" },
        { 999, "999" },
        { 1000, "1,000" },
        { -1234, "-1,234" },
        { 1234567, "1,234,567" },
        { std::numeric_limits<qint64>::min(), "-9,223,372,036,854,775,808" },
    };
    for (const auto &[number, text] : cases)
        EXPECT_EQ(groupedNumber(number), QString::fromLatin1(text)) << number;
}

TEST(Wording, DecimalsAsTheCFormatWritesThemInAnyLocale)
{
    const GermanNumbers german;
    ASSERT_TRUE(german.isSet()) << "the de_DE.UTF-8 locale is not installed";
    const struct {
        double value;
        int places;
        const char *fixed;
        const char *decimal;
    } cases[] = {
        { 1.5, 2, "1.50", "1.5" },
        { 2.0, 1, "2.0", "2" },
        { 100.0, 1, "100.0", "100" },
        { 0.0, 0, "0", "0" },
        { -2.345, 1, "-2.3", "-2.3" },
        // Exact ties go to the even digit, as printf rounds them.
        { 1.25, 1, "1.2", "1.2" },
        { 2.5, 0, "2", "2" },
        { 0.125, 2, "0.12", "0.12" },
        { 1.35, 1, "1.4", "1.4" }, // 1.35 is stored just above the tie
        { 3.7, -1, "4", "4" },
    };
    for (const auto &c : cases) {
        EXPECT_EQ(fixedText(c.value, c.places), QString::fromLatin1(c.fixed)) << c.value;
        EXPECT_EQ(decimalText(c.places, c.value), QString::fromLatin1(c.decimal)) << c.value;
    }
}

TEST(Wording, NameLists)
{
    const QStringList five { "a", "b", "c", "d", "e" };
    const struct {
        QStringList names;
        qsizetype limit;
        const char *text;
    } cases[] = {
        { {}, 12, "" },
        { { "a" }, 12, "a" },
        { { "a", "b" }, 12, "a and b" },
        { five, 12, "a, b, c, d and e" },
        { five, 3, "a, b, c and 2 more" },
        { five, 2, "a, b and 3 more" },
        { { "a", "b", "c" }, 3, "a, b and c" },
        { { "a" }, 2, "a" },
        { {}, 2, "" },
        { five, 0, "a and 4 more" },
        { { "Mail", "Notes", "Photos" }, std::numeric_limits<qsizetype>::max(), "Mail, Notes and Photos" },
        { { "A", "B", "C", "D" }, std::numeric_limits<qsizetype>::max(), "A, B, C and D" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(nameList(c.names, c.limit), QString::fromLatin1(c.text)) << c.text;
    EXPECT_EQ(nameList({ "Mail", "Notes" }), QStringLiteral("Mail and Notes"));
    EXPECT_EQ(nameList(QStringList(1234, QStringLiteral("x")), 1), QStringLiteral("x and 1,233 more"));
}

TEST(Wording, ShortMinutesWithBareOrWrittenWholeHours)
{
    const struct {
        qint64 minutes;
        const char *bare;
        const char *withMinutes;
    } cases[] = {
        { 0, "0 min", "0 min" },
        { 59, "59 min", "59 min" },
        { 60, "1 h", "1 h 0 min" },
        { 61, "1 h 1 min", "1 h 1 min" },
        { 1439, "23 h 59 min", "23 h 59 min" },
        { 1500, "25 h", "25 h 0 min" },
    };
    for (const auto &c : cases) {
        EXPECT_EQ(shortMinutesText(c.minutes), QString::fromLatin1(c.bare)) << c.minutes;
        EXPECT_EQ(shortMinutesText(c.minutes, WholeHours::withMinutes), QString::fromLatin1(c.withMinutes))
            << c.minutes;
    }
}

TEST(Wording, ByteCountsInEveryStyleWithoutTheProcessLocale)
{
    const GermanNumbers german;
    ASSERT_TRUE(german.isSet()) << "the de_DE.UTF-8 locale is not installed";
    using S = ByteCountStyle;
    const struct {
        qint64 bytes;
        S style;
        const char *text;
    } cases[] = {
        // Sentences: whole KB, never a thousand of a unit.
        { -5, S::sentence, "0 bytes" },
        { 0, S::sentence, "0 bytes" },
        { 1, S::sentence, "1 byte" },
        { 999, S::sentence, "999 bytes" },
        { 1000, S::sentence, "1 KB" },
        { 1500, S::sentence, "2 KB" },
        { 999'499, S::sentence, "999 KB" },
        { 999'500, S::sentence, "1 MB" },
        { 1'234'567, S::sentence, "1.2 MB" },
        { 1'500'000, S::sentence, "1.5 MB" },
        { 2'000'000, S::sentence, "2 MB" },
        { 1'250'000, S::sentence, "1.2 MB" }, // a tie, as "%.1f" writes it
        { 100'000'000, S::sentence, "100 MB" },
        { 999'949'999, S::sentence, "999.9 MB" },
        { 999'950'000, S::sentence, "1 GB" },
        { 1'234'567'890, S::sentence, "1.23 GB" },
        { 1'500'000'000, S::sentence, "1.5 GB" },
        { 2'250'000'000, S::sentence, "2.25 GB" },
        { 9'994'999'999, S::sentence, "9.99 GB" },
        { 9'995'000'000, S::sentence, "10 GB" },
        { 999'995'000'000, S::sentence, "1 TB" },
        { 2'000'000'000'000, S::sentence, "2 TB" },
        // The platform's file and memory sizes.
        { 0, S::memory, "Zero KB" },
        { 0, S::file, "Zero KB" },
        { 0, S::fileNumeric, "0 bytes" },
        { 1, S::file, "1 byte" },
        { 999, S::file, "999 bytes" },
        { 1023, S::memory, "1,023 bytes" },
        { 1000, S::file, "1 KB" },
        { 1500, S::file, "2 KB" },
        { 1023 * 1024, S::memory, "1,023 KB" },
        { 999'999, S::file, "1 MB" },
        { 1'500'000, S::fileNumeric, "1.5 MB" },
        { 4LL << 30, S::memory, "4 GB" },
        { 1536LL << 20, S::memory, "1.5 GB" },
        { 7'260'000'000, S::file, "7.26 GB" },
        { 12'345'000'000, S::file, "12.35 GB" },
        { 1'000'000'000'000, S::file, "1 TB" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(byteCountText(c.bytes, c.style), QLatin1String(c.text)) << c.bytes;
    // Unsigned counts beyond the signed range read as its largest value.
    EXPECT_EQ(byteCountText(std::numeric_limits<quint64>::max(), S::memory), QStringLiteral("8 EB"));
    EXPECT_EQ(byteCountText(std::numeric_limits<quint64>::max(), S::sentence),
              QStringLiteral("9223372.04 TB"));
}

TEST(Wording, ScaledByteCountsForTheLocaleForms)
{
    const struct {
        quint64 bytes;
        double base;
        int unit;
        double figure;
        int digits;
    } cases[] = {
        { 999, 1000, -1, 999, 0 },          { 1000, 1000, 0, 1, 0 },
        { 999'999, 1000, 1, 1, 1 },         { 1'234'567, 1000, 1, 1.2, 1 },
        { 1536ULL << 20, 1024, 2, 1.5, 2 },
    };
    for (const auto &c : cases) {
        const ScaledByteCount scaled = scaleByteCount(c.bytes, c.base);
        EXPECT_EQ(scaled.unit, c.unit) << c.bytes;
        EXPECT_DOUBLE_EQ(scaled.figure, c.figure) << c.bytes;
        EXPECT_EQ(scaled.fractionDigits, c.digits) << c.bytes;
    }
    EXPECT_EQ(byteUnitName(0), QStringLiteral("KB"));
    EXPECT_EQ(byteUnitName(5), QStringLiteral("EB"));
}

TEST(Wording, DecimalNumbersReadWithAPointInAnyLocale)
{
    const GermanNumbers german;
    ASSERT_TRUE(german.isSet()) << "the de_DE.UTF-8 locale is not installed";
    const std::pair<const char *, double> good[] = {
        { "12.5", 12.5 }, { "-3", -3 }, { "1e3", 1000 }, { ".5", 0.5 }, { "0", 0 },
    };
    for (const auto &[text, value] : good) {
        EXPECT_EQ(parseDecimal(QByteArrayView(text)), std::optional<double>(value)) << text;
        EXPECT_EQ(parseDecimal(QString::fromLatin1(text)), std::optional<double>(value)) << text;
    }
    for (const char *bad : { "", "1,5", "1,000", " 1", "1 ", "+1", "ten", "0x10", "1.5.2" })
        EXPECT_EQ(parseDecimal(QString::fromLatin1(bad)), std::nullopt) << bad;
    // Digits of other scripts are not read as numbers.
    EXPECT_EQ(parseDecimal(QStringLiteral("\u0661\u0662")), std::nullopt);
    EXPECT_TRUE(std::isinf(*parseDecimal(QStringLiteral("inf"))));
}

TEST(NameOrder, NumbersByValueCaseAsideAndEnglishForTheCLocale)
{
    for (const QLocale &locale : { QLocale::c(), QLocale(QLocale::German, QLocale::Germany) }) {
        QStringList names { "file10", "File2", "file1", "alpha 10", "Alpha 9" };
        std::sort(names.begin(), names.end(), nameCollator(locale));
        EXPECT_EQ(names, QStringList({ "Alpha 9", "alpha 10", "file1", "File2", "file10" }))
            << locale.name().toStdString();
    }
    EXPECT_EQ(nameCollator(QLocale::c()).locale(), QLocale(QLocale::English, QLocale::UnitedStates));
}

TEST(ReferenceDate, IsTheFirstOf2001InUtc)
{
    EXPECT_EQ(referenceDate(), QDateTime(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc()));
    EXPECT_EQ(referenceDate().toSecsSinceEpoch(), referenceDateUnixSeconds);
}

} // namespace

// Counts, sizes, dates and the greeting, for an English and a German locale.
#include "OrvaneDesign/Format/OrvaneFormat.h"

#include <gtest/gtest.h>

namespace orvane::design {
namespace {

// Both locales are handed to the calls explicitly, so the expected separators and date order don't
// depend on the settings of the machine that runs the tests.
const QLocale us(QLocale::English, QLocale::UnitedStates);
const QLocale de(QLocale::German, QLocale::Germany);

// One row of a table. The actual text is computed while the table is being built, so every
// formatting call of a table has run before its first row is compared.
struct TextCase {
    const char *name;
    QString actual;
    QString expected;
};

// Compares all rows even after a mismatch, because EXPECT_EQ doesn't end the test. A failure is
// reported at this shared place, so the row's name is what tells which case broke. The std::string
// conversion lets the test library print readable text.
void expectAll(const std::vector<TextCase> &cases)
{
    for (const TextCase &c : cases)
        EXPECT_EQ(c.actual.toStdString(), c.expected.toStdString()) << c.name;
}

TEST(OrvaneFormatTest, NumbersAndCountedNounsFollowTheLocale)
{
    // Only exactly 1 takes the singular: 0 and -1 both get "files". The nouns stay as passed, and
    // the locale changes just the number. A negative number of decimals counts as none, so 3.14159
    // with -2 gives "3".
    expectAll({
        { "us grouping", OrvaneFormat::count(1234567, us), QStringLiteral("1,234,567") },
        { "de grouping", OrvaneFormat::count(1234567, de), QStringLiteral("1.234.567") },
        { "one", OrvaneFormat::count(1, "file", "files", us), QStringLiteral("1 file") },
        { "zero", OrvaneFormat::count(0, "file", "files", us), QStringLiteral("0 files") },
        { "minus one", OrvaneFormat::count(-1, "file", "files", us), QStringLiteral("-1 files") },
        { "two", OrvaneFormat::count(2, "file", "files", us), QStringLiteral("2 files") },
        { "de thousands", OrvaneFormat::count(2500, "file", "files", de), QStringLiteral("2.500 files") },
        { "negative decimals", OrvaneFormat::figure(3.14159, -2, us), QStringLiteral("3") },
        { "two decimals", OrvaneFormat::figure(3.14159, 2, us), QStringLiteral("3.14") },
        { "de decimals", OrvaneFormat::figure(3.14159, 2, de), QStringLiteral("3,14") },
    });
}

TEST(OrvaneFormatTest, FileAndMemorySizes)
{
    // German sizes carry a no-break space between number and unit, the US ones a plain space. The
    // two look alike in a failure message but don't compare equal.
    const QString nbsp = QStringLiteral("\u00A0");
    // File sizes step by 1000 and memory by 1024: 1536 × 1024 bytes are 1.5 × 1024², hence "1.5
    // MB". 999,999,999 bytes would round to 1000 MB, so the next unit is used. ~0ULL is about 18.4
    // EB but is capped at largestByteCount, which reads "9.22 EB".
    expectAll({
        { "zero", OrvaneFormat::bytes(0, us), QStringLiteral("0 bytes") },
        { "one byte", OrvaneFormat::bytes(1, us), QStringLiteral("1 byte") },
        { "bytes", OrvaneFormat::bytes(999, us), QStringLiteral("999 bytes") },
        { "kilobytes", OrvaneFormat::bytes(842'000, us), QStringLiteral("842 KB") },
        { "megabytes", OrvaneFormat::bytes(12'400'000, us), QStringLiteral("12.4 MB") },
        { "whole megabytes", OrvaneFormat::bytes(2'000'000, us), QStringLiteral("2 MB") },
        { "gigabytes", OrvaneFormat::bytes(1'234'000'000, us), QStringLiteral("1.23 GB") },
        { "rounds up a unit", OrvaneFormat::bytes(999'999'999, us), QStringLiteral("1 GB") },
        { "largest", OrvaneFormat::bytes(~0ULL, us),
          OrvaneFormat::bytes(OrvaneFormat::largestByteCount, us) },
        { "largest text", OrvaneFormat::bytes(~0ULL, us), QStringLiteral("9.22 EB") },
        { "de kilobytes fixed", OrvaneFormat::bytes(842'000, de), u"842" % nbsp % u"KB" },
        { "de megabytes", OrvaneFormat::bytes(12'400'000, de), u"12,4" % nbsp % u"MB" },
        { "de memory keeps kB", OrvaneFormat::memory(2048, de), u"2" % nbsp % u"kB" },
        { "memory is binary", OrvaneFormat::memory(1024ULL * 1024 * 1024, us), QStringLiteral("1 GB") },
        { "memory megabytes", OrvaneFormat::memory(1536ULL * 1024, us), QStringLiteral("1.5 MB") },
        { "count and size", OrvaneFormat::countAndSize(3, 12'400'000, "file", "files", us),
          QStringLiteral("3 files \u00B7 12.4 MB") },
    });
}

TEST(OrvaneFormatTest, TheKilobyteFixChangesOnlyTheKilobyteUnit)
{
    // The unit is changed when it follows a plain or no-break space or is the whole text. The kind
    // of space is kept, and "12kB" stays as it is because nothing separates the unit from the
    // digits.
    expectAll({
        { "space", OrvaneFormat::fixKilobytes("12 kB"), QStringLiteral("12 KB") },
        { "no-break space", OrvaneFormat::fixKilobytes(QStringLiteral("12\u00A0kB")),
          QStringLiteral("12\u00A0KB") },
        { "alone", OrvaneFormat::fixKilobytes("kB"), QStringLiteral("KB") },
        { "glued", OrvaneFormat::fixKilobytes("12kB"), QStringLiteral("12kB") },
        { "megabytes", OrvaneFormat::fixKilobytes("12 MB"), QStringLiteral("12 MB") },
    });
}

TEST(OrvaneFormatTest, BytePartsAndGaugeBytes)
{
    // Number and unit come back separately, without the space between them. The decimal sign still
    // follows the locale, and the German kilobyte unit is "KB" here too.
    EXPECT_EQ(OrvaneFormat::byteParts(12'400'000, us), (ByteParts { "12.4", "MB" }));
    EXPECT_EQ(OrvaneFormat::byteParts(12'400'000, de), (ByteParts { "12,4", "MB" }));
    EXPECT_EQ(OrvaneFormat::byteParts(842'000, de), (ByteParts { "842", "KB" }));
    EXPECT_EQ(OrvaneFormat::byteParts(5, us), (ByteParts { "5", "bytes" }));

    // From 100 on the fraction goes, so 123.4 becomes "123". 99.5 is still below that limit and
    // must not be rounded up to 100.
    expectAll({
        { "drops fraction from 100", OrvaneFormat::gaugeBytes(123'400'000, us), QStringLiteral("123 MB") },
        { "keeps it below 100", OrvaneFormat::gaugeBytes(12'300'000, us), QStringLiteral("12.3 MB") },
        { "99.5 stays", OrvaneFormat::gaugeBytes(99'500'000, us), QStringLiteral("99.5 MB") },
        { "de gauge", OrvaneFormat::gaugeBytes(123'400'000, de), QStringLiteral("123 MB") },
    });
}

TEST(OrvaneFormatTest, JoinsPresentNonEmptyParts)
{
    // Both a missing part and an empty one are skipped along with their separator, so no dot is
    // left dangling between the two words.
    EXPECT_EQ(
        OrvaneFormat::joined({ QStringLiteral("First"), std::nullopt, QString(), QStringLiteral("Second") }),
        QStringLiteral("First \u00B7 Second"));
    // A lone space is not empty, so it is kept: the result starts with that space followed by the
    // separator's own.
    EXPECT_EQ(OrvaneFormat::joined({ QStringLiteral(" "), QStringLiteral("x") }),
              QStringLiteral("  \u00B7 x"));
    EXPECT_EQ(OrvaneFormat::joined(std::vector<std::optional<QString>> {}), QString());
    EXPECT_EQ(OrvaneFormat::joined({ std::nullopt, QString() }), QString());
}

TEST(OrvaneFormatTest, GreetingByHour)
{
    // Berlin is one hour ahead of UTC on this date. 5:00 there is 4:00 UTC, so reading the UTC
    // hour would give "Up late?" instead of "Good morning".
    const QTimeZone berlin("Europe/Berlin");
    // The rows sit on both sides of each change of greeting, at 5, 12, 17 and 0 o'clock, so a
    // limit moved by one minute or hour fails.
    const struct {
        int hour;
        int minute;
        const char *greeting;
    } cases[] = {
        { 4, 59, "Up late?" },       { 5, 0, "Good morning" },     { 11, 59, "Good morning" },
        { 12, 0, "Good afternoon" }, { 16, 59, "Good afternoon" }, { 17, 0, "Good evening" },
        { 23, 59, "Good evening" },  { 0, 0, "Up late?" },
    };
    for (const auto &c : cases) {
        const QDateTime local(QDate(2026, 3, 1), QTime(c.hour, c.minute), berlin);
        // The same moment given in UTC is still greeted by the Berlin hour.
        EXPECT_EQ(OrvaneFormat::greeting(local.toUTC(), berlin).toStdString(), c.greeting)
            << c.hour << ":" << c.minute;
    }
}

TEST(OrvaneFormatTest, RelativeTimesInTheLocalesEnglishForm)
{
    // A fixed reference keeps the results independent of the clock. Fifteen days are two full
    // weeks and a day, hence "2 weeks ago", and a moment after the reference is treated as now.
    const QDateTime reference(QDate(2026, 5, 10), QTime(12, 0), Qt::UTC);
    for (const QLocale &locale : { us, de }) {
        expectAll({
            { "now", OrvaneFormat::ago(reference, reference, locale), QStringLiteral("now") },
            { "seconds", OrvaneFormat::ago(reference.addSecs(-30), reference, locale),
              QStringLiteral("30 seconds ago") },
            { "hours", OrvaneFormat::ago(reference.addSecs(-2 * 3600), reference, locale),
              QStringLiteral("2 hours ago") },
            { "yesterday", OrvaneFormat::ago(reference.addDays(-1), reference, locale),
              QStringLiteral("yesterday") },
            { "weeks", OrvaneFormat::ago(reference.addDays(-15), reference, locale),
              QStringLiteral("2 weeks ago") },
            { "future is now", OrvaneFormat::ago(reference.addSecs(3600), reference, locale),
              OrvaneFormat::ago(reference, reference, locale) },
        });
    }
}

TEST(OrvaneFormatTest, DaysUseRelativeWordsAndOneFormatterPerLocaleAndZone)
{
    const QTimeZone utc("UTC");
    const QTimeZone tokyo("Asia/Tokyo");
    // The real clock is needed because day() takes no reference time to judge "today" by.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // Other tests of this program format days too, and the cache outlives them.
    OrvaneFormat::forgetDayFormatters();
    const QString today = OrvaneFormat::day(now, us, utc);
    EXPECT_TRUE(today.startsWith(QStringLiteral("Today"))) << today.toStdString();
    // Called just for its effect on the cache: the same locale and zone reuse the formatter, so
    // the count stays at 1. Another zone with the same locale adds a second one.
    OrvaneFormat::day(now.addDays(-1), us, utc);
    EXPECT_EQ(OrvaneFormat::cachedDayFormatters(), 1);
    OrvaneFormat::day(now, us, tokyo);
    EXPECT_EQ(OrvaneFormat::cachedDayFormatters(), 2);

    // An old date in German region order but English words.
    const QDateTime old(QDate(2020, 2, 3), QTime(14, 5), Qt::UTC);
    // Too old for a relative word, so the full date appears. Only the start and the time are
    // checked, which leaves the text joining them free.
    const QString german = OrvaneFormat::day(old, de, utc);
    EXPECT_TRUE(german.startsWith(QStringLiteral("3 Feb 2020"))) << german.toStdString();
    EXPECT_TRUE(german.contains(QStringLiteral("14:05"))) << german.toStdString();
    const QString american = OrvaneFormat::day(old, us, utc);
    EXPECT_TRUE(american.startsWith(QStringLiteral("Feb 3, 2020"))) << american.toStdString();
}

TEST(OrvaneFormatTest, ShortKinds)
{
    EXPECT_EQ(OrvaneFormat::shortKind("report.pdf", "com.adobe.pdf"), QStringLiteral("PDF"));
    EXPECT_EQ(OrvaneFormat::shortKind("photo.JPG", "no.such.type"), QStringLiteral("JPG"));
    // With neither an extension nor a known type there is nothing to name, and the result is
    // empty.
    EXPECT_EQ(OrvaneFormat::shortKind("README", "no.such.type"), QString());
    const auto description = OrvaneFormat::kindDescription("com.adobe.pdf");
    ASSERT_TRUE(description.has_value());
    // An eight-character extension is too long to serve as a short kind, so the type's description
    // is used with its first letter capitalised. The expected text is built from that description
    // instead of being spelled out.
    const QString longName = OrvaneFormat::shortKind("slides.keynote7", "com.adobe.pdf");
    EXPECT_EQ(longName, description->left(1).toUpper() + description->mid(1));
    EXPECT_EQ(OrvaneFormat::kindDescription("no.such.type"), std::nullopt);

    // A bundle is named by its type, though its extension is short; an app is one, by the identifier
    // the library really stores for it.
    const auto bundle = OrvaneFormat::kindDescription("com.apple.bundle");
    // Stops the test here when there is no description, since the optional is dereferenced below.
    ASSERT_TRUE(bundle.has_value());
    EXPECT_EQ(OrvaneFormat::shortKind("Tool.app", "com.apple.bundle"),
              bundle->left(1).toUpper() + bundle->mid(1));
    EXPECT_EQ(OrvaneFormat::shortKind("Tool.app", "com.apple.application-bundle"),
              QStringLiteral("Application"));
}

} // namespace
} // namespace orvane::design

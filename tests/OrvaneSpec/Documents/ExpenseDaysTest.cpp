// Day texts and the phrases of the periods they cover, in the region's order, at noon GMT so that no
// time zone moves a day.
#include "OrvaneSpec/Documents/ExpenseDays.h"

#include <QTimeZone>

#include <ctime>
#include <gtest/gtest.h>

using namespace orvane;

namespace {

using Day = ExpenseDays::Day;

TEST(ExpenseDays, ReadsDayTexts)
{
    // These rows fit a reading by dash-separated pieces where a piece that is no number drops out
    // and exactly three numbers must remain. So the x and the doubled dash do no harm, while
    // 03T12:00, a 3 with a space before it and a year too large for an integer leave two numbers,
    // and a fourth number is one too many. Year 0 counts as a year.
    const std::pair<const char *, std::optional<Day>> cases[] = {
        { "2026-10-03", Day { 2026, 10, 3 } },
        { "x-2026-10-03", Day { 2026, 10, 3 } },
        { "2026--10-03-", Day { 2026, 10, 3 } },
        // A day the month does not have is as malformed as a month 13.
        { "2026-02-31", std::nullopt },
        { "2026-04-31", std::nullopt },
        { "2026-02-29", std::nullopt },
        { "1900-02-29", std::nullopt },
        { "2024-02-29", Day { 2024, 2, 29 } },
        { "2000-02-29", Day { 2000, 2, 29 } },
        { "2026-12-31", Day { 2026, 12, 31 } },
        { "0-1-1", Day { 0, 1, 1 } },
        { "", std::nullopt },
        { "2026-10", std::nullopt },
        { "2026/10/03", std::nullopt },
        { "2026-13-01", std::nullopt },
        { "2026-00-01", std::nullopt },
        { "2026-10-32", std::nullopt },
        { "2026-10-00", std::nullopt },
        { "2026-10-03T12:00", std::nullopt },
        { "2026-10-03-04", std::nullopt },
        { "2026-10- 3", std::nullopt },
        { "99999999999999999999-10-03", std::nullopt },
    };
    for (const auto &[text, day] : cases)
        EXPECT_EQ(ExpenseDays::parseDay(QString::fromLatin1(text)), day) << text;
    // Month and day are both larger in the earlier day here, so the year has to be compared first.
    EXPECT_LT((Day { 2025, 12, 31 }), (Day { 2026, 1, 1 }));
    // The same for the next step: 31 is more than 1, yet January comes first, so the month decides
    // before the day.
    EXPECT_LT((Day { 2026, 1, 31 }), (Day { 2026, 2, 1 }));
}

TEST(ExpenseDays, SpansInTheRegionsOrder)
{
    struct Case {
        QStringList texts;
        const char *us;
        const char *gb;
    };
    // The texts come unsorted, so a span runs from the earliest to the latest day and not from the
    // first to the last text. A month or year that both ends share is written once. Repeated days
    // collapse into one, and texts that are no day are passed over: 2026-02-31 beside 2026-03-01
    // leaves the single day March 1.
    const Case cases[] = {
        { { "2026-10-03", "2026-10-07", "2026-10-05" }, "October 3 to 7, 2026", "3 to 7 October 2026" },
        { { "2026-11-03", "2026-10-28" }, "October 28 to November 3, 2026", "28 October to 3 November 2026" },
        { { "2026-01-02", "2025-12-30" },
          "December 30, 2025 to January 2, 2026",
          "30 December 2025 to 2 January 2026" },
        { { "2026-10-03" }, "October 3, 2026", "3 October 2026" },
        { { "2026-10-03", "2026-10-03", "nothing" }, "October 3, 2026", "3 October 2026" },
        { { "2026-02-31", "2026-03-01" }, "March 1, 2026", "1 March 2026" },
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ExpenseDays::span(c.texts, QLocale(QStringLiteral("en_US"))), QString::fromLatin1(c.us))
            << c.us;
        EXPECT_EQ(ExpenseDays::span(c.texts, QLocale(QStringLiteral("en_GB"))), QString::fromLatin1(c.gb))
            << c.gb;
    }
    // German users get English words in their region's order.
    EXPECT_EQ(ExpenseDays::span({ "2026-10-03", "2026-10-07" }, QLocale(QStringLiteral("de_DE"))),
              QStringLiteral("3 to 7 October 2026"));
    // With no readable day among the texts there is no phrase at all, which a caller can tell from
    // an empty one.
    EXPECT_EQ(ExpenseDays::span({ "", "2026-10", "2026/10/03" }, QLocale(QStringLiteral("en_US"))),
              std::nullopt);
    EXPECT_EQ(ExpenseDays::shown(QStringLiteral("2026-10-03"), QLocale(QStringLiteral("en_GB"))),
              QStringLiteral("3 October 2026"));
    EXPECT_EQ(ExpenseDays::shown(QStringLiteral("yesterday"), QLocale(QStringLiteral("en_GB"))),
              std::nullopt);
}

TEST(ExpenseDays, MonthSpans)
{
    // Days within one month give that month alone. Otherwise the first and last month are named
    // and those between are not: October, November and December read as October to December. The
    // year stands once unless the ends differ in it.
    const std::pair<QStringList, std::optional<QString>> cases[] = {
        { { "2025-12-30", "2026-02-02" }, QStringLiteral("December 2025 to February 2026") },
        { { "2026-10-01", "2026-10-31" }, QStringLiteral("October 2026") },
        { { "2026-12-01", "2026-10-31", "2026-11-15" }, QStringLiteral("October to December 2026") },
        { { "2026-13-01" }, std::nullopt },
    };
    for (const auto &[texts, phrase] : cases)
        EXPECT_EQ(ExpenseDays::months(texts), phrase) << qPrintable(texts.join(u' '));
}

TEST(ExpenseDays, NoTimeZoneShiftsADay)
{
    // A null array means the variable was not set, an empty one that it was set to nothing; the
    // restoring at the end needs that difference.
    const QByteArray before = qgetenv("TZ");
    // Kiritimati is 14 hours ahead of GMT, so noon GMT on October 3 is already 02:00 on October 4
    // there. A phrase written in local time would name the wrong day.
    for (const char *zone : { "Pacific/Kiritimati", "America/Adak", "UTC" }) {
        qputenv("TZ", zone);
        ::tzset();
        const Day day { 2026, 10, 3 };
        // The expected moment names UTC itself, so it does not move with the TZ set above.
        EXPECT_EQ(day.date(), QDateTime(QDate(2026, 10, 3), QTime(12, 0), QTimeZone::utc())) << zone;
        EXPECT_EQ(ExpenseDays::span({ "2026-10-03", "2026-10-07" }, QLocale(QStringLiteral("en_US"))),
                  QStringLiteral("October 3 to 7, 2026"))
            << zone;
        // A slip of one day back would change the year here as well.
        EXPECT_EQ(ExpenseDays::longPhrase(QLocale(QStringLiteral("en_US")), Day { 2026, 1, 1 }),
                  QStringLiteral("January 1, 2026"))
            << zone;
    }
    // The checks in the loop are EXPECT and not ASSERT, so a failed one does not skip this. Later
    // tests in the same process would otherwise run in the last zone.
    if (before.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", before);
    ::tzset();
}

} // namespace

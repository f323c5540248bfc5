/*
 * Pins down how distances, dates, days and times are worded for a region while the words
 * themselves stay English. A German locale keeps its region and loses its language, so it gives
 * English month names in the German order and on a 24-hour clock. WrittenDates works on text,
 * filling a template or rewriting the dates found inside a sentence. WhenWords is built from a
 * zone and a locale and turns moments into words. The tests share three locales and one UTC
 * moment, none of which they change.
 */
#include "OrvaneSpec/Library/Formats.h"
#include "OrvaneSpec/Library/WhenWords.h"
#include "tests/Support/QtPrinting.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace orvane {
namespace {

const QLocale us(QLocale::English, QLocale::UnitedStates);
const QLocale gb(QLocale::English, QLocale::UnitedKingdom);
const QLocale de(QLocale::German, QLocale::Germany);

// Monday 5 February 2024, 14:05 in Greenwich.
const QDateTime monday(QDate(2024, 2, 5), QTime(14, 5), Qt::UTC);

const QString thin = QStringLiteral("\u2009\u2013\u2009"); // thin space, en dash, thin space
const QString pm = QStringLiteral("\u202FPM"); // ICU puts a narrow no-break space before the marker

} // namespace

// The region has to survive the change of language because number form, date order and currency
// hang on it.
TEST(EnglishLocale, KeepsEnglishAndReplacesOtherLanguagesKeepingTheRegion)
{
    EXPECT_EQ(inEnglish(gb), gb);
    EXPECT_EQ(inEnglish(QLocale(QLocale::English, QLocale::India)).territory(), QLocale::India);
    EXPECT_EQ(inEnglish(de), QLocale(QLocale::English, QLocale::Germany));
    EXPECT_EQ(englishLocaleName(de), QStringLiteral("en_DE"));
    EXPECT_EQ(englishLocaleName(QLocale(QLocale::Japanese, QLocale::Japan)), QStringLiteral("en_JP"))
        << "the region stays even where Qt has no English form for it";
    EXPECT_EQ(englishLocaleName(QLocale(QLocale::Chinese, QLocale::TraditionalHanScript, QLocale::Taiwan)),
              QStringLiteral("en_TW"));
    // The C locale has no region, so the name is the bare language with no underscore or suffix.
    EXPECT_EQ(englishLocaleName(QLocale::c()), QStringLiteral("en"));
    EXPECT_EQ(currencyCode(de), QStringLiteral("EUR"));
    EXPECT_EQ(currencyCode(gb), QStringLiteral("GBP"));
    // No region means no currency. QString() compares equal to any empty string, so this does not
    // tell null from empty.
    EXPECT_EQ(currencyCode(QLocale::c()), QString());
}

// The inputs are metres. 120 m is about 394 ft, written as 400 ft, and about 131 yd, written as
// 150 yd, so short distances are rounded coarsely. 5300 m is about 3.29 miles, written with one
// decimal as 3.3 mi.
TEST(Distance, RoadUnitsOfTheRegionInEnglish)
{
    EXPECT_EQ(Distance::words(120, us), QStringLiteral("400 ft"));
    EXPECT_EQ(Distance::words(5300, us), QStringLiteral("3.3 mi"));
    EXPECT_EQ(Distance::words(120, gb), QStringLiteral("150 yd"));
    EXPECT_EQ(Distance::words(5300, de), QStringLiteral("5,3 km")) << "German numbers, English unit words";
    // NaN needs its own case because every ordered comparison with it is false, so a plain test
    // for "less than zero" would let it through. Both bad values must read as a distance of zero.
    for (const double bad : { -12.0, std::numeric_limits<double>::quiet_NaN() }) {
        EXPECT_EQ(Distance::words(bad, us), Distance::words(0, us));
        EXPECT_EQ(Distance::words(bad, de), QStringLiteral("0 m"));
    }
}

TEST(WrittenDates, TemplatesFollowTheRegion)
{
    EXPECT_EQ(WrittenDates::dateTemplate(us), QStringLiteral("{m} {d}, {y}"));
    EXPECT_EQ(WrittenDates::dateTemplate(gb), QStringLiteral("{d} {m} {y}"));
    EXPECT_EQ(WrittenDates::dateTemplate(de), QStringLiteral("{d} {m} {y}"));
    EXPECT_EQ(WrittenDates::write(7, QStringLiteral("May"), QStringLiteral("2026"), gb),
              QStringLiteral("7 May 2026"));
    EXPECT_EQ(WrittenDates::write(7, QStringLiteral("May"), QStringLiteral("2026"), us),
              QStringLiteral("May 7, 2026"));
    // The values look like placeholders on purpose. Replacing one placeholder after another would
    // turn "{d} {m} {y}" into "7 {y} {y}" and then "7 {d} {d}"; the expected text needs a single
    // pass over the template.
    EXPECT_EQ(WrittenDates::write(7, QStringLiteral("{y}"), QStringLiteral("{d}"), gb),
              QStringLiteral("7 {y} {d}"))
        << "the month and year are inserted as they stand, never filled in again";
}

TEST(WrittenDates, RewritesEveryWrittenDateAndNothingElse)
{
    struct Case {
        const char *text;
        // A reference is enough here, as the locales are constants of the file and outlive the
        // table.
        const QLocale &locale;
        const char *rewritten;
    };
    // The comma after the day is optional on reading, and a leading zero is dropped on writing.
    // Text stays untouched when the day is outside the month, the month is abbreviated or in lower
    // case, or the year has two digits. "32 March 2001" also guards against matching from its
    // second digit, which would find "2 March 2001".
    const Case cases[] = {
        { "Due 3 February 2001.", us, "Due February 3, 2001." },
        { "Due February 3, 2001.", gb, "Due 3 February 2001." },
        { "February 3 2001", de, "3 February 2001" },
        { "on 03 March 1999", gb, "on 3 March 1999" },
        { "From 1 May 2026 to June 2, 2026 inclusive", us, "From May 1, 2026 to June 2, 2026 inclusive" },
        { "From 1 May 2026 to June 2, 2026 inclusive", gb, "From 1 May 2026 to 2 June 2026 inclusive" },
        { "32 March 2001 and 0 March 2001", us, "32 March 2001 and 0 March 2001" },
        { "3 march 2001", us, "3 march 2001" },
        { "3 Feb 2001", us, "3 Feb 2001" },
        { "3 February 01", us, "3 February 01" },
        { "no dates here", us, "no dates here" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(WrittenDates::local(QString::fromUtf8(c.text), c.locale), QString::fromUtf8(c.rewritten))
            << c.text;
}

TEST(WhenWords, StoresTheEnglishFormAndComparesByZoneAndLocale)
{
    // The German locale is stored as English with the region Germany, so it equals words built
    // from that English locale directly. A different zone or a different region makes the words
    // unequal.
    const WhenWords german(QTimeZone("Europe/Berlin"), de);
    EXPECT_EQ(german.locale(), QStringLiteral("en_DE"));
    EXPECT_EQ(german, WhenWords(QTimeZone("Europe/Berlin"), QLocale(QLocale::English, QLocale::Germany)));
    EXPECT_NE(german, WhenWords(QTimeZone("Europe/Paris"), de));
    EXPECT_NE(german, WhenWords(QTimeZone("Europe/Berlin"), gb));
}

TEST(WhenWords, DatesAndDaysPerLocale)
{
    struct Case {
        const char *name;
        QLocale locale;
        const char *date;
        const char *day;
        const char *shortDay;
        const char *dayWithYear;
        const char *time;
    };
    // The de_DE row has the same texts as en_GB: the language is English in both, and both regions
    // put the day before the month and use 24 hours.
    const Case cases[] = {
        { "en_US", us, "February 5, 2024", "Monday, February 5", "Mon, Feb 5", "Monday, February 5, 2024",
          "2:05\u202FPM" },
        { "en_GB", gb, "5 February 2024", "Monday, 5 February", "Mon, 5 Feb", "Monday, 5 February 2024",
          "14:05" },
        { "de_DE", de, "5 February 2024", "Monday, 5 February", "Mon, 5 Feb", "Monday, 5 February 2024",
          "14:05" },
    };
    for (const Case &c : cases) {
        // With UTC as the user's zone the shared moment keeps its own day and hour, 14:05 on
        // Monday.
        const WhenWords words(QTimeZone::utc(), c.locale);
        EXPECT_EQ(words.date(monday), QString::fromUtf8(c.date)) << c.name;
        EXPECT_EQ(words.day(monday), QString::fromUtf8(c.day)) << c.name;
        EXPECT_EQ(words.shortDay(monday), QString::fromUtf8(c.shortDay)) << c.name;
        EXPECT_EQ(words.dayWithYear(monday), QString::fromUtf8(c.dayWithYear)) << c.name;
        EXPECT_EQ(words.weekday(monday), QStringLiteral("Monday")) << c.name;
        EXPECT_EQ(words.time(monday), QString::fromUtf8(c.time)) << c.name;
    }
    // The user's zone decides the day: 23:30 in Greenwich is already Tuesday in Tokyo.
    const QDateTime late(QDate(2024, 2, 5), QTime(23, 30), Qt::UTC);
    // Tokyo is nine hours ahead, so 23:30 on Monday becomes 08:30 on Tuesday.
    EXPECT_EQ(WhenWords(QTimeZone("Asia/Tokyo"), gb).weekday(late), QStringLiteral("Tuesday"));
}

TEST(WhenWords, DayAndTimeShowsTheYearOnlyWhenAsked)
{
    const WhenWords words(QTimeZone::utc(), gb);
    const QDateTime lastYear = monday.addYears(-1);
    // The flag alone decides: the year is left out even though this date, 5 February 2023, lies in
    // another year than the shared moment.
    EXPECT_FALSE(words.dayAndTime(lastYear, false).contains(u"2023"));
    EXPECT_TRUE(words.dayAndTime(lastYear, true).contains(u"2023"));
    EXPECT_TRUE(words.dayAndTime(monday, false).contains(u"14:05"));
    EXPECT_TRUE(
        WhenWords(QTimeZone::utc(), us).dayAndTime(monday, false).contains(QStringLiteral("2:05") + pm));
}

TEST(WhenWords, ClockTimeOfNoDayIsTheSameInEveryZone)
{
    // An hour and minute without a date name no moment, so there is nothing to convert between
    // zones. Shifting 14:05 by the zone's offset would make these texts differ.
    for (const char *zone : { "America/Los_Angeles", "Asia/Kolkata", "UTC" }) {
        EXPECT_EQ(WhenWords(QTimeZone(zone), us).time(14, 5), QStringLiteral("2:05") + pm) << zone;
        EXPECT_EQ(WhenWords(QTimeZone(zone), de).time(14, 5), QStringLiteral("14:05")) << zone;
    }
    // 25:00 wraps past midnight to 01:00 instead of giving an empty or invalid time.
    EXPECT_EQ(WhenWords(QTimeZone::utc(), gb).time(25, 0), QStringLiteral("01:00"))
        << "lenient, as the calendar is";
}

TEST(WhenWords, SpansWithinADayUseAnIntervalElseTwoTimes)
{
    const WhenWords american(QTimeZone::utc(), us);
    const WhenWords british(QTimeZone::utc(), gb);
    const QDateTime later = monday.addSecs(3900); // 15:10
    // Both times fall in the afternoon, so the interval writes the PM marker once, after the
    // second time.
    EXPECT_EQ(american.span(monday, later), QStringLiteral("2:05") + thin + QStringLiteral("3:10") + pm);
    // The British interval has a bare en dash. The thin spaces around the dash in the two cases
    // below show that those were joined from two separate times.
    EXPECT_EQ(british.span(monday, later), QStringLiteral("14:05\u201315:10"));
    EXPECT_EQ(american.span(monday, monday), QStringLiteral("2:05") + pm) << "an interval of one moment";
    EXPECT_EQ(british.span(later, monday), QStringLiteral("15:10") + thin + QStringLiteral("14:05"))
        << "a start after the end: the two times in the order given";
    // The end is 25 hours and 5 minutes after the start. Only the clock times appear, so the text
    // itself does not say that the end is on the next day.
    EXPECT_EQ(british.span(monday, later.addDays(1)),
              QStringLiteral("14:05") + thin + QStringLiteral("15:10"));
}

TEST(WhenWords, RangesOfDays)
{
    const WhenWords british(QTimeZone::utc(), gb);
    // Two moments on the same day collapse to that one day instead of "Monday to Monday".
    EXPECT_EQ(british.days(monday, monday.addSecs(3600)), british.day(monday));
    EXPECT_EQ(british.days(monday.addDays(-6), monday),
              QStringLiteral("Tuesday, 30 January to Monday, 5 February"));
    EXPECT_EQ(WhenWords(QTimeZone::utc(), us).days(monday, monday.addDays(2)),
              QStringLiteral("Monday, February 5 to Wednesday, February 7"));
    // Where a locale writes a day as weekday, day number and month, one month's days share the month.
    EXPECT_EQ(WhenWords::joinDays(QStringLiteral("Monday 3 February"), QStringLiteral("Monday 3"),
                                  QStringLiteral("Wednesday 5 February"), true),
              QStringLiteral("Monday 3 to Wednesday 5 February"));
    // With the last argument false the months differ, so the full first day is used and the short
    // form "Monday 3" is ignored.
    EXPECT_EQ(WhenWords::joinDays(QStringLiteral("Monday 3 February"), QStringLiteral("Monday 3"),
                                  QStringLiteral("Wednesday 5 March"), false),
              QStringLiteral("Monday 3 February to Wednesday 5 March"));
}

} // namespace orvane

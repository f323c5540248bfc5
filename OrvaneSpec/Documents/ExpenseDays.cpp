/*
 * Turns day texts such as "2026-10-03" into Day values and words them as one day, a span or a run
 * of months. parseDay decides what counts as a day; span and months collect the days that pass it,
 * sort them and compare the earliest with the latest to see which parts need saying twice. Day
 * phrases go through Day::date() and the locale's formatting, while month phrases use the fixed
 * English names.
 */
#include "OrvaneSpec/Documents/ExpenseDays.h"

#include "OrvaneCore/ReferenceDate.h"
#include "OrvaneSpec/Library/WhenWords.h"

#include <QTimeZone>

#include <algorithm>
#include <limits>
#include <unicode/gregocal.h>
#include <unicode/timezone.h>

namespace orvane {

namespace {

// A whole decimal number: an optional "+" and ASCII digits, nothing else.
std::optional<qint64> expenseDayNumber(QStringView piece)
{
    if (piece.startsWith(u'+'))
        piece = piece.mid(1);
    // A lone "+" ends up here too; without this check it would read as 0.
    if (piece.isEmpty())
        return std::nullopt;
    qint64 value = 0;
    for (QChar c : piece) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        const int digit = c.unicode() - u'0';
        // Tested before multiplying, so that the sum below cannot overflow: after
        // 922337203685477580 a digit 7 just fits, and a digit 8 gives none.
        if (value > (std::numeric_limits<qint64>::max() - digit) / 10)
            return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

// The days of a month of the Gregorian calendar, leap years counted back before its start as well.
qint64 expenseDaysInMonth(qint64 year, qint64 month)
{
    static constexpr int days[] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
    // The month indexes the table, so it must already be 1 to 12. February 2000 has 29 days,
    // February 1900 has 28.
    return month == 2 && leap ? 29 : days[month - 1];
}

QList<ExpenseDays::Day> expenseDaysSorted(const QStringList &texts)
{
    QList<ExpenseDays::Day> days;
    for (const QString &text : texts)
        if (std::optional<ExpenseDays::Day> day = ExpenseDays::parseDay(text))
            days.append(*day);
    // Days compare by year, month, then day, the order their fields are declared in. Repeated days
    // stay in the list.
    std::sort(days.begin(), days.end());
    return days;
}

QString expenseDayPhrase(const QLocale &locale, const ExpenseDays::Day &day, const char16_t *skeleton)
{
    // UTC matches the noon GMT that date() gives; a zone far enough away could show a neighbouring
    // day.
    return WhenWords(QTimeZone::utc(), locale).skeleton(skeleton, day.date());
}

} // namespace

QDateTime ExpenseDays::Day::date() const
{
    // ICU takes a 32-bit year; one outside that range gives the reference date instead of a
    // truncated year.
    if (year < std::numeric_limits<int32_t>::min() || year > std::numeric_limits<int32_t>::max())
        return referenceDate();
    UErrorCode status = U_ZERO_ERROR;
    // The calendar takes ownership of its zone, while getGMT()'s belongs to ICU, hence the clone.
    icu::GregorianCalendar calendar(icu::TimeZone::getGMT()->clone(), status);
    if (U_FAILURE(status))
        return referenceDate();
    calendar.setLenient(true);
    // A new calendar holds the present moment; uncleared, its minutes, seconds and milliseconds
    // would stay in the result.
    calendar.clear();
    calendar.set(UCAL_EXTENDED_YEAR, int32_t(year));
    // ICU counts months from 0: October goes in as 9.
    calendar.set(UCAL_MONTH, int32_t(month - 1));
    calendar.set(UCAL_DATE, int32_t(day));
    calendar.set(UCAL_HOUR_OF_DAY, 12);
    const UDate moment = calendar.getTime(status);
    if (U_FAILURE(status))
        return referenceDate();
    return QDateTime::fromMSecsSinceEpoch(qint64(moment), QTimeZone::utc());
}

const QStringList &ExpenseDays::monthNames()
{
    static const QStringList names { "January", "February", "March",     "April",   "May",      "June",
                                     "July",    "August",   "September", "October", "November", "December" };
    return names;
}

std::optional<ExpenseDays::Day> ExpenseDays::parseDay(const QString &text)
{
    QList<qint64> numbers;
    for (QStringView piece : QStringView(text).split(u'-', Qt::SkipEmptyParts))
        if (std::optional<qint64> number = expenseDayNumber(piece))
            numbers.append(*number);
    // Pieces that are no numbers were passed over: "due-2026-10-03" still has three,
    // "2026-10-03T09" only two.
    if (numbers.size() != 3)
        return std::nullopt;
    const Day day { numbers[0], numbers[1], numbers[2] };
    // The month is tested first because it indexes the table in expenseDaysInMonth.
    if (day.month < 1 || day.month > 12 || day.day < 1 || day.day > expenseDaysInMonth(day.year, day.month))
        return std::nullopt;
    return day;
}

QString ExpenseDays::longPhrase(const QLocale &locale, const Day &day)
{
    return expenseDayPhrase(locale, day, u"dMMMMy");
}

QString ExpenseDays::shortPhrase(const QLocale &locale, const Day &day)
{
    return expenseDayPhrase(locale, day, u"dMMMM");
}

std::optional<QString> ExpenseDays::shown(const QString &text, const QLocale &locale)
{
    const std::optional<Day> day = parseDay(text);
    if (!day)
        return std::nullopt;
    return longPhrase(locale, *day);
}

std::optional<QString> ExpenseDays::span(const QStringList &texts, const QLocale &locale)
{
    const QList<Day> days = expenseDaysSorted(texts);
    if (days.isEmpty())
        return std::nullopt;
    const Day &first = days.first();
    const Day &last = days.last();
    const QString to = QStringLiteral(" to ");
    if (first.year != last.year)
        return longPhrase(locale, first) + to + longPhrase(locale, last);
    // The shared year is said once, at the end: "October 3 to November 2, 2026".
    if (first.month != last.month)
        return shortPhrase(locale, first) + to + longPhrase(locale, last);
    if (first.day != last.day) {
        // The region's order shows in the short phrase of a fixed day: a month name first, or the day.
        const QString sample = shortPhrase(locale, Day { 2026, 10, 1 });
        // Month first: the end is built by hand, as the long phrase would repeat the month. Day
        // first, 3 and 7 October give "3 to 7 October 2026".
        if (!sample.isEmpty() && sample.front().isLetter())
            return shortPhrase(locale, first) + to + QString::number(last.day) + QStringLiteral(", ")
                + QString::number(last.year);
        return QString::number(first.day) + to + longPhrase(locale, last);
    }
    // One day, or the same day several times.
    return longPhrase(locale, first);
}

std::optional<QString> ExpenseDays::months(const QStringList &texts)
{
    const QList<Day> days = expenseDaysSorted(texts);
    if (days.isEmpty())
        return std::nullopt;
    const Day &first = days.first();
    const Day &last = days.last();
    const QString firstMonth = monthNames().at(first.month - 1);
    const QString lastMonth = monthNames().at(last.month - 1);
    // Both years are said: "December 2025 to January 2026".
    if (first.year != last.year)
        return firstMonth + u' ' + QString::number(first.year) + QStringLiteral(" to ") + lastMonth + u' '
            + QString::number(last.year);
    if (first.month != last.month)
        return firstMonth + QStringLiteral(" to ") + lastMonth + u' ' + QString::number(last.year);
    return firstMonth + u' ' + QString::number(first.year);
}

} // namespace orvane

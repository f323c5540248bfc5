/*
 * Does date arithmetic on local dates in the calendar's zone rather than on seconds, so days of 23
 * or 25 hours still count as one. Moments are converted to the zone first, and periods run from
 * their start up to, but not including, the start of the next.
 */
#include "HomeLibrary/Search/LibraryCalendar.h"

#include <QLocale>

namespace orvane::library {

LibraryCalendar LibraryCalendar::current()
{
    return { QTimeZone::systemTimeZone(), QLocale::system().firstDayOfWeek() };
}

QDateTime LibraryCalendar::startOfDay(const QDateTime &moment) const
{
    return local(moment).date().startOfDay(zone);
}

std::optional<QDateTime> LibraryCalendar::adding(const QDateTime &moment, CalendarUnit unit,
                                                 qint64 count) const
{
    // Keeps 7 * count and the casts to int within range.
    if (count < -1'000'000 || count > 1'000'000)
        return std::nullopt;
    const QDateTime here = local(moment);
    QDateTime result;
    switch (unit) {
    case CalendarUnit::day:
        result = here.addDays(count);
        break;
    case CalendarUnit::week:
        result = here.addDays(7 * count);
        break;
    case CalendarUnit::month:
        result = here.addMonths(int(count));
        break;
    case CalendarUnit::year:
        result = here.addYears(int(count));
        break;
    }
    if (!result.isValid())
        return std::nullopt;
    return result;
}

std::optional<QDateTime> LibraryCalendar::monthStart(int year, int month) const
{
    const QDate date(year, month, 1);
    if (!date.isValid())
        return std::nullopt;
    const QDateTime start = date.startOfDay(zone);
    if (!start.isValid())
        return std::nullopt;
    return start;
}

std::optional<std::pair<QDateTime, QDateTime>> LibraryCalendar::period(CalendarUnit unit,
                                                                       const QDateTime &moment) const
{
    const QDate day = local(moment).date();
    if (!day.isValid())
        return std::nullopt;
    QDate first;
    QDate next;
    switch (unit) {
    case CalendarUnit::day:
        first = day;
        next = day.addDays(1);
        break;
    case CalendarUnit::week: {
        // Days since the week began; adding 7 avoids a negative remainder. With Sunday (7) first,
        // a Wednesday (3) gives (3 - 7 + 7) % 7 = 3.
        const int back = (day.dayOfWeek() - int(firstDayOfWeek) + 7) % 7;
        first = day.addDays(-back);
        next = first.addDays(7);
        break;
    }
    case CalendarUnit::month:
        first = QDate(day.year(), day.month(), 1);
        next = first.addMonths(1);
        break;
    case CalendarUnit::year:
        first = QDate(day.year(), 1, 1);
        next = first.addYears(1);
        break;
    }
    // Both ends come from dates, so each is the day's first valid moment even where a clock change
    // skips midnight.
    const QDateTime start = first.startOfDay(zone);
    const QDateTime end = next.startOfDay(zone);
    if (!start.isValid() || !end.isValid())
        return std::nullopt;
    return std::pair { start, end };
}

} // namespace orvane::library

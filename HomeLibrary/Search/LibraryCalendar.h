// The calendar the library counts days in: a time zone and the first day of the week. Smart lists cut
// at the start of a day, and searches read "last week" or "march" as periods of this calendar.
#pragma once

#include <QDateTime>
#include <QTimeZone>

#include <optional>
#include <utility>

namespace orvane::library {

enum class CalendarUnit { day, week, month, year };

struct LibraryCalendar {
    QTimeZone zone = QTimeZone::systemTimeZone();
    Qt::DayOfWeek firstDayOfWeek = Qt::Sunday;

    // The user's own: the computer's time zone and its locale's first day of the week.
    static LibraryCalendar current();

    QDateTime local(const QDateTime &moment) const { return moment.toTimeZone(zone); }
    QDateTime startOfDay(const QDateTime &moment) const;
    // `count` units added (negative: taken away) in local time; none when the result is not valid.
    std::optional<QDateTime> adding(const QDateTime &moment, CalendarUnit unit, qint64 count) const;
    // The calendar's day, week, month or year that holds `moment`: its start and the start of the next.
    std::optional<std::pair<QDateTime, QDateTime>> period(CalendarUnit unit, const QDateTime &moment) const;
    // The first day of a month of a year, at midnight.
    std::optional<QDateTime> monthStart(int year, int month) const;
};

} // namespace orvane::library

// The period that dated items cover, in words: one day ("October 3, 2026"), a run of days
// ("October 3 to 7, 2026") or a run of months ("October to December 2026"), read from day texts
// written year-month-day. Every day is made and written at noon GMT, so no time zone shifts it.
#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <compare>
#include <optional>

namespace orvane {

struct ExpenseDays {
    ExpenseDays() = delete;

    struct Day {
        qint64 year = 0; // as written, any value
        qint64 month = 1; // 1 to 12
        qint64 day = 1; // 1 to 31, not checked against the month's length

        // Noon of the day, GMT, in the Gregorian calendar; a day past its month's end rolls over into the
        // next month (31 February is 3 March, or 2 March in a leap year).
        QDateTime date() const;

        auto operator<=>(const Day &) const = default;
    };

    // The fixed English month names of the month phrases.
    static const QStringList &monthNames();

    // The day a text writes: its pieces between "-" that are whole numbers must be exactly three, a
    // year, a month from 1 to 12 and a day the month has (no 31 April, 29 February only in a leap year).
    static std::optional<Day> parseDay(const QString &text);
    // The day with its year ("October 3, 2026", "3 October 2026") in the locale's English form.
    static QString longPhrase(const QLocale &locale, const Day &day);
    // The day without its year ("October 3", "3 October").
    static QString shortPhrase(const QLocale &locale, const Day &day);
    // The long phrase of the day a text writes.
    static std::optional<QString> shown(const QString &text, const QLocale &locale);
    // The span of the days the texts write; none when no text writes a day.
    static std::optional<QString> span(const QStringList &texts, const QLocale &locale);
    // The months the texts' days cover ("October to December 2026"); none when no text writes a day.
    static std::optional<QString> months(const QStringList &texts);
};

} // namespace orvane

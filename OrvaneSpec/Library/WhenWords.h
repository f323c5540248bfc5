// Dates and times in words, in the user's time zone and in English with the user's region (order of
// day and month, 12- or 24-hour clock). It only writes words; it never reads dates out of text.
// An immutable value that may be used from any thread; each call makes its own formatter.
#pragma once

#include <QCalendar>
#include <QDateTime>
#include <QHashFunctions>
#include <QLocale>
#include <QString>
#include <QTimeZone>

namespace orvane {

class WhenWords {
public:
    // Keeps the zone and the English form of the locale (englishLocaleName()).
    WhenWords(QTimeZone zone, const QLocale &locale);

    const QTimeZone &zone() const { return m_zone; }
    const QString &locale() const { return m_locale; } // the English form's identifier, "en_DE"
    // The Gregorian calendar every text is reckoned in; together with zone() it says on which day,
    // month and year an instant falls (Qt keeps the zone apart from the calendar).
    QCalendar calendar() const { return QCalendar(QCalendar::System::Gregorian); }

    // The locale's own order and punctuation decide how the fields are put together.
    QString date(const QDateTime &date) const; // day, month (wide), year
    QString day(const QDateTime &date) const; // weekday (wide), day, month (wide)
    QString shortDay(const QDateTime &date) const; // weekday and month abbreviated
    QString dayWithYear(const QDateTime &date) const;
    QString weekday(const QDateTime &date) const;
    QString dayAndTime(const QDateTime &date, bool withYear) const;
    // The locale's short time.
    QString time(const QDateTime &date) const;
    // The clock text of an hour and minute of no particular day, the same in every zone.
    QString time(int hour, int minute) const;
    // A span within one day as an interval of times; otherwise (other days, or a start after the end)
    // the two times joined by a thin space, an en dash and a thin space.
    QString span(const QDateTime &start, const QDateTime &end) const;
    // A range of days: "Monday 3 to Wednesday 5 February" where the locale allows it, both days in full
    // otherwise; one day when both fall on the same day.
    QString days(const QDateTime &first, const QDateTime &last) const;

    // The date written by an ICU skeleton ("jm", "EEE", "MMMd") in this zone and locale.
    QString skeleton(const char16_t *pattern, const QDateTime &date) const
    {
        return formatted(pattern, date);
    }

    // Whether two instants fall on the same day in this zone.
    bool isSameDay(const QDateTime &a, const QDateTime &b) const;

    // The range of two different days from their texts: the first day shortened to `shortStart` (its
    // weekday and day number) when both lie in one month and the last day's text ends as the first's
    // does after its short start.
    static QString joinDays(const QString &firstDay, const QString &shortStart, const QString &lastDay,
                            bool sameMonth);

    bool operator==(const WhenWords &other) const
    {
        return m_zone == other.m_zone && m_locale == other.m_locale;
    }

private:
    QString formatted(const char16_t *skeleton, const QDateTime &date) const;

    QTimeZone m_zone;
    QString m_locale;
};

inline size_t qHash(const WhenWords &words, size_t seed = 0)
{
    return qHashMulti(seed, words.zone().id(), words.locale());
}

} // namespace orvane

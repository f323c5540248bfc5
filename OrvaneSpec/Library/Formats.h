// The interface is written in English, but numbers, units, dates and the order of day, month and year
// follow the user's region. These keep that rule in one place: every formatter of dates and times is
// given a locale's English form, and written dates and distances are put in the region's order and
// units.
#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

namespace orvane {

// The English form of a locale: the locale itself when its language is English, else English with the
// same region (German in Germany gives English in Germany). Qt has English forms for only some regions
// and falls back to the United States for the others; englishLocaleName() always keeps the region.
QLocale inEnglish(const QLocale &locale);

// The identifier of a locale's English form, as ICU and macOS's formatters take it: "en_DE",
// "en_JP", "en_GB"; "en" for a locale without language or region.
QString englishLocaleName(const QLocale &locale);

// A time of day in the locale's short style, hours and minutes: "11:50 PM" in the United States, "23:50"
// in Germany. The C locale's short style carries seconds; it gets the 24-hour "23:50" instead.
QString shortTime(const QTime &time, const QLocale &locale);

// The identifier of the locale's currency ("EUR"), or the empty text when it has none.
QString currencyCode(const QLocale &locale);

struct Distance {
    Distance() = delete;

    // A distance in metres as the words shown for a place, in the region's road units ("0.59 mi",
    // "950 m"), in the locale's English form. Negative distances and values that are not numbers
    // count as 0.
    static QString words(double meters, const QLocale &locale);
};

struct Temperature {
    Temperature() = delete;

    // Degrees Celsius in the unit of the locale's region ("38°C", "100°F"), no fraction digits, in the
    // locale's English form.
    static QString words(double celsius, const QLocale &locale);
};

struct RelativeDate {
    RelativeDate() = delete;

    enum class Style {
        named, // "yesterday", "last week" where the language has a word for one unit
        numeric, // "1 day ago", "1 week ago"
    };

    // How long before `reference` the date lies, in the largest whole unit that fits, in the locale's
    // English form: "2 days ago", "3 weeks ago", "0 seconds ago" (a date after the reference counts as
    // the reference).
    static QString ago(const QDateTime &date, const QDateTime &reference, const QLocale &locale,
                       Style style = Style::named);
};

// Dates written in English, day first or month first (3 February 2001, February 3, 2001), put into
// the order of the user's region.
struct WrittenDates {
    WrittenDates() = delete;

    // The text with every written date rewritten; a day outside 1 to 31 leaves its date alone.
    static QString local(const QString &text, const QLocale &locale);
    // A day, month and year in the region's order and punctuation.
    static QString write(int day, const QString &month, const QString &year, const QLocale &locale);
    // "{d} {m} {y}" with the place-holders in the region's order; that form when none can be found.
    static QString dateTemplate(const QLocale &locale);
};

} // namespace orvane

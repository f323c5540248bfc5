// The one place where views turn numbers, byte counts, dates and content types into the short texts
// that rows, cards, tiles, gauges and confirmations show. Numbers and sizes follow the locale the caller
// passes; dates and relative times are written in that locale's English form (same region), through ICU.
#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QTimeZone>

#include <initializer_list>
#include <optional>
#include <vector>

namespace orvane::design {

struct ByteParts {
    QString figure;
    QString unit;

    bool operator==(const ByteParts &) const = default;
};

struct OrvaneFormat {
    OrvaneFormat() = delete;

    // A whole number in the locale's number style, grouped as the locale groups.
    static QString count(qint64 value, const QLocale &locale);
    // The number, a space and the singular word for exactly 1, else the plural word.
    static QString count(qint64 value, const QString &singular, const QString &plural, const QLocale &locale);
    // A number with exactly `decimals` fraction digits (a negative count counts as 0).
    static QString figure(double value, int decimals, const QLocale &locale);

    // A file size in decimal units (1000 bytes a kilobyte); "kB" is written "KB".
    static QString bytes(quint64 bytes, const QLocale &locale);
    // A memory size in binary units (1024 bytes a kilobyte), with the locale's own unit; a count past
    // largestByteCount is written as that.
    static QString memory(quint64 bytes, const QLocale &locale);
    // A file size split into its figure and unit, neither with white space around it.
    static ByteParts byteParts(quint64 bytes, const QLocale &locale);
    // A file size for gauges: no fraction digits once the figure is 100 or more.
    static QString gaugeBytes(quint64 bytes, const QLocale &locale);
    // "12 files · 4.2 MB".
    static QString countAndSize(qint64 count, quint64 bytes, const QString &singular, const QString &plural,
                                const QLocale &locale);

    // The texts as one list in the locale's English form ("A and B", "A, B, and C" for en_US), so a
    // sentence never mixes in another language's "and"; none when ICU fails.
    static std::optional<QString> englishList(const QStringList &texts, const QLocale &locale);

    // The present, non-empty parts joined by " · ".
    static QString joined(const std::vector<std::optional<QString>> &parts);
    static QString joined(std::initializer_list<std::optional<QString>> parts);

    // A date with its time, "Today"/"Yesterday" for near days, in the locale's English form. Keeps one
    // formatter per locale and time zone for the life of the process.
    static QString day(const QDateTime &date, const QLocale &locale, const QTimeZone &timeZone);
    // How long before `reference` the date lies, in words ("2 hours ago"); a date after the reference
    // is told as the reference itself.
    static QString ago(const QDateTime &date, const QDateTime &reference, const QLocale &locale);
    // "Up late?", "Good morning", "Good afternoon" or "Good evening" by the hour in the time zone.
    static QString greeting(const QDateTime &date, const QTimeZone &timeZone);

    // A short kind label: the file's extension in capitals, or the type's description.
    static QString shortKind(const QString &name, const QString &contentType);
    // The description of a content type, or none.
    static std::optional<QString> kindDescription(const QString &contentType);

    // The kilobyte fix of file sizes: a text ending in " kB" or "\u00A0kB", or the text "kB", gets "KB".
    static QString fixKilobytes(const QString &text);

    // How many date formatters the cache holds, and emptying it (for tests of the cache: the cache lives
    // as long as the process, so a test that counts starts from an empty one).
    static int cachedDayFormatters();
    static void forgetDayFormatters();

    static constexpr quint64 largestByteCount = 9223372036854775807ULL;
};

} // namespace orvane::design

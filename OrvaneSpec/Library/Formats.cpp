/*
 * Turns times, currencies, distances, temperatures and dates into text that suits a locale. The
 * measures and relative dates are worded in English but follow the conventions of the locale's
 * territory, so ICU is given an English locale name with that territory. ICU reports errors
 * through a status, and a failure leads to a plainer text or an empty string. Dates already
 * written out in a text are found by a pattern and rewritten in the order the locale uses, which
 * is learned by formatting one sample date.
 */
#include "OrvaneSpec/Library/Formats.h"

#include "OrvaneSpec/Library/IcuSupport.h"
#include "OrvaneSpec/Library/WhenWords.h"

#include <QRegularExpression>
#include <QStringList>

#include <cmath>
#include <unicode/measunit.h>
#include <unicode/numberformatter.h>
#include <unicode/reldatefmt.h>
#include <unicode/simpletz.h>

namespace orvane {

namespace icu_support {

// Looks the zone up in ICU by its identifier and falls back to a fixed offset. An invalid zone
// counts as UTC, so the caller gets a usable zone in either case.
std::unique_ptr<icu::TimeZone> timeZone(const QTimeZone &zone)
{
    const QTimeZone known = zone.isValid() ? zone : QTimeZone::utc();
    std::unique_ptr<icu::TimeZone> named(
        icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(known.id().constData())));
    // For an identifier it does not know, ICU returns its "unknown" zone rather than null, so a
    // null test alone would let that zone through.
    if (named && *named != icu::TimeZone::getUnknown())
        return named;
    // The fallback zone has the offset in force now and no daylight-saving rules. Qt gives seconds
    // and ICU takes milliseconds: 3600 becomes 3600000.
    const int offset = known.offsetFromUtc(QDateTime::currentDateTimeUtc());
    return std::make_unique<icu::SimpleTimeZone>(offset * 1000, icu::UnicodeString(u"GMT"));
}

} // namespace icu_support

QLocale inEnglish(const QLocale &locale)
{
    if (locale.language() == QLocale::English)
        return locale;
    // Keeps the territory, so that number conventions can still follow the user's region.
    return QLocale(QLocale::English, locale.territory());
}

QString englishLocaleName(const QLocale &locale)
{
    if (locale.language() == QLocale::English)
        return locale.name();
    // Without a territory there is no code to append, and the name would end in a bare underscore.
    // With one, German in Germany gives "en_DE". The name is put together as text because QLocale
    // may swap in another territory when it has no data for a pair.
    if (locale.territory() == QLocale::AnyTerritory)
        return QStringLiteral("en");
    return QStringLiteral("en_") + QLocale::territoryToCode(locale.territory());
}

QString shortTime(const QTime &time, const QLocale &locale)
{
    // The C locale gets a fixed 24-hour form. Other locales are used as they are, not in their
    // English variant.
    if (locale.language() == QLocale::C)
        return time.toString(QStringLiteral("HH:mm"));
    return locale.toString(time, QLocale::ShortFormat);
}

QString currencyCode(const QLocale &locale)
{
    if (locale.language() == QLocale::C)
        return {};
    return locale.currencySymbol(QLocale::CurrencyIsoCode);
}

QString Distance::words(double meters, const QLocale &locale)
{
    // NaN needs its own test, because comparing it with 0 is false. NaN and negative distances are
    // both shown as zero.
    const double value = std::isnan(meters) || meters < 0 ? 0.0 : meters;
    UErrorCode status = U_ZERO_ERROR;
    // The "road" usage lets ICU convert the meters to the unit the region uses for road distances,
    // such as miles in the United States.
    const icu::number::FormattedNumber formatted
        = icu::number::NumberFormatter::withLocale(icu_support::locale(englishLocaleName(locale)))
              .unit(icu::MeasureUnit::getMeter())
              .usage("road")
              .unitWidth(UNUM_UNIT_WIDTH_SHORT)
              .formatDouble(value, status);
    const icu::UnicodeString text = formatted.toString(status);
    // ICU functions do nothing once the status holds a failure, so this one test covers both
    // formatting and conversion to text.
    if (U_FAILURE(status))
        return inEnglish(locale).toString(value) + QStringLiteral(" m");
    return icu_support::toQString(text);
}

QString Temperature::words(double celsius, const QLocale &locale)
{
    UErrorCode status = U_ZERO_ERROR;
    // The "default" usage picks the region's scale, and rounding comes after the conversion: 20.6
    // degrees Celsius is 69.08 Fahrenheit and shows as 69 for the United States.
    const icu::number::FormattedNumber formatted
        = icu::number::NumberFormatter::withLocale(icu_support::locale(englishLocaleName(locale)))
              .unit(icu::MeasureUnit::getCelsius())
              .usage("default")
              .unitWidth(UNUM_UNIT_WIDTH_SHORT)
              .precision(icu::number::Precision::integer())
              .formatDouble(celsius, status);
    const icu::UnicodeString text = formatted.toString(status);
    // The plain fallback stays in Celsius whatever the region.
    if (U_FAILURE(status))
        return QString::number(qint64(std::llround(celsius))) + QStringLiteral("\u00b0C");
    return icu_support::toQString(text);
}

// Words the time from the date to the reference in the largest unit that fits, and returns an
// empty string when ICU fails.
QString RelativeDate::ago(const QDateTime &date, const QDateTime &reference, const QLocale &locale,
                          Style style)
{
    UErrorCode status = U_ZERO_ERROR;
    icu::RelativeDateTimeFormatter formatter(icu_support::locale(englishLocaleName(locale)), nullptr,
                                             UDAT_STYLE_LONG, UDISPCTX_CAPITALIZATION_NONE, status);
    if (U_FAILURE(status))
        return QString();
    // A date after the reference is treated as the reference itself, so the distance is never
    // negative and no text speaks of the future.
    const QDateTime from = reference < date ? reference : date;
    const qint64 seconds = from.secsTo(reference);
    constexpr qint64 minute = 60, hour = 3600, day = 86400;
    double amount = 0;
    URelativeDateTimeUnit unit = UDAT_REL_UNIT_SECOND;
    // Whole-number division drops the remainder: 5400 seconds give 1 hour, and 13 days give 1
    // week. Months count as 30 days and years as 365, so 364 days are 12 months and 365 days are 1
    // year.
    if (seconds < minute) {
        amount = double(seconds);
    } else if (seconds < hour) {
        amount = double(seconds / minute);
        unit = UDAT_REL_UNIT_MINUTE;
    } else if (seconds < day) {
        amount = double(seconds / hour);
        unit = UDAT_REL_UNIT_HOUR;
    } else if (seconds < 7 * day) {
        amount = double(seconds / day);
        unit = UDAT_REL_UNIT_DAY;
    } else if (seconds < 30 * day) {
        amount = double(seconds / (7 * day));
        unit = UDAT_REL_UNIT_WEEK;
    } else if (seconds < 365 * day) {
        amount = double(seconds / (30 * day));
        unit = UDAT_REL_UNIT_MONTH;
    } else {
        amount = double(seconds / (365 * day));
        unit = UDAT_REL_UNIT_YEAR;
    }
    icu::UnicodeString text;
    // The negative amount means the past. The numeric style keeps the number, as in "1 day ago",
    // where the other may choose a word such as "yesterday".
    if (style == Style::numeric)
        formatter.formatNumeric(-amount, unit, text, status);
    else
        formatter.format(-amount, unit, text, status);
    return U_FAILURE(status) ? QString() : icu_support::toQString(text);
}

namespace {

const QStringList monthNames {
    QStringLiteral("January"), QStringLiteral("February"), QStringLiteral("March"),
    QStringLiteral("April"),   QStringLiteral("May"),      QStringLiteral("June"),
    QStringLiteral("July"),    QStringLiteral("August"),   QStringLiteral("September"),
    QStringLiteral("October"), QStringLiteral("November"), QStringLiteral("December"),
};

// Groups 1 to 3: day, month, year of "3 February 2001"; groups 4 to 6: month, day, year of
// "February 3, 2001". Letter case counts.
const QRegularExpression &writtenDatePattern()
{
    static const QRegularExpression pattern = [] {
        const QString months = monthNames.join(u'|');
        // The closing word boundary keeps a five-digit number from matching as a year. The day
        // part also lets 0 and 32 to 39 through, so local() checks the range itself.
        QRegularExpression compiled(QStringLiteral("\\b(?:([0-3]?\\d)\\s+(") + months
                                        + QStringLiteral(")\\s+(\\d{3,4})|(") + months
                                        + QStringLiteral(")\\s+([0-3]?\\d),?\\s+(\\d{3,4}))\\b"),
                                    QRegularExpression::UseUnicodePropertiesOption);
        Q_ASSERT_X(compiled.isValid(), "WrittenDates", "the written-date pattern is fixed");
        return compiled;
    }();
    return pattern;
}

// One pass over the template, so that a month or year text that itself holds "{y}" or "{d}" is
// inserted as it stands rather than filled in again.
QString filled(const QString &pattern, int day, const QString &month, const QString &year)
{
    const QString dayText = QString::number(day);
    QString result;
    result.reserve(pattern.size() + month.size() + year.size());
    // The loop has no step of its own: a plain character advances by one, a marker by three.
    for (qsizetype i = 0; i < pattern.size();) {
        const QStringView rest = QStringView(pattern).mid(i);
        if (rest.startsWith(u"{d}")) {
            result += dayText;
        } else if (rest.startsWith(u"{m}")) {
            result += month;
        } else if (rest.startsWith(u"{y}")) {
            result += year;
        } else {
            result += pattern[i++];
            continue;
        }
        // Each marker is three characters long; a marker of another length would need its own
        // step.
        i += 3;
    }
    return result;
}

} // namespace

// Learns the locale's date order by formatting 3 February 2001 and putting markers in place of its
// parts. "February 3, 2001" becomes "{m} {d}, {y}".
QString WrittenDates::dateTemplate(const QLocale &locale)
{
    const QString fallback = QStringLiteral("{d} {m} {y}");
    const WhenWords words(QTimeZone(0), locale);
    // The sample date and the formatter use the same zone, so no conversion can move the date to a
    // neighbouring day.
    const QDateTime third(QDate(2001, 2, 3), QTime(0, 0), QTimeZone(0));
    QString text = third.isValid() ? words.date(third) : QStringLiteral("3 February 2001");
    text.replace(QStringLiteral("2001"), QStringLiteral("{y}"))
        .replace(QStringLiteral("February"), QStringLiteral("{m}"));
    static const QRegularExpression dayNumber(QStringLiteral("\\b0?3\\b"),
                                              QRegularExpression::UseUnicodePropertiesOption);
    // Runs after the year is replaced and takes only the first match. The optional zero also
    // accepts "03".
    const QRegularExpressionMatch day = dayNumber.match(text);
    if (day.hasMatch())
        text.replace(day.capturedStart(), day.capturedLength(), QStringLiteral("{d}"));
    // A locale text with a shortened or translated month, for example, leaves a marker out. Using
    // it would drop part of every date, so the fallback order is used instead.
    if (text.contains(u"{d}") && text.contains(u"{m}") && text.contains(u"{y}"))
        return text;
    return fallback;
}

// Inserts the month and year as given and does not check the day's range.
QString WrittenDates::write(int day, const QString &month, const QString &year, const QLocale &locale)
{
    return filled(dateTemplate(locale), day, month, year);
}

// Rewrites each written date in the locale's order and leaves the rest of the text alone. With the
// template "{m} {d}, {y}", "due 3 February 2001" becomes "due February 3, 2001".
QString WrittenDates::local(const QString &text, const QLocale &locale)
{
    QList<QRegularExpressionMatch> matches;
    for (QRegularExpressionMatchIterator it = writtenDatePattern().globalMatch(text); it.hasNext();)
        matches.append(it.next());
    if (matches.isEmpty())
        return text;

    const QString pattern = dateTemplate(locale);
    QString result = text;
    // Goes from the last match to the first, because the positions refer to the original text and
    // a replacement of another length would shift those after it.
    for (auto it = matches.crbegin(); it != matches.crend(); ++it) {
        const QRegularExpressionMatch &match = *it;
        // Group 1 takes part only in the day-first alternative, so it tells which three groups
        // hold the date.
        const bool dayFirst = match.hasCaptured(1);
        const QString dayText = match.captured(dayFirst ? 1 : 5);
        const QString month = match.captured(dayFirst ? 2 : 4);
        const QString year = match.captured(dayFirst ? 3 : 6);
        bool isNumber = false;
        const int day = dayText.toInt(&isNumber);
        // A day that is no readable number or lies outside 1 to 31 leaves that date as it was
        // written.
        if (!isNumber || day < 1 || day > 31)
            continue;
        result.replace(match.capturedStart(), match.capturedLength(), filled(pattern, day, month, year));
    }
    return result;
}

} // namespace orvane

/*
 * Writes instants as English text by giving ICU a zone, a locale and either the wanted fields or a
 * ready style. The day texts go through formatted(), while the clock texts and span() set up ICU
 * formatters of their own. days() joins two day texts through joinDays(), which compares finished
 * strings, not dates.
 */
#include "OrvaneSpec/Library/WhenWords.h"

#include "OrvaneCore/ReferenceDate.h"
#include "OrvaneSpec/Library/Formats.h"
#include "OrvaneSpec/Library/IcuSupport.h"

#include <memory>
#include <unicode/datefmt.h>
#include <unicode/dtitvfmt.h>
#include <unicode/dtptngen.h>
#include <unicode/gregocal.h>
#include <unicode/smpdtfmt.h>

namespace orvane {

namespace {

const QString thinDash = QStringLiteral("\u2009\u2013\u2009");

// Some regions do not default to the Gregorian calendar: for Thailand ICU counts Buddhist years,
// and 2025 would read 2568. On null the callers keep the formatter's own calendar.
std::unique_ptr<icu::Calendar> gregorian(const icu::TimeZone &zone, const icu::Locale &locale)
{
    UErrorCode status = U_ZERO_ERROR;
    auto calendar = std::make_unique<icu::GregorianCalendar>(zone, locale, status);
    if (U_FAILURE(status))
        return nullptr;
    return calendar;
}

} // namespace

WhenWords::WhenWords(QTimeZone zone, const QLocale &locale)
    : m_zone(std::move(zone))
    , m_locale(englishLocaleName(locale))
{
}

// A skeleton names the fields, not their order: "dMMMMy" gives "5 February 2025" for Britain and
// "February 5, 2025" for the United States.
QString WhenWords::formatted(const char16_t *skeleton, const QDateTime &date) const
{
    const icu::Locale locale = icu_support::locale(m_locale);
    const std::unique_ptr<icu::TimeZone> zone = icu_support::timeZone(m_zone);
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(locale, status));
    if (U_FAILURE(status))
        return {};
    const icu::UnicodeString pattern = generator->getBestPattern(icu::UnicodeString(skeleton), status);
    icu::SimpleDateFormat format(pattern, locale, status);
    // ICU calls do nothing once status holds an error, so this one check covers both the pattern
    // and the format.
    if (U_FAILURE(status))
        return {};
    // adoptCalendar() takes ownership, hence release().
    if (std::unique_ptr<icu::Calendar> calendar = gregorian(*zone, locale))
        format.adoptCalendar(calendar.release());
    format.setTimeZone(*zone);
    icu::UnicodeString text;
    format.format(icu_support::toUDate(date), text);
    return icu_support::toQString(text);
}

QString WhenWords::date(const QDateTime &date) const
{
    return formatted(u"dMMMMy", date);
}

QString WhenWords::day(const QDateTime &date) const
{
    return formatted(u"EEEEdMMMM", date);
}

QString WhenWords::shortDay(const QDateTime &date) const
{
    return formatted(u"EEEdMMM", date);
}

QString WhenWords::dayWithYear(const QDateTime &date) const
{
    return formatted(u"EEEEdMMMMy", date);
}

QString WhenWords::weekday(const QDateTime &date) const
{
    return formatted(u"EEEE", date);
}

QString WhenWords::dayAndTime(const QDateTime &date, bool withYear) const
{
    // "j" is the hour as the locale's clock has it, with its AM/PM marker where it uses one.
    return formatted(withYear ? u"EEEEdMMMMyjm" : u"EEEEdMMMMjm", date);
}

QString WhenWords::time(const QDateTime &date) const
{
    const icu::Locale locale = icu_support::locale(m_locale);
    const std::unique_ptr<icu::TimeZone> zone = icu_support::timeZone(m_zone);
    const std::unique_ptr<icu::DateFormat> format(
        icu::DateFormat::createTimeInstance(icu::DateFormat::kShort, locale));
    if (!format)
        return {};
    if (std::unique_ptr<icu::Calendar> calendar = gregorian(*zone, locale))
        format->adoptCalendar(calendar.release());
    format->setTimeZone(*zone);
    icu::UnicodeString text;
    format->format(icu_support::toUDate(date), text);
    return icu_support::toQString(text);
}

// The time is built and written at offset zero, so no clock change can move it: 9 and 5 become
// 09:05 UTC on 1 January 2001 and read back as that.
QString WhenWords::time(int hour, int minute) const
{
    // A copy in Greenwich time with this value's English locale.
    WhenWords copy(QTimeZone(0), QLocale::c());
    // m_locale is already a finished identifier, while the constructor takes a QLocale; the C
    // locale passed above does not reach the text.
    copy.m_locale = m_locale;

    QDateTime moment = referenceDate();
    const std::unique_ptr<icu::TimeZone> zone = icu_support::timeZone(copy.m_zone);
    if (std::unique_ptr<icu::Calendar> calendar = gregorian(*zone, icu_support::locale(m_locale))) {
        // Lenient, as macOS's calendar is: 25 o'clock is one in the morning of the next day.
        calendar->clear();
        // Without clear(), the current second would remain, as set() leaves it alone. Minute 90 of
        // hour 9 rolls over to 10:30.
        calendar->set(2001, UCAL_JANUARY, 1, hour, minute);
        UErrorCode status = U_ZERO_ERROR;
        const UDate made = calendar->getTime(status);
        if (U_SUCCESS(status))
            moment = QDateTime::fromMSecsSinceEpoch(qint64(made), Qt::UTC);
    }
    return copy.time(moment);
}

bool WhenWords::isSameDay(const QDateTime &a, const QDateTime &b) const
{
    const QTimeZone zone = m_zone.isValid() ? m_zone : QTimeZone::utc();
    // The zone decides: 23:30 on the 3rd and 00:30 on the 4th in UTC are both on the 4th at UTC+1.
    return a.toTimeZone(zone).date() == b.toTimeZone(zone).date();
}

QString WhenWords::span(const QDateTime &start, const QDateTime &end) const
{
    // Times past midnight, reversed times and ICU errors all end in the joined form below, which
    // does not name the days.
    if (start <= end && isSameDay(start, end)) {
        const icu::Locale locale = icu_support::locale(m_locale);
        const std::unique_ptr<icu::TimeZone> zone = icu_support::timeZone(m_zone);
        UErrorCode status = U_ZERO_ERROR;
        const std::unique_ptr<icu::DateIntervalFormat> format(
            icu::DateIntervalFormat::createInstance(icu::UnicodeString(u"jmm"), locale, status));
        if (U_SUCCESS(status) && format) {
            format->setTimeZone(*zone);
            icu::DateInterval interval(icu_support::toUDate(start), icu_support::toUDate(end));
            icu::UnicodeString text;
            icu::FieldPosition position;
            format->format(&interval, text, position, status);
            if (U_SUCCESS(status))
                return icu_support::toQString(text);
        }
    }
    return time(start) + thinDash + time(end);
}

QString WhenWords::days(const QDateTime &first, const QDateTime &last) const
{
    const QString firstDay = day(first);
    if (isSameDay(first, last))
        return firstDay;
    const QTimeZone zone = m_zone.isValid() ? m_zone : QTimeZone::utc();
    const QDate a = first.toTimeZone(zone).date();
    const QDate b = last.toTimeZone(zone).date();
    // The year counts too: the day texts carry none, so February of two years would look like one
    // month.
    const bool sameMonth = a.year() == b.year() && a.month() == b.month();
    return joinDays(firstDay, formatted(u"EEEEd", first), day(last), sameMonth);
}

QString WhenWords::joinDays(const QString &firstDay, const QString &shortStart, const QString &lastDay,
                            bool sameMonth)
{
    QString start = firstDay;
    // The added space keeps "Monday 3" from matching "Monday 30 June". "Monday 3 February" leaves
    // " February", which "Wednesday 5 February" ends with, so the start shrinks to "Monday 3".
    // "Monday, February 3" does not match and stays whole.
    if (sameMonth && firstDay.startsWith(shortStart + u' ')) {
        const QString rest = firstDay.mid(shortStart.size()); // begins with the space, holds the month
        if (lastDay.endsWith(rest))
            start = shortStart;
    }
    return start + QStringLiteral(" to ") + lastDay;
}

} // namespace orvane

/*
 * Turns a weather report into the ready words, symbol names, colours and chart geometry that a
 * card draws. One pass over the report builds the main map, calling the small helpers for each
 * hour and day. The curve and the range bars need a pixel size, so they are computed separately
 * from the same Celsius numbers. Geometry stays in Celsius throughout, and a value is converted
 * only when it is written as text. A time or date that can't be read is shown as it came.
 */
#include "OrvaneDesign/Reply/WeatherCard.h"

#include "OrvaneDesign/Chart/ChartKit.h"
#include "OrvaneDesign/Icons/SymbolTable.h"
#include "OrvaneSpec/Library/Formats.h"
#include "OrvaneSpec/Library/IcuSupport.h"

#include <QRegularExpression>
#include <QVariantList>

#include <algorithm>
#include <cmath>
#include <memory>
#include <unicode/dtptngen.h>
#include <unicode/measunit.h>
#include <unicode/numberformatter.h>
#include <unicode/smpdtfmt.h>

namespace orvane::design {
namespace {

// The whole numbers among the pieces of a text split at a separator, empty pieces dropped.
QList<int> numbersIn(const QString &text, QChar separator)
{
    // A piece that isn't wholly a number is skipped, so the list can be shorter than the text has
    // pieces: "14:30" gives 14 and 30, "14:xx" gives 14 alone. Callers must check the size before
    // they index.
    QList<int> numbers;
    for (const QString &piece : text.split(separator, Qt::SkipEmptyParts)) {
        bool ok = false;
        const int number = piece.toInt(&ok, 10);
        // toInt accepts a leading plus sign, so such a piece is refused here. A minus sign can
        // still get through when the separator is a colon, which is why hourLabel tests for values
        // below 0.
        if (ok && !piece.startsWith(u'+'))
            numbers.append(number);
    }
    return numbers;
}

// A date written by an ICU skeleton in the locale's English form and a zone.
std::optional<QString> bySkeleton(const icu::UnicodeString &skeleton, UDate date, const QLocale &locale,
                                  const icu::TimeZone &zone)
{
    // The skeleton names the wanted fields, and the generator finds the order and the hour cycle
    // that the locale uses for them. Nullopt means ICU failed, and both callers then fall back to
    // their input text.
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale english = icu_support::locale(englishLocaleName(locale));
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(english, status));
    if (U_FAILURE(status))
        return std::nullopt;
    // ICU calls do nothing once the status holds a failure, so one check after both steps covers
    // the pattern and the format.
    const icu::UnicodeString pattern = generator->getBestPattern(skeleton, status);
    icu::SimpleDateFormat format(pattern, english, status);
    if (U_FAILURE(status))
        return std::nullopt;
    // The zone must be set before formatting; otherwise the format uses the default zone, and a
    // moment built in UTC could fall on another day.
    format.setTimeZone(zone);
    icu::UnicodeString text;
    format.format(date, text);
    return icu_support::toQString(text);
}

} // namespace

QString WeatherWords::degrees(double celsius, const QLocale &locale)
{
    // ICU serves here only to choose the unit: the "weather" usage resolves to the unit of the
    // locale's region, and the formatted text itself is dropped. In a Fahrenheit region 21.5
    // becomes 70.7 and is written as 71°; in a Celsius region it is written as 22°. If ICU fails,
    // the Celsius value stands.
    UErrorCode status = U_ZERO_ERROR;
    double value = celsius;
    const icu::number::FormattedNumber preferred
        = icu::number::NumberFormatter::withLocale(icu_support::locale(englishLocaleName(locale)))
              .unit(icu::MeasureUnit::getCelsius())
              .usage("weather")
              .formatDouble(celsius, status);
    if (U_SUCCESS(status)) {
        const icu::MeasureUnit unit = preferred.getOutputUnit(status);
        if (U_SUCCESS(status) && unit == icu::MeasureUnit::getFahrenheit())
            value = celsius * 9.0 / 5.0 + 32.0;
    }
    // std::round takes halves away from zero; -0 is written as 0.
    const double whole = std::round(value) + 0.0;
    return QLocale(englishLocaleName(locale)).toString(qint64(whole)) + QStringLiteral("\u00B0");
}

QString WeatherWords::hourLabel(const QString &time, const QLocale &locale)
{
    // Minutes are ignored: "14:30" is labelled as 14:00. An hour outside 0 to 23, such as "24:00",
    // would make an invalid QTime, so the text is returned unchanged.
    const QList<int> numbers = numbersIn(time, u':');
    if (numbers.isEmpty() || numbers.first() < 0 || numbers.first() > 23)
        return time;
    // The hour of today in the user's zone; only the hour is written.
    const QDateTime at(QDate::currentDate(), QTime(numbers.first(), 0));
    // The moment was built in local time, so it is formatted in the default zone too; another zone
    // would shift the hour.
    const std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createDefault());
    return bySkeleton(u"j", icu_support::toUDate(at), locale, *zone).value_or(time);
}

QString WeatherWords::dayLabel(const QString &date, const QLocale &locale)
{
    // Three numbers that form no real day, such as "2025-02-30", also return the text unchanged.
    const QList<int> numbers = numbersIn(date, u'-');
    if (numbers.size() != 3)
        return date;
    const QDate day(numbers.at(0), numbers.at(1), numbers.at(2));
    if (!day.isValid())
        return date;
    // Noon UTC formatted in UTC keeps the weekday independent of the user's zone. Local formatting
    // could move a date to its neighbour.
    const std::unique_ptr<icu::TimeZone> utc(icu::TimeZone::createTimeZone(u"UTC"));
    return bySkeleton(u"EEE", icu_support::toUDate(QDateTime(day, QTime(12, 0), QTimeZone::utc())), locale,
                      *utc)
        .value_or(date);
}

std::optional<QString> WeatherWords::rainChance(double chance)
{
    // The finite test is needed because NaN compares false with 0.2 and would otherwise reach the
    // conversion to an integer. Examples: 0.19 gives none, 0.347 gives "35%", 1.4 is capped to
    // "100%".
    if (!std::isfinite(chance) || chance < 0.2)
        return std::nullopt;
    return QString::number(qint64(std::round(std::min(chance, 1.0) * 100))) + u'%';
}

QString WeatherWords::filledName(const std::optional<QString> &name)
{
    // A name already ending in ".fill" is returned without a table lookup. Otherwise the plain
    // name is kept when the table has no filled form, and that goes for the default "cloud" as
    // well.
    const QString plain = name.value_or(QStringLiteral("cloud"));
    if (plain.endsWith(u".fill"))
        return plain;
    const QString filled = plain + QStringLiteral(".fill");
    return SymbolTable::iconName(filled) ? filled : plain;
}

QString WeatherWords::symbolTint(const QString &name)
{
    // The order of the tests decides names that match several: "cloud.bolt.rain.fill" is yellow
    // because bolt comes first, and "cloud.sun.rain.fill" is cyan because rain is tested before
    // "cloud.sun". A name starting with "cloud.moon" and holding no rain or snow word gets the
    // empty tint.
    if (name.contains(u"bolt") || name.startsWith(u"sun"))
        return QStringLiteral("yellow");
    if (name.contains(u"rain") || name.contains(u"drizzle") || name.contains(u"snow")
        || name.contains(u"sleet") || name.contains(u"hail"))
        return QStringLiteral("cyan");
    if (name.startsWith(u"moon"))
        return QStringLiteral("indigo");
    if (name.startsWith(u"cloud.sun"))
        return QStringLiteral("yellow");
    return QString();
}

WeatherWords::Bar WeatherWords::rangeBar(double low, double high, double lowest, double highest, double width)
{
    // The span is at least one degree, so equal extremes never divide by zero, and the bar is at
    // least 6 wide, so a day with equal low and high stays visible. With a low of 10 and a high of
    // 16 in a week from 8 to 20, a track of 120 gives x 20 and width 60.
    const double span = std::max(highest - lowest, 1.0);
    const double from = (low - lowest) / span * width;
    const double to = (high - lowest) / span * width;
    return { from, std::max(to - from, 6.0) };
}

QVariantMap WeatherWords::hourlyCurve(const QList<WeatherReport::Hour> &hours, double width, double height,
                                      const QLocale &locale)
{
    const QList<WeatherReport::Hour> shown = hours.mid(0, shownHours);
    QList<Chart::Sample> samples;
    double lowest = 0, highest = 0;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const double t = shown.at(i).temperature;
        samples.append({ double(i), t });
        lowest = i == 0 ? t : std::min(lowest, t);
        highest = i == 0 ? t : std::max(highest, t);
    }
    // Two degrees of room below and four above keep the line off the edges: temperatures from 10
    // to 18 span 8 to 22. `card` publishes the same margins as "lower" and "upper", so change both
    // together.
    const double lower = lowest - 2;
    // Half a step on either side puts each point at its column's centre: 8 hours over a width of
    // 320 make columns of 40, with the first point at 20.
    const Chart::Scale x { -0.5, double(shown.size()) - 0.5, 0, width };
    // The output range runs from `height` to 0 because y grows downwards on screen, so warmer
    // hours sit higher.
    const Chart::Scale y { lower, highest + 4, height, 0 };
    const auto points = [](const QList<QPointF> &list) {
        QVariantList out;
        for (const QPointF &point : list)
            out.append(point);
        return out;
    };
    QVariantList dots;
    for (const Chart::Sample &sample : samples)
        dots.append(QVariantMap { { QStringLiteral("x"), x(sample.x) },
                                  { QStringLiteral("y"), y(sample.y) },
                                  { QStringLiteral("degrees"), degrees(sample.y, locale) } });
    return { { QStringLiteral("line"), points(Chart::polyline(samples, x, y)) },
             { QStringLiteral("area"), points(Chart::area(samples, x, y, lower)) },
             { QStringLiteral("dots"), dots } };
}

QVariantMap WeatherWords::card(const WeatherReport &report, const QLocale &locale)
{
    // Cut to the same `shownHours` as the curve, so columns and curve points match by index.
    const QList<WeatherReport::Hour> hours = report.hours.mid(0, shownHours);
    QVariantList hourValues;
    QStringList spoken;
    double lower = 0, upper = 0;
    for (qsizetype i = 0; i < hours.size(); ++i) {
        const WeatherReport::Hour &hour = hours.at(i);
        lower = i == 0 ? hour.temperature : std::min(lower, hour.temperature);
        upper = i == 0 ? hour.temperature : std::max(upper, hour.temperature);
        const QString symbol = filledName(hour.symbol);
        hourValues.append(QVariantMap {
            { QStringLiteral("label"), i == 0 ? QStringLiteral("Now") : hourLabel(hour.time, locale) },
            { QStringLiteral("symbol"), symbol },
            { QStringLiteral("tint"), symbolTint(symbol) },
            // A space keeps the line's height where no chance is shown.
            { QStringLiteral("rain"), rainChance(hour.chanceOfRain).value_or(QStringLiteral(" ")) },
            { QStringLiteral("temperature"), hour.temperature },
            { QStringLiteral("degrees"), degrees(hour.temperature, locale) },
        });
        // The spoken text uses the clock hour for the first entry too, where the visible label
        // says "Now".
        spoken.append(hourLabel(hour.time, locale) + u' ' + degrees(hour.temperature, locale));
    }
    const QList<WeatherReport::Day> days = report.days.mid(0, shownDays);
    // These bounds cover only the shown days and are the common scale for their range bars. The
    // starting 0 and 1 remain when there are no days.
    double lowest = 0, highest = 1;
    for (qsizetype i = 0; i < days.size(); ++i) {
        lowest = i == 0 ? days.at(i).low : std::min(lowest, days.at(i).low);
        highest = i == 0 ? days.at(i).high : std::max(highest, days.at(i).high);
    }
    QVariantList dayValues;
    for (qsizetype i = 0; i < days.size(); ++i) {
        const WeatherReport::Day &day = days.at(i);
        const QString symbol = filledName(day.symbol);
        dayValues.append(QVariantMap {
            { QStringLiteral("label"), i == 0 ? QStringLiteral("Today") : dayLabel(day.date, locale) },
            { QStringLiteral("symbol"), symbol },
            { QStringLiteral("tint"), symbolTint(symbol) },
            { QStringLiteral("rain"), rainChance(day.chanceOfRain).value_or(QString()) },
            { QStringLiteral("low"), degrees(day.low, locale) },
            { QStringLiteral("high"), degrees(day.high, locale) },
            { QStringLiteral("lowValue"), day.low },
            { QStringLiteral("highValue"), day.high },
        });
    }
    // Strips need at least two entries: with fewer, "hours" and "days" are empty lists, while
    // "hoursSpoken" and "range" are still filled from a single one.
    const QString symbol = filledName(report.now.symbol);
    QVariantMap card {
        { QStringLiteral("place"), report.place },
        { QStringLiteral("temperature"), degrees(report.now.temperature, locale) },
        { QStringLiteral("condition"), report.now.condition },
        { QStringLiteral("symbol"), symbol },
        { QStringLiteral("tint"), symbolTint(symbol) },
        { QStringLiteral("range"),
          report.days.isEmpty()
              ? QString()
              : QString(QStringLiteral("H:") + degrees(report.days.first().high, locale)
                        + QStringLiteral("  L:") + degrees(report.days.first().low, locale)) },
        { QStringLiteral("hours"), hours.size() >= 2 ? hourValues : QVariantList() },
        { QStringLiteral("hoursSpoken"), spoken.join(QStringLiteral(", ")) },
        { QStringLiteral("lower"), lower - 2 },
        { QStringLiteral("upper"), upper + 4 },
        { QStringLiteral("days"), days.size() >= 2 ? dayValues : QVariantList() },
        { QStringLiteral("lowest"), lowest },
        { QStringLiteral("highest"), highest },
        { QStringLiteral("attribution"), report.attribution },
        { QStringLiteral("attributionPage"), report.attributionPage },
    };
    return card;
}

} // namespace orvane::design

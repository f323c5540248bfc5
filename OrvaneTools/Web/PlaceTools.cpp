/*
 * Turns a place name or a map search from the user into a request to a web service, and the reply
 * into text for reading, data and a rich result. Both tools check the call the same way in
 * planCall and again in runCall, so a run does not rely on what the plan found. Planning yields an
 * empty list of changes, as these tools only look things up. The services come from the tool
 * context, and their errors are worded by outsideFailure. The small text helpers are tolerant: a
 * number that is not finite becomes "unknown", and a date or time they can't read is shown as it
 * came.
 */
#include "OrvaneTools/Web/PlaceTools.h"

#include "OrvaneSpec/Library/Formats.h"
#include "OrvaneSpec/Library/WhenWords.h"
#include "OrvaneSpec/Web/WebServices.h"
#include "OrvaneTools/Web/WebToolParts.h"
#include "OrvaneTools/Wording/ToolWording.h"

#include <QDate>
#include <QTimeZone>

#include <algorithm>
#include <cmath>
#include <limits>

namespace orvane::tools {
namespace {

// A value taken to the nearest whole number, halves away from zero, in plain digits; none for a value
// that is not a number (never converted to an integer, so no value can overflow one).
std::optional<QString> placeWholeText(double value)
{
    // Infinity is turned away here as well as NaN, so callers have a single empty case to handle.
    if (!std::isfinite(value))
        return std::nullopt;
    // For example, 2.5 gives "3", -2.5 gives "-3" and -0.4 gives "0".
    return QString::number(std::round(value) + 0.0, 'f', 0); // + 0.0 writes -0 as 0
}

// The whole numbers among the pieces of a text between separators; empty and other pieces skipped.
QList<qint64> placeWholeNumbers(const QString &text, QChar separator)
{
    QList<qint64> numbers;
    for (const QString &piece : text.split(separator, Qt::SkipEmptyParts)) {
        bool whole = false;
        // The flag is needed because toLongLong answers 0 on failure, which would look like a real
        // 0. A number too large for qint64 also clears it and is skipped.
        const qint64 number = piece.toLongLong(&whole, 10);
        if (whole)
            numbers.append(number);
    }
    // Skipped pieces make the list shorter, so callers must check its size before they index into
    // it.
    return numbers;
}

// The Gregorian date of a "yyyy-MM-dd" text, when it names one.
std::optional<QDate> placeDateOf(const QString &text)
{
    const QList<qint64> numbers = placeWholeNumbers(text, u'-');
    if (numbers.size() != 3)
        return std::nullopt;
    constexpr qint64 largest = std::numeric_limits<int>::max();
    // These bounds come before the casts to int, which could otherwise turn a huge number into a
    // plausible one. No lower bound is needed against negatives, since the minus sign is itself
    // the separator.
    if (numbers[0] > largest || numbers[1] > 12 || numbers[2] > 31)
        return std::nullopt;
    const QDate date { static_cast<int>(numbers[0]), static_cast<int>(numbers[1]),
                       static_cast<int>(numbers[2]), QCalendar(QCalendar::System::Gregorian) };
    // The calendar has the last word: month 2 with day 30 passes the bounds above but is no date,
    // and neither is a month or day of 0.
    return date.isValid() ? std::optional(date) : std::nullopt;
}

// 12.4 gives "12 km/h". The unit is left off when the speed is unknown.
QString placeWindText(double kilometresPerHour)
{
    const std::optional<QString> whole = placeWholeText(kilometresPerHour);
    return whole ? *whole + u" km/h" : QStringLiteral("unknown");
}

// Lower-cased, with punctuation and blanks trimmed from both ends.
QString placeComparisonForm(const QString &place)
{
    const QString lower = place.toLower();
    qsizetype start = 0;
    qsizetype end = lower.size();
    // Only the two ends are trimmed, so "Near me!" becomes "near me" while blanks between words
    // stay as typed.
    const auto trimmed = [](QChar c) { return c.isPunct() || c.isSpace(); };
    while (start < end && trimmed(lower[start]))
        ++start;
    // The end > start test stops this loop when the text was nothing but punctuation and blanks;
    // the result is then empty.
    while (end > start && trimmed(lower[end - 1]))
        --end;
    return lower.mid(start, end - start);
}

} // namespace

// ---- get_weather -----------------------------------------------------------------------------

WeatherTool::WeatherTool()
    : m_spec(webToolSpec(QStringLiteral("get_weather"),
                         QStringLiteral("Get the weather now and for the coming week at a place the user "
                                        "named, from the weather service."),
                         QStringLiteral("Check the weather"), QStringLiteral("place"),
                         QStringLiteral("The place the weather is for, in the user's own words"),
                         ParameterRole::query, WebSource::weather))
{
}

// Entries must be written in the form placeComparisonForm produces, lower-cased and trimmed at
// both ends, or they can never match. The set is built on the first call and lives as long as the
// program, so the reference stays valid.
const QSet<QString> &WeatherTool::hereWords()
{
    static const QSet<QString> words {
        QStringLiteral("here"),
        QStringLiteral("outside"),
        QStringLiteral("local"),
        QStringLiteral("my location"),
        QStringLiteral("current location"),
        QStringLiteral("my area"),
        QStringLiteral("near me"),
        QStringLiteral("where i am"),
        QStringLiteral("today"),
        QStringLiteral("tomorrow"),
        QStringLiteral("now"),
        QStringLiteral("weather"),
        QStringLiteral("the weather"),
        QStringLiteral("this week"),
    };
    return words;
}

// Gives the place as readWebQuery returned it, along with a service pointer that is not null, so
// both callers may use the service without a test of their own. The order decides which failure is
// told: an unusable query first, then a phrase that names no place, then a missing service.
Expected<WeatherTool::Checked, ToolFailure> WeatherTool::checkPlace(const ToolCall &call,
                                                                    const ToolContext &context) const
{
    const Expected<QString, ToolFailure> place
        = readWebQuery(call, m_spec, QStringLiteral("place"), QStringLiteral("place"));
    if (!place)
        return unexpected(place.error());
    // The whole phrase must match: "Today?" is turned away, while a longer text that merely
    // contains "today" goes on to the service. The trimmed form serves only this comparison.
    if (hereWords().contains(placeComparisonForm(*place)))
        return unexpected(ToolFailure {
            ToolFailure::Kind::unavailable,
            QStringLiteral("Say which place the weather is for, such as a city. Orvane does not send where "
                           "this computer is, so it cannot look up the weather here.") });
    if (!context.weather)
        return unexpected(ToolFailure {
            ToolFailure::Kind::unavailable,
            QStringLiteral("Weather is not set up in this copy of Orvane yet. Nothing was sent.") });
    return Checked { *place, context.weather };
}

QCoro::Task<Expected<QList<Change>, ToolError>> WeatherTool::planCall(ToolCall call, ToolContext context)
{
    const auto checked = checkPlace(call, context);
    if (!checked)
        co_return unexpected(checked.error());
    // An empty optional means the service can be used; a value is the reason why not, passed on
    // word for word. Asking while planning lets the failure show before anything is run.
    const std::optional<QString> reason = co_await checked->service->unavailableReason();
    if (reason)
        co_return unexpected(ToolFailure { ToolFailure::Kind::unavailable, *reason });
    co_return QList<Change> {};
}

// Fahrenheit is worked out from the unrounded value: 20.5 gives 21 °C and, from 68.9, 69 °F, where
// starting from the rounded 21 would give 70.
QString WeatherTool::temperatureText(double celsius)
{
    const std::optional<QString> whole = placeWholeText(celsius);
    const std::optional<QString> fahrenheit = placeWholeText(celsius * 9 / 5 + 32);
    // Both are tested because a huge finite Celsius value can still overflow to infinity in the
    // conversion.
    if (!whole || !fahrenheit)
        return QStringLiteral("unknown");
    return *whole + u" \u00B0C (" + *fahrenheit + u" \u00B0F)";
}

QString WeatherTool::wholePercent(double fraction)
{
    // The multiplication comes before the rounding, as rounding the fraction itself would leave
    // only whole hundreds of percent.
    const std::optional<QString> whole = placeWholeText(fraction * 100);
    return whole ? *whole + u'%' : QStringLiteral("unknown");
}

QString WeatherTool::dayDateText(const QString &date, const WhenWords &words)
{
    const std::optional<QDate> day = placeDateOf(date);
    if (!day)
        return date;
    // Noon keeps the moment well inside the day; midnight does not exist on some days in zones
    // that change their clocks then.
    return words.date(QDateTime(*day, QTime(12, 0), words.zone()));
}

QString WeatherTool::clockText(const QString &time, const WhenWords &words)
{
    const QList<qint64> numbers = placeWholeNumbers(time, u':');
    // Negative numbers need a test here, unlike in dates: with the colon as separator, "-5" is
    // read as a whole number. "06:45" passes as 6 and 45, while "24:00" is returned as it stands.
    if (numbers.size() != 2 || numbers[0] < 0 || numbers[0] > 23 || numbers[1] < 0 || numbers[1] > 59)
        return time;
    return words.time(int(numbers[0]), int(numbers[1]));
}

QString WeatherTool::weekdayName(const QString &date)
{
    // Qt counts Monday as 1 and Sunday as 7 both in dayOfWeek and in dayName, so the number is
    // passed on without a shift.
    const std::optional<QDate> day = placeDateOf(date);
    if (!day)
        return date;
    // The calendar has no locale of its own: the weekday names are the C locale's, in English.
    return QLocale::c().dayName(day->dayOfWeek(), QLocale::LongFormat);
}

QStringList WeatherTool::reportLines(const WeatherReport &report, const QLocale &locale)
{
    // The report's dates and clock times are texts that already belong to the place. UTC is just a
    // fixed zone to write them with, so this computer's own zone plays no part.
    const WhenWords words(QTimeZone::utc(), locale);
    QStringList lines;
    lines.append(u"Weather for " + report.place + u", in its own time zone (" + report.timeZone + u"):");
    const WeatherReport::Now &now = report.now;
    lines.append(u"Now: " + now.condition + u", " + temperatureText(now.temperature) + u", feels like "
                 + temperatureText(now.feelsLike) + u", humidity " + wholePercent(now.humidity) + u", wind "
                 + placeWindText(now.windKilometresPerHour) + u'.');
    for (qsizetype position = 0; position < report.days.size(); ++position) {
        const WeatherReport::Day &day = report.days[position];
        // The first two labels go by position, not by date, so the report's days must start with
        // the current day at the place. From the third day on the weekday is worked out from the
        // date.
        const QString label = position == 0 ? QStringLiteral("Today")
            : position == 1                 ? QStringLiteral("Tomorrow")
                                            : weekdayName(day.date);
        QString line = label + u" (" + dayDateText(day.date, words) + u"): " + day.condition + u", high "
            + temperatureText(day.high) + u", low " + temperatureText(day.low) + u", chance of rain "
            + wholePercent(day.chanceOfRain);
        // The sun times are written only as a pair; if either is missing, both are left out. The
        // full stop is added afterwards so that it ends the line in both cases.
        if (day.sunrise && day.sunset)
            line += u", sunrise " + clockText(*day.sunrise, words) + u", sunset "
                + clockText(*day.sunset, words);
        lines.append(line + u'.');
    }
    lines.append(u"Source: " + report.attribution + u" (" + report.attributionPage + u").");
    return lines;
}

QCoro::Task<Expected<ToolResult, ToolError>> WeatherTool::runCall(ToolCall call, ToolContext context)
{
    // Also supplies the service pointer, which Checked holds for the length of the wait below.
    const auto checked = checkPlace(call, context);
    if (!checked)
        co_return unexpected(checked.error());
    const auto answer = co_await checked->service->weather(checked->place, context.run, context.cancel);
    if (!answer)
        co_return unexpected(outsideFailure(answer.error(), u"The weather for " + quoted(checked->place)));
    // Refers into answer, a local of this coroutine, so it is valid until the end of the run.
    const WeatherReport &report = *answer;

    // The data keeps the figures as the service gave them: temperatures unrounded and in Celsius,
    // rain as a fraction. Only the text lines are rounded and converted.
    JSONValue::Array days;
    for (const WeatherReport::Day &day : report.days)
        days.append(JSONValue::fromPairs({ { "date", day.date },
                                           { "condition", day.condition },
                                           { "high", day.high },
                                           { "low", day.low },
                                           { "rain", day.chanceOfRain } }));
    ToolResult result;
    result.digest = report.attribution + u" has the weather for " + report.place + u'.';
    result.detail = reportLines(report, context.wordingLocale()).join(u'\n');
    result.data = JSONValue::fromPairs(
        { { "place", report.place },
          { "time_zone", report.timeZone },
          { "now",
            JSONValue::fromPairs(
                { { "condition", report.now.condition }, { "celsius", report.now.temperature } }) },
          { "days", JSONValue(days) },
          { "attribution", QString(report.attribution + u" (" + report.attributionPage + u')') } });
    // One report counts as one result, however many days it has.
    result.count = 1;
    result.rich = RichResult::weather(report);
    co_return result;
}

// ---- find_places -----------------------------------------------------------------------------

PlacesTool::PlacesTool(qint64 count)
    : m_spec(webToolSpec(
        QStringLiteral("find_places"),
        QStringLiteral(
            "Find places, shops, restaurants and addresses on the map service with the user's own words."),
        QStringLiteral("Search the map"), QStringLiteral("query"),
        QStringLiteral("What to look for and where, taken only from what the user typed"),
        ParameterRole::query, WebSource::places))
    , m_count(std::clamp<qint64>(count, 1, 10))
{
}

// Both planCall and runCall go through here. A query error is returned before the service is
// looked at, and a good query comes back only when context.places is set, which runCall relies on
// when it calls the service.
Expected<QString, ToolFailure> PlacesTool::check(const ToolCall &call, const ToolContext &context) const
{
    Expected<QString, ToolFailure> query
        = readWebQuery(call, m_spec, QStringLiteral("query"), QStringLiteral("search"));
    if (query && !context.places)
        return unexpected(ToolFailure {
            ToolFailure::Kind::unavailable,
            QStringLiteral("The map service is not connected in this session, so nothing was sent.") });
    return query;
}

QCoro::Task<Expected<QList<Change>, ToolError>> PlacesTool::planCall(ToolCall call, ToolContext context)
{
    // Unlike the weather tool, this plan asks the service nothing; it only checks the query and
    // that a service is present.
    const auto query = check(call, context);
    if (!query)
        co_return unexpected(query.error());
    co_return QList<Change> {};
}

// The name and address are always written; the category, distance, phone and website appear only
// when the place has them. Index 0 is shown as "1.".
QString PlacesTool::placeLine(qint64 index, const PlaceResult &place, const std::optional<QString> &area,
                              const QLocale &locale)
{
    QString line = QString::number(index + 1) + u". " + place.name;
    if (place.category)
        line += u" (" + *place.category + u')';
    line += u"\n   " + place.address;
    // The distance is told from the named area when there is one, otherwise from the middle of the
    // places found.
    if (place.metres)
        line += u"\n   " + Distance::words(*place.metres, locale) + u" from "
            + area.value_or(QStringLiteral("the middle of the places found"));
    if (place.phone)
        line += u"\n   phone " + *place.phone;
    if (place.website)
        line += u"\n   " + *place.website;
    return line;
}

QCoro::Task<Expected<ToolResult, ToolError>> PlacesTool::runCall(ToolCall call, ToolContext context)
{
    const auto query = check(call, context);
    if (!query)
        co_return unexpected(query.error());
    // Not const, so that the result can be moved out below instead of copied.
    auto answer = co_await context.places->searchPlaces(*query, m_count, context.run, context.cancel);
    if (!answer)
        co_return unexpected(outsideFailure(answer.error(), u"The map search for " + quoted(*query)));
    PlacesFound found = std::move(*answer);
    // The service may return more than m_count places, so the list is cut here: 14 places with a
    // count of 10 leave 10. The minimum is required, because first() must not be asked for more
    // than the list holds.
    found.places = found.places.first(std::min<qsizetype>(found.places.size(), m_count));

    ToolResult result;
    // Finding nothing is a success with a count of 0, not a failure. Detail and rich are left
    // unset, as there is nothing to list.
    if (found.places.isEmpty()) {
        result.digest = u"The map service found no place for " + quoted(*query) + u'.';
        result.data = JSONValue::fromPairs({ { "query", *query }, { "places", JSONValue::array({}) } });
        result.count = 0;
        co_return result;
    }
    const QLocale locale = context.wordingLocale();
    QStringList lines;
    JSONValue::Array places;
    // Lines and data are built in one pass, so they keep the same order and number of places.
    for (qsizetype i = 0; i < found.places.size(); ++i) {
        const PlaceResult &place = found.places[i];
        lines.append(placeLine(i, place, found.area, locale));
        places.append(JSONValue::fromPairs({ { "name", place.name },
                                             { "address", place.address },
                                             { "latitude", place.latitude },
                                             { "longitude", place.longitude } }));
    }
    // Taken after the cut, so the count and the digest tell how many places are shown, not how
    // many the service sent.
    const qint64 n = found.places.size();
    result.digest = u"The map service found " + groupedNumber(n) + (n == 1 ? u" place" : u" places")
        + u" for " + quoted(*query) + u'.';
    result.detail = lines.join(u'\n') + u"\nSource: the map service.";
    result.data = JSONValue::fromPairs(
        { { "query", *query }, { "places", JSONValue(places) }, { "attribution", "Map service" } });
    result.count = n;
    // The move comes last because it gives up found, whose places and area are read by the lines
    // above.
    result.rich = RichResult::places(std::move(found));
    co_return result;
}

} // namespace orvane::tools

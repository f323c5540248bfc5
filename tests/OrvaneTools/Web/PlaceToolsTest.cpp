/*
 * Drives the weather and place search tools against in-memory fakes and checks the exact words,
 * numbers and structured data they hand back. A test puts a fake service in a ToolContext, runs
 * the tool's coroutine to its end with QCoro::waitFor, then reads both the result and what the
 * fake recorded. The record is how a test proves that a refused call or a plan sent nothing out.
 * The text helpers are static, so their rounding, dates and clock times are tested directly,
 * without a service. The sample report and places are shared by several tests, so changing one of
 * their values changes the expected text in all of those.
 */
#include "OrvaneTools/Web/PlaceTools.h"

#include "OrvaneSpec/Library/Formats.h"
#include "OrvaneSpec/Library/WhenWords.h"
#include "OrvaneSpec/Web/WebServices.h"
#include "tests/Support/QtPrinting.h"

#include <QCoroTask>
#include <QTimeZone>

#include <cmath>
#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::tools;

namespace {

// Builds a call with exactly one argument. The key is present even when the value is a default
// JSONValue, which is how the "missing" case of the place search is made.
ToolCall placeToolsCall(const char *tool, const char *key, JSONValue value)
{
    return ToolCall { QString::fromUtf8(tool), { { QString::fromUtf8(key), std::move(value) } } };
}

// Answers with whatever the test put in `answer` and notes the place text it received. Only
// weather() writes to `asked`; asking for the unavailable reason leaves no trace there, so an
// empty list means that no lookup was made.
class PlaceToolsWeather final : public WeatherLooking {
public:
    // Starts as a successful empty report, so a test that only plans need not fill it in.
    Expected<WeatherReport, OutsideFailure> answer = WeatherReport {};
    std::optional<QString> reason;
    QList<QString> asked;
    QCoro::Task<std::optional<QString>> unavailableReason() override
    {
        std::optional<QString> copy = reason; // the reason stays for the test to compare
        co_return copy;
    }
    OutsideAnswer<WeatherReport> weather(QString place, std::optional<QUuid>, CancellationFlag) override
    {
        asked.append(place);
        // The const view keeps the coroutine from moving the member out, so the same fake can
        // answer again and the test can still read `answer`.
        co_return std::as_const(answer);
    }
};

// Records the query and the count of a searchPlaces() call side by side, one entry in each list.
// findPlaces() returns nothing and records nothing, so a tool that used it instead would fail the
// checks on `asked`.
class PlaceToolsFinder final : public PlaceFinding {
public:
    Expected<PlacesFound, OutsideFailure> answer = PlacesFound {};
    QList<QString> asked;
    QList<qint64> counts;
    OutsideAnswer<QList<PlaceResult>> findPlaces(QString, qint64, std::optional<QUuid>,
                                                 CancellationFlag) override
    {
        co_return QList<PlaceResult> {};
    }
    OutsideAnswer<PlacesFound> searchPlaces(QString query, qint64 count, std::optional<QUuid>,
                                            CancellationFlag) override
    {
        asked.append(query);
        counts.append(count);
        co_return std::as_const(answer);
    }
};

// The sample values sit on edges. 2.5, -0.5 and 11.5 are halves that show the rounding direction,
// and 0.125 becomes 12.5 percent. The second day has a sunrise but no sunset, the third has
// neither and a rain chance above 1, and the fourth has a date that cannot be read.
WeatherReport placeToolsReport()
{
    WeatherReport report;
    report.place = QStringLiteral("Paris, Île-de-France, France");
    report.timeZone = QStringLiteral("Europe/Paris");
    report.now = { QStringLiteral("Cloudy"), 2.5, -0.5, 0.125, 11.5, std::nullopt };
    report.days = {
        { QStringLiteral("2025-03-07"), QStringLiteral("Rain"), 9.4, 3.6, 0.8, QStringLiteral("07:05"),
          QStringLiteral("18:40"), std::nullopt },
        { QStringLiteral("2025-03-08"), QStringLiteral("Sunny"), 12, 4, 0, QStringLiteral("07:03"),
          std::nullopt, std::nullopt },
        { QStringLiteral("2025-03-09"), QStringLiteral("Windy"), 10, 5, 1.2, std::nullopt, std::nullopt,
          std::nullopt },
        { QStringLiteral("soon"), QStringLiteral("Fog"), 8, 2, 0.05, std::nullopt, std::nullopt,
          std::nullopt },
    };
    report.attribution = QStringLiteral("Apple Weather");
    report.attributionPage = QStringLiteral("https://weather.example/legal");
    return report;
}

// The number goes into the name, the address and the latitude, so no two places compare equal and
// a wrong order or a wrong cut shows up. Number 3 gives "Café 3" at latitude 48.863. Category,
// distance, phone and website stay unset, which leaves the address as the only extra line.
PlaceResult placeToolsPlace(int number)
{
    PlaceResult place;
    place.name = QStringLiteral("Café %1").arg(number);
    place.address = QStringLiteral("%1 Rue de Rivoli, 75001 Paris").arg(number);
    place.latitude = 48.86 + number / 1000.0;
    place.longitude = 2.35;
    return place;
}

} // namespace

// Pins which check wins when several could apply: a blank place first, then a word that means
// "here", then the missing service. The refusal text tells the user what to do next, so the order
// decides which advice they get.
TEST(WeatherTool, PlaceChecksInOrder)
{
    const QString sayWhich = QStringLiteral("Say which place the weather is for, such as a city. Orvane does "
                                            "not send where this computer is, so it "
                                            "cannot look up the weather here.");
    const QString notSetUp
        = QStringLiteral("Weather is not set up in this copy of Orvane yet. Nothing was sent.");
    struct Case {
        const char *name;
        const char *place;
        bool withService;
        std::optional<QString> sent; // none: refused with `failure`
        QString failure = {};
    };
    // A here word counts only when it is the whole place, whatever its capitals, outer blanks or
    // closing mark: "  Near me!  " is refused while "here and there" goes out. The "today" case
    // has no service, yet must get the place message and not the set-up one.
    const Case cases[] = {
        { "a here word with a full stop", "Here.", true, std::nullopt, sayWhich },
        { "blanks and an exclamation mark", "  Near me!  ", true, std::nullopt, sayWhich },
        { "capitals", "THIS WEEK", true, std::nullopt, sayWhich },
        { "a here word comes before the missing service", "today", false, std::nullopt, sayWhich },
        { "a here word among others is a place", "here and there", true, QStringLiteral("here and there") },
        { "white space collapsed", " Paris \n France ", true, QStringLiteral("Paris France") },
        { "no service", "Paris", false, std::nullopt, notSetUp },
    };
    for (const Case &c : cases) {
        // A new fake for each case keeps `asked` from carrying over, so the comparison with a
        // single-entry list holds.
        auto weather = std::make_shared<PlaceToolsWeather>();
        weather->answer = placeToolsReport();
        ToolContext context;
        if (c.withService)
            context.weather = weather;
        const auto result
            = QCoro::waitFor(WeatherTool().run(placeToolsCall("get_weather", "place", c.place), context));
        if (c.sent) {
            ASSERT_TRUE(result) << c.name;
            EXPECT_EQ(weather->asked, QList<QString> { *c.sent }) << c.name;
        } else {
            ASSERT_FALSE(result) << c.name;
            EXPECT_EQ(result.error(), (ToolFailure { ToolFailure::Kind::unavailable, c.failure })) << c.name;
            EXPECT_TRUE(weather->asked.isEmpty()) << c.name;
        }
    }
    // The context is empty here, so there is no weather service either. The message about the
    // missing argument shows that plan checks the argument before it looks for the service.
    const auto blank = QCoro::waitFor(WeatherTool().plan(placeToolsCall("get_weather", "place", "  "), {}));
    ASSERT_FALSE(blank);
    EXPECT_EQ(
        blank.error().failure().message,
        QStringLiteral("get_weather needs place. place: The place the weather is for, in the user's own "
                       "words."));
}

// Plans the same call twice, first with no reason and then with one, to show that plan asks the
// service whether it can answer and passes its reason on word for word as an unavailable failure.
TEST(WeatherTool, PlanAsksWhetherTheServiceCanAnswer)
{
    auto weather = std::make_shared<PlaceToolsWeather>();
    ToolContext context;
    context.weather = weather;
    EXPECT_TRUE(QCoro::waitFor(WeatherTool().plan(placeToolsCall("get_weather", "place", "Oslo"), context)));
    // The context shares this object, so the new reason reaches the next plan without building the
    // context again.
    weather->reason = QStringLiteral("The weather service has to be switched on. Nothing was sent.");
    const auto planned
        = QCoro::waitFor(WeatherTool().plan(placeToolsCall("get_weather", "place", "Oslo"), context));
    ASSERT_FALSE(planned);
    EXPECT_EQ(planned.error(), (ToolFailure { ToolFailure::Kind::unavailable, *weather->reason }));
    EXPECT_TRUE(weather->asked.isEmpty()) << "a plan sends nothing";
}

// The user typed "paris" and the service replied with "Paris, Île-de-France, France". A success
// must name the place as the service resolved it, so the user can see which one was meant; a
// failure has no resolved place and quotes the typed word.
TEST(WeatherTool, ResultUsesTheServicesPlaceAndFailuresTheUsersWords)
{
    auto weather = std::make_shared<PlaceToolsWeather>();
    weather->answer = placeToolsReport();
    ToolContext context;
    context.weather = weather;
    context.locale = QLocale(QLocale::English, QLocale::UnitedKingdom);
    const auto result
        = QCoro::waitFor(WeatherTool().run(placeToolsCall("get_weather", "place", "paris"), context));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->digest,
              QStringLiteral("Apple Weather has the weather for Paris, Île-de-France, France."));
    EXPECT_TRUE(result->detail->startsWith(
        QStringLiteral("Weather for Paris, Île-de-France, France, in its own time zone (Europe/Paris):\n")));
    // The count is of reports, not of days: four days still give 1.
    EXPECT_EQ(result->count, 1);
    // Comparing with a freshly built report proves that the whole report reaches the rich result
    // unchanged, including the fields the data object leaves out.
    EXPECT_EQ(result->rich, RichResult::weather(placeToolsReport()));
    const JSONValue::Object data = result->data->objectValue().value();
    EXPECT_EQ(data.at(QStringLiteral("attribution")),
              JSONValue("Apple Weather (https://weather.example/legal)"));
    EXPECT_EQ(data.at(QStringLiteral("time_zone")), JSONValue("Europe/Paris"));
    // The comparison is with the complete object, so feels-like, humidity and wind must be absent
    // from the data, not merely ignored.
    EXPECT_EQ(data.at(QStringLiteral("now")),
              JSONValue::fromPairs({ { "condition", "Cloudy" }, { "celsius", 2.5 } }));
    const JSONValue::Array days = data.at(QStringLiteral("days")).arrayValue().value();
    ASSERT_EQ(days.size(), 4);
    // The third day has no sunrise or sunset, and its object must then lack those keys instead of
    // holding nulls. The rain value stays the raw fraction 1.2; turning it into a percentage is
    // left to the text lines.
    EXPECT_EQ(days[2],
              JSONValue::fromPairs({ { "date", "2025-03-09" },
                                     { "condition", "Windy" },
                                     { "high", 10.0 },
                                     { "low", 5.0 },
                                     { "rain", 1.2 } }));

    weather->answer
        = unexpected(OutsideFailure::problem(QStringLiteral("The site took too long to answer.")));
    const auto failed
        = QCoro::waitFor(WeatherTool().run(placeToolsCall("get_weather", "place", "paris"), context));
    ASSERT_FALSE(failed);
    // A plain problem from the outside is wrapped: the kind becomes refused, and the service's
    // sentence is set inside one that names the place and tells the model not to retry.
    EXPECT_EQ(
        failed.error(),
        (ToolFailure { ToolFailure::Kind::refused,
                       QStringLiteral("The weather for \"paris\" was not carried out: The site took too "
                                      "long to answer. Tell the user; do not retry with different "
                                      "words.") }));
}

// Puts each value through both helpers, once as degrees Celsius and once as a fraction.
TEST(WeatherTool, NumberTexts)
{
    const double nan = std::nan("");
    struct Case {
        double value;
        QString temperature;
        QString percent; // of the value as a fraction
    };
    // Halves round away from zero, so 2.5 gives 3 and -0.5 gives -1. Fahrenheit comes from the
    // unrounded Celsius: -0.5 is 31.1 and shows 31, while the rounded -1 would give 30. -0.2 must
    // show as 0 without a minus sign. Percentages are not held to the range 0 to 100, and values
    // that are not finite become "unknown".
    const Case cases[] = {
        { 2.5, QStringLiteral("3 °C (37 °F)"), QStringLiteral("250%") },
        { -0.5, QStringLiteral("-1 °C (31 °F)"), QStringLiteral("-50%") },
        { -0.2, QStringLiteral("0 °C (32 °F)"), QStringLiteral("-20%") },
        { 0.125, QStringLiteral("0 °C (32 °F)"), QStringLiteral("13%") },
        { 1.2, QStringLiteral("1 °C (34 °F)"), QStringLiteral("120%") },
        { -40, QStringLiteral("-40 °C (-40 °F)"), QStringLiteral("-4000%") },
        { nan, QStringLiteral("unknown"), QStringLiteral("unknown") },
        { INFINITY, QStringLiteral("unknown"), QStringLiteral("unknown") },
    };
    for (const Case &c : cases) {
        EXPECT_EQ(WeatherTool::temperatureText(c.value), c.temperature) << c.value;
        EXPECT_EQ(WeatherTool::wholePercent(c.value), c.percent) << c.value;
    }
    // A huge finite value is written in its digits, never through an integer that would overflow.
    const QString huge = WeatherTool::temperatureText(1e200);
    // Each of the two temperatures has about two hundred digits, so together they pass 400
    // characters. A shortened or exponent form would be far below that.
    EXPECT_GT(huge.size(), 400);
    EXPECT_TRUE(huge.endsWith(u" °F)")) << huge.toStdString();
    EXPECT_FALSE(huge.contains(u"unknown"));
}

// Text that is not a real date or time must come back exactly as it was given, so an odd value
// from the service is still shown instead of being lost or turned into a wrong day.
TEST(WeatherTool, DayAndClockTexts)
{
    const WhenWords british(QTimeZone::utc(), QLocale(QLocale::English, QLocale::UnitedKingdom));
    const WhenWords american(QTimeZone::utc(), QLocale(QLocale::English, QLocale::UnitedStates));
    struct Case {
        const char *text;
        QString british;
        QString american;
        QString weekday;
    };
    // 2024-02-29 is a valid leap day, while 2025-02-30 has the right shape but no such day exists,
    // so it is returned untouched. The year 99999999999 does not fit in 32 bits and must not wrap
    // into some other year.
    const Case cases[] = {
        { "2025-03-07", QStringLiteral("7 March 2025"), QStringLiteral("March 7, 2025"),
          QStringLiteral("Friday") },
        { "2024-02-29", QStringLiteral("29 February 2024"), QStringLiteral("February 29, 2024"),
          QStringLiteral("Thursday") },
        { "2025--03-x-07", QStringLiteral("7 March 2025"), QStringLiteral("March 7, 2025"),
          QStringLiteral("Friday") }, // empty and other pieces are skipped
        { "2025-02-30", QStringLiteral("2025-02-30"), QStringLiteral("2025-02-30"),
          QStringLiteral("2025-02-30") },
        { "2025-03", QStringLiteral("2025-03"), QStringLiteral("2025-03"), QStringLiteral("2025-03") },
        { "99999999999-01-01", QStringLiteral("99999999999-01-01"), QStringLiteral("99999999999-01-01"),
          QStringLiteral("99999999999-01-01") },
        { "soon", QStringLiteral("soon"), QStringLiteral("soon"), QStringLiteral("soon") },
    };
    for (const Case &c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(WeatherTool::dayDateText(text, british), c.british) << c.text;
        EXPECT_EQ(WeatherTool::dayDateText(text, american), c.american) << c.text;
        EXPECT_EQ(WeatherTool::weekdayName(text), c.weekday) << c.text;
    }
    struct Clock {
        const char *text;
        QString british;
        QString american;
    };
    // 24:00 and 12:60 lie just past the last valid hour and minute, and "7" has no minutes; all
    // three pass through unchanged in both locales.
    const Clock clocks[] = {
        { "07:05", QStringLiteral("07:05"), QStringLiteral("7:05\u202FAM") },
        { "18:40", QStringLiteral("18:40"), QStringLiteral("6:40\u202FPM") },
        { "24:00", QStringLiteral("24:00"), QStringLiteral("24:00") },
        { "12:60", QStringLiteral("12:60"), QStringLiteral("12:60") },
        { "7", QStringLiteral("7"), QStringLiteral("7") },
    };
    for (const Clock &c : clocks) {
        EXPECT_EQ(WeatherTool::clockText(QString::fromUtf8(c.text), british), c.british) << c.text;
        // The narrow or plain blank before AM and PM is the locale data's; compare the words around it.
        EXPECT_EQ(WeatherTool::clockText(QString::fromUtf8(c.text), american).replace(u' ', u'\u202F'),
                  c.american)
            << c.text;
    }
}

// Passes a German locale on purpose: the words and month names stay English, while the dates come
// out day first and the times in 24 hours.
TEST(WeatherTool, ReportLines)
{
    const QStringList lines
        = WeatherTool::reportLines(placeToolsReport(), QLocale(QLocale::German, QLocale::Germany));
    // The first two days are named by their position, not by comparing with the clock, so the test
    // holds on any date. Later days use the weekday, and an unreadable date stands in for both,
    // giving "soon (soon)". The high of 9.4 is 48.92 °F and shows 49, although the rounded 9 °C
    // would give 48.
    const QStringList expected {
        QStringLiteral("Weather for Paris, Île-de-France, France, in its own time zone (Europe/Paris):"),
        QStringLiteral("Now: Cloudy, 3 °C (37 °F), feels like -1 °C (31 °F), humidity 13%, wind 12 km/h."),
        QStringLiteral("Today (7 March 2025): Rain, high 9 °C (49 °F), low 4 °C (38 °F), chance of rain 80%, "
                       "sunrise 07:05, sunset 18:40."),
        // A sunrise without a sunset shows neither.
        QStringLiteral(
            "Tomorrow (8 March 2025): Sunny, high 12 °C (54 °F), low 4 °C (39 °F), chance of rain 0%."),
        QStringLiteral(
            "Sunday (9 March 2025): Windy, high 10 °C (50 °F), low 5 °C (41 °F), chance of rain 120%."),
        QStringLiteral("soon (soon): Fog, high 8 °C (46 °F), low 2 °C (36 °F), chance of rain 5%."),
        QStringLiteral("Source: Apple Weather (https://weather.example/legal)."),
    };
    EXPECT_EQ(lines, expected);

    // Only the two changed values may turn into "unknown", and the unit goes with the number:
    // "wind unknown", not "unknown km/h". Entry 1 is the line for now, after the heading.
    WeatherReport unknown = placeToolsReport();
    unknown.now.windKilometresPerHour = std::nan("");
    unknown.now.humidity = INFINITY;
    EXPECT_EQ(WeatherTool::reportLines(unknown, QLocale::c()).at(1),
              QStringLiteral(
                  "Now: Cloudy, 3 °C (37 °F), feels like -1 °C (31 °F), humidity unknown, wind unknown."));
}

// The same finder serves the plan and the cases, so the last check covers them together: nothing
// may have been sent by any of them.
TEST(PlacesTool, ChecksAndPlanSendNothing)
{
    auto finder = std::make_shared<PlaceToolsFinder>();
    ToolContext context;
    context.places = finder;
    EXPECT_TRUE(QCoro::waitFor(PlacesTool(6).plan(placeToolsCall("find_places", "query", "cafés"), context)));
    EXPECT_TRUE(finder->asked.isEmpty()) << "only run sends anything";
    struct Case {
        const char *name;
        JSONValue query;
        bool withService;
        ToolFailure failure;
    };
    // 201 characters is the shortest query over the limit of 200, and the message reports the real
    // length. A default JSONValue under the right key is treated the same as an argument that was
    // left out.
    const Case cases[] = {
        { "no service",
          JSONValue("cafés"),
          false,
          { ToolFailure::Kind::unavailable,
            QStringLiteral("The map service is not connected in this session, so nothing was sent.") } },
        { "too long",
          JSONValue(QString(201, u'x')),
          true,
          { ToolFailure::Kind::invalid,
            QStringLiteral("The search is 201 characters long. It is a few words from the user's request, at "
                           "most 200 characters. Shorten it.") } },
        { "missing",
          JSONValue(),
          true,
          { ToolFailure::Kind::invalid,
            QStringLiteral("find_places needs query. query: What to look for and where, taken only from what "
                           "the user typed.") } },
    };
    for (const Case &c : cases) {
        // These go through run without a plan before it, so run must make the checks itself and
        // cannot rely on an earlier plan having passed.
        const auto planned = QCoro::waitFor(PlacesTool(6).run(placeToolsCall("find_places", "query", c.query),
                                                              c.withService ? context : ToolContext {}));
        ASSERT_FALSE(planned) << c.name;
        EXPECT_EQ(planned.error(), c.failure) << c.name;
    }
    EXPECT_TRUE(finder->asked.isEmpty());
}

// The fake ignores the requested count and returns its full list, so cutting the answer down is
// the tool's own work.
TEST(PlacesTool, KeepsTheCountAndWordsTheAnswer)
{
    QList<PlaceResult> eight;
    for (int i = 1; i <= 8; ++i)
        eight.append(placeToolsPlace(i));
    MapPicture map;
    map.width = 600;
    map.height = 400;
    struct Case {
        const char *name;
        qint64 made;
        QList<PlaceResult> places;
        QString digest;
        qint64 count;
    };
    // A tool made for 6 shows 6 of the eight places. One made for 40 asks for 10 and shows all 8
    // it got. The digest counts the places shown, not those returned, and switches between
    // "places", "place" and "no place".
    const Case cases[] = {
        { "cut to six", 6, eight, QStringLiteral("The map service found 6 places for \"cafés near Louvre\"."),
          6 },
        { "one",
          6,
          { placeToolsPlace(1) },
          QStringLiteral("The map service found 1 place for \"cafés near Louvre\"."),
          1 },
        { "none", 6, {}, QStringLiteral("The map service found no place for \"cafés near Louvre\"."), 0 },
        { "held to ten", 40, eight,
          QStringLiteral("The map service found 8 places for \"cafés near Louvre\"."), 8 },
    };
    for (const Case &c : cases) {
        auto finder = std::make_shared<PlaceToolsFinder>();
        finder->answer
            = PlacesFound { QStringLiteral("cafés near Louvre"), QStringLiteral("Paris"), c.places, map };
        ToolContext context;
        context.places = finder;
        PlacesTool tool(c.made);
        const auto result = QCoro::waitFor(
            tool.run(placeToolsCall("find_places", "query", " cafés  near Louvre "), context));
        ASSERT_TRUE(result) << c.name;
        EXPECT_EQ(finder->asked, QList<QString> { QStringLiteral("cafés near Louvre") }) << c.name;
        // The number given to the constructor is capped at 10 before it is sent: 6 stays 6 and 40
        // becomes 10.
        EXPECT_EQ(finder->counts, QList<qint64> { std::min<qint64>(c.made, 10) }) << c.name;
        EXPECT_EQ(result->digest, c.digest) << c.name;
        EXPECT_EQ(result->count, c.count) << c.name;
        const JSONValue::Object data = result->data->objectValue().value();
        EXPECT_EQ(data.at(QStringLiteral("places")).arrayValue()->size(), c.count) << c.name;
        // With no places the data still holds an empty array, but there is no rich result and no
        // detail. The loop moves on here because the checks below dereference the detail.
        if (c.count == 0) {
            EXPECT_FALSE(result->rich) << c.name;
            EXPECT_FALSE(result->detail) << c.name;
            continue;
        }
        // first() needs a count no larger than the list, which the cases keep: 6 of 8, 1 of 1 and
        // 8 of 8.
        const QList<PlaceResult> shown = c.places.first(c.count);
        EXPECT_EQ(result->rich,
                  RichResult::places(PlacesFound { QStringLiteral("cafés near Louvre"),
                                                   QStringLiteral("Paris"), shown, map }))
            << c.name;
        // A line break and three blanks open each line under a place's numbered one. These places
        // have only an address, so six places give six such lines.
        EXPECT_EQ(result->detail->count(u"\n   "), c.count) << c.name << ": one address line a place";
        EXPECT_TRUE(result->detail->endsWith(u"\nSource: the map service.")) << c.name;
        EXPECT_EQ(data.at(QStringLiteral("attribution")), JSONValue("Map service")) << c.name;
    }

    auto failing = std::make_shared<PlaceToolsFinder>();
    // A failure that is already a tool failure passes through with its kind and message untouched,
    // unlike the plain problem in the weather test, which gets wrapped.
    failing->answer
        = unexpected(OutsideFailure::tool({ ToolFailure::Kind::transient, QStringLiteral("Later.") }));
    ToolContext context;
    context.places = failing;
    const auto failed
        = QCoro::waitFor(PlacesTool(6).run(placeToolsCall("find_places", "query", "cafés"), context));
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error(), (ToolFailure { ToolFailure::Kind::transient, QStringLiteral("Later.") }));
}

// Covers how one place is laid out: number and name, then address, distance, phone and website on
// indented lines, with nothing printed for a part that is unset.
TEST(PlacesTool, PlaceLines)
{
    const QLocale british(QLocale::English, QLocale::UnitedKingdom);
    PlaceResult full = placeToolsPlace(2);
    full.category = QStringLiteral("Café");
    full.metres = 950;
    full.phone = QStringLiteral("+33 1 23 45 67 89");
    full.website = QStringLiteral("https://cafe.example/");
    struct Case {
        const char *name;
        PlaceResult place;
        std::optional<QString> area;
        QString line;
    };
    // The bare place has an area but no distance, so no "from Paris" line appears. When the area
    // is missing, the distance is described as measured from the middle of the places found. The
    // distance words come from Distance::words, so this test does not fix their form.
    const Case cases[] = {
        { "bare", placeToolsPlace(1), QStringLiteral("Paris"),
          QStringLiteral("4. Café 1\n   1 Rue de Rivoli, 75001 Paris") },
        { "everything", full, QStringLiteral("Paris"),
          QStringLiteral("4. Café 2 (Café)\n   2 Rue de Rivoli, 75001 Paris\n   ")
              + Distance::words(950, british)
              + QStringLiteral(" from Paris\n   phone +33 1 23 45 67 89\n   https://cafe.example/") },
        { "no area", full, std::nullopt,
          QStringLiteral("4. Café 2 (Café)\n   2 Rue de Rivoli, 75001 Paris\n   ")
              + Distance::words(950, british)
              + QStringLiteral(" from the middle of the places found\n   phone +33 1 23 45 67 89\n   "
                               "https://cafe.example/") },
    };
    for (const Case &c : cases)
        EXPECT_EQ(PlacesTool::placeLine(3, c.place, c.area, british), c.line) << c.name;
}

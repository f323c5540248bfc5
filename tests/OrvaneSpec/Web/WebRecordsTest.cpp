/*
 * Checks how places, weather reports, facts and image records are written as JSON and read back.
 * Literal text goes in through one helper, and a sorted key list comes out of another, so a test
 * can pin down exactly which keys are present. The weather tests start from one fixed report and
 * alter copies of it. Between them the tests settle which keys a reader requires, which it fills
 * in when absent, and which values cannot be written.
 */
#include "OrvaneSpec/Web/WebRecords.h"

#include "OrvaneSpec/Json/Coding.h"
#include "OrvaneSpec/Web/ImagesMade.h"
#include "tests/Support/QtPrinting.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <gtest/gtest.h>

using namespace orvane;

namespace {

// Malformed text does not fail here: the parse gives a null document, whose object is empty. A
// literal therefore has to be valid JSON, or its case reads as one with every key missing.
QJsonObject webRecordsObject(const char *text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

// The result of toJson is used unchecked, so the value must be one that can be written. Expected
// lists have to be in alphabetical order to match the sorted keys.
template <typename T> QStringList webRecordsKeys(const T &value)
{
    QStringList keys = json::toJson(value)->toObject().keys();
    keys.sort();
    return keys;
}

// The day's last field and the hour's third are left empty on purpose of coverage: a round trip
// over this report also exercises absent optionals.
WeatherReport webRecordsReport()
{
    WeatherReport report;
    report.place = QStringLiteral("Lisbon");
    report.timeZone = QStringLiteral("Europe/Lisbon");
    report.now = { QStringLiteral("Clear"), 21.5, 20, 0.4, 12, QStringLiteral("sun.max") };
    report.days = { { QStringLiteral("2026-05-01"), QStringLiteral("Sunny"), 24, 14, 0.1,
                      QStringLiteral("06:30"), QStringLiteral("20:40"), std::nullopt } };
    report.hours = { { QStringLiteral("14:00"), 22, std::nullopt, 0.05 } };
    report.attribution = QStringLiteral("Weather");
    report.attributionPage = QStringLiteral("https://weather.example/legal");
    return report;
}

} // namespace

TEST(PlaceResult, OnlyPresentOptionalsAreWrittenAndReadBack)
{
    const PlaceResult bare {
        QStringLiteral("Café"), QStringLiteral("1 Main St"), {}, {}, {}, 38.7, -9.1, {}, {}, {}
    };
    // The record has ten fields, but only the four that are set get a key. Empty optionals are
    // left out, not written as null.
    EXPECT_EQ(webRecordsKeys(bare), (QStringList { "address", "latitude", "longitude", "name" }));
    EXPECT_EQ(json::fromJson<PlaceResult>(*json::toJson(bare)).value(), bare);

    PlaceResult full = bare;
    full.category = QStringLiteral("Café");
    full.metres = 250;
    // The length 6 is needed because the bytes contain a zero; without it the array would end
    // after four. Six bytes encode to eight base64 characters with no padding, which is the text
    // compared below.
    full.photo = WebImage { QByteArray("\x89PNG\0\1", 6), 2, 3, QStringLiteral("https://img.example/a.png") };
    const auto written = json::toJson(full);
    EXPECT_EQ(written->toObject()[u"photo"].toObject()[u"data"].toString(), QStringLiteral("iVBORwAB"));
    EXPECT_EQ(json::fromJson<PlaceResult>(*written).value(), full);
}

// A number given as text is not converted, so "1" for latitude fails the read. For an optional
// key, null counts the same as absent, and keys the record does not know are ignored.
TEST(PlaceResult, ReadingNeedsEveryRequiredKey)
{
    struct Case {
        const char *name;
        const char *json;
        bool reads;
    };
    const Case cases[] = {
        { "no latitude", R"({"name":"A","address":"B","longitude":1})", false },
        { "latitude as text", R"({"name":"A","address":"B","latitude":"1","longitude":1})", false },
        { "null distance", R"({"name":"A","address":"B","latitude":1,"longitude":1,"metres":null})", true },
        { "unknown key", R"({"name":"A","address":"B","latitude":1,"longitude":1,"stars":5})", true },
    };
    for (const Case &c : cases) {
        const auto read = json::fromJson<PlaceResult>(webRecordsObject(c.json));
        EXPECT_EQ(read.hasValue(), c.reads) << c.name;
        if (read) {
            EXPECT_FALSE(read->metres) << c.name;
        }
    }
}

TEST(WeatherReport, HoursMayBeMissingButDaysMayNot)
{
    WeatherReport empty = webRecordsReport();
    empty.days.clear();
    empty.hours.clear();
    // Empty lists are still written as arrays, so a written report keeps its hours key even with
    // nothing in it.
    const QJsonObject written = json::toJson(empty)->toObject();
    EXPECT_EQ(written[u"days"].toArray().size(), 0);
    EXPECT_TRUE(written[u"hours"].isArray());

    const WeatherReport report = webRecordsReport();
    QJsonObject stored = json::toJson(report)->toObject();
    EXPECT_EQ(json::fromJson<WeatherReport>(stored).value(), report);
    // The removals add up: hours goes first and the report still reads, so the failure after days
    // is removed too comes from days alone.
    stored.remove(QStringLiteral("hours"));
    const auto withoutHours = json::fromJson<WeatherReport>(stored);
    ASSERT_TRUE(withoutHours);
    EXPECT_TRUE(withoutHours->hours.isEmpty());
    stored.remove(QStringLiteral("days"));
    EXPECT_FALSE(json::fromJson<WeatherReport>(stored));

    // A day without sun times reads with neither.
    const auto plainDay = json::fromJson<WeatherReport::Day>(webRecordsObject(
        R"({"date":"2026-06-21","condition":"Polar day","high":5,"low":1,"chanceOfRain":0})"));
    ASSERT_TRUE(plainDay);
    EXPECT_FALSE(plainDay->sunrise);
    EXPECT_FALSE(plainDay->sunset);
}

TEST(WeatherReport, EqualityIsNumericAndFieldByField)
{
    WeatherReport::Day a = webRecordsReport().days.first();
    WeatherReport::Day b = a;
    b.symbol = QStringLiteral("sun.max");
    EXPECT_NE(a, b);

    WeatherReport zero = webRecordsReport();
    zero.now.temperature = 0.0;
    WeatherReport negativeZero = zero;
    // 0.0 and -0.0 compare equal, so their hashes must agree, or a hash table could hold two equal
    // reports.
    negativeZero.now.temperature = -0.0;
    EXPECT_EQ(zero, negativeZero);
    EXPECT_EQ(qHash(zero), qHash(negativeZero));

    WeatherReport notANumber = zero;
    // NaN is unequal to itself, so a report holding one differs even from itself.
    notANumber.now.humidity = std::nan("");
    EXPECT_NE(notANumber, notANumber);
    EXPECT_FALSE(json::toJson(notANumber)) << "a number with no JSON form is not written";
}

TEST(FactResult, EntryWithoutSummaryOrImage)
{
    const FactResult entry { QStringLiteral("Douglas Adams"),
                             QStringLiteral("English writer"),
                             QString(),
                             QStringLiteral("https://kb.example/wiki/Q42"),
                             QStringLiteral("Wikidata"),
                             {} };
    const QJsonObject written = json::toJson(entry)->toObject();
    // The null summary is written as an empty string, while the missing image gets no key. A null
    // QString equals an empty one, so the comparison after reading holds either way.
    EXPECT_EQ(written[u"summary"], QJsonValue(QString()));
    EXPECT_FALSE(written.contains(u"image"));
    EXPECT_EQ(json::fromJson<FactResult>(written).value(), entry);
}

TEST(ImagesMade, PictureAndSheetMayBeMissing)
{
    const auto read = json::fromJson<ImagesMade>(
        webRecordsObject(R"({"words":"a cat","style":"sketch","files":["/tmp/cat.png"]})"));
    ASSERT_TRUE(read);
    EXPECT_FALSE(read->fromSheet);
    EXPECT_FALSE(read->picture);
    EXPECT_EQ(read->style, ImageStyle::sketch);
    // A missing fromSheet reads as false and is then written out, while the missing picture stays
    // unwritten.
    EXPECT_EQ(webRecordsKeys(*read), (QStringList { "files", "fromSheet", "style", "words" }));
    EXPECT_FALSE(
        json::fromJson<ImagesMade>(webRecordsObject(R"({"words":"a cat","style":"oil","files":[]})")));
    EXPECT_EQ(sentence(ImageMakingProblem::unavailable),
              QStringLiteral("Making images isn't available on this computer, so none was made."));
}

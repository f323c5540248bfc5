#include "OrvaneSpec/Tools/RichResult.h"

#include "OrvaneSpec/Json/Coding.h"
#include "tests/Support/QtPrinting.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace orvane;

namespace {

PlacesFound richPlaces()
{
    PlacesFound found { QStringLiteral("bakery"), std::nullopt, {}, std::nullopt };
    found.places.append(PlaceResult {
        QStringLiteral("Padaria"), QStringLiteral("Rua A 1"), {}, {}, {}, 38.7, -9.1, {}, 120, {} });
    return found;
}

QJsonObject richObject(const char *text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

// One card of every kind, each made from its payload's plain default or a small filled one.
QList<RichResult> richEveryKind()
{
    PlacesFound withMap = richPlaces();
    withMap.area = QStringLiteral("Lisbon");
    withMap.map = MapPicture { QByteArray("light"), QByteArray("dark"), 720, 280, { { 0.25, 0.5 } } };
    FilesFound files = FilesFound::listWithTotal(
        { FilesFound::File { QStringLiteral("/home/ana/a.txt"), 12,
                             QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5), Qt::UTC), false } },
        3);
    const QDateTime moment(QDate(2026, 1, 2), QTime(3, 4, 5), Qt::UTC);
    VitalsSnapshot snapshot;
    snapshot.at = moment;
    StorageOverview storage;
    storage.scannedAt = moment;
    RoutineSummary routine;
    routine.id = QUuid::fromString(QStringLiteral("{e621e1f8-c36c-495a-93fc-0c247a3e6e5f}"));
    routine.next = moment;
    return {
        RichResult::places(withMap),
        RichResult::fact(
            FactResult { QStringLiteral("Lisbon"), QStringLiteral("capital"), QStringLiteral("…"),
                         QStringLiteral("https://w.example/Lisbon"), QStringLiteral("Wikipedia"),
                         WebImage { QByteArray("jpg"), 4, 3, QStringLiteral("https://w.example/a") } }),
        RichResult::files(files),
        RichResult::storage(storage),
        RichResult::mac(MacReading { snapshot, { VitalsSample::fromSnapshot(snapshot) } }),
        RichResult::weather(WeatherReport {}),
        RichResult::agenda({}),
        RichResult::routine(routine),
        RichResult::mail({}),
        RichResult::images(ImagesMade {
            QStringLiteral("a cat"), ImageStyle::sketch, { QStringLiteral("/a.png") }, std::nullopt, true }),
        RichResult::settings({}),
        RichResult::photos({}),
        RichResult::balance({}),
    };
}

} // namespace

TEST(RichResult, EveryKindWritesOneKeyAndReadsBack)
{
    const QStringList names { "places",  "fact", "files",  "storage",  "mac",    "weather", "agenda",
                              "routine", "mail", "images", "settings", "photos", "balance" };
    const QList<RichResult> cards = richEveryKind();
    ASSERT_EQ(cards.size(), names.size());
    for (qsizetype i = 0; i < cards.size(); ++i) {
        const RichResult &card = cards[i];
        EXPECT_EQ(card.kindName(), names[i]);
        EXPECT_EQ(qsizetype(card.value().index()), i) << "the position follows the table";
        const auto written = json::toJson(card);
        ASSERT_TRUE(written) << names[i].toStdString() << ": " << written.error().sentence().toStdString();
        EXPECT_EQ(written->toObject().keys(), QStringList { names[i] });
        EXPECT_TRUE(written->toObject()[names[i]].toObject().contains(u"_0"));
        const auto read = json::fromJson<RichResult>(*written);
        ASSERT_TRUE(read) << names[i].toStdString() << ": " << read.error().sentence().toStdString();
        EXPECT_EQ(*read, card) << names[i].toStdString();
        for (qsizetype j = 0; j < cards.size(); ++j) {
            if (j != i) {
                EXPECT_NE(card, cards[j]);
            }
        }
    }
}

TEST(RichResult, ReadingNeedsExactlyOneKindKey)
{
    const QString placesBody = QString::fromUtf8(json::encode(richPlaces()).value());
    struct Case {
        const char *name;
        QString json;
        std::optional<QString> kind; // none: fails
        QString message;
    };
    const QString oneKey = QStringLiteral("Invalid number of keys found, expected one.");
    const Case cases[] = {
        { "one kind and an unknown key",
          QStringLiteral(R"({"places":{"_0":%1},"colour":1})").arg(placesBody),
          QStringLiteral("places"),
          {} },
        { "inner members beside _0",
          QStringLiteral(R"({"places":{"_0":%1,"_1":true}})").arg(placesBody),
          QStringLiteral("places"),
          {} },
        { "two kinds", QStringLiteral(R"({"places":{"_0":%1},"fact":{"_0":{}}})").arg(placesBody),
          std::nullopt, oneKey },
        { "no kind", QStringLiteral(R"({"colour":1})"), std::nullopt, oneKey },
        { "empty", QStringLiteral("{}"), std::nullopt, oneKey },
        { "no _0", QStringLiteral(R"({"places":{"found":{}}})"), std::nullopt,
          QStringLiteral("No value for the required key \"_0\".") },
        { "bad payload", QStringLiteral(R"({"places":{"_0":{"query":"x"}}})"), std::nullopt,
          QStringLiteral("No value for the required key \"places\".") },
    };
    for (const Case &c : cases) {
        const auto read = json::decode<RichResult>(c.json.toUtf8());
        EXPECT_EQ(read.hasValue(), c.kind.has_value()) << c.name;
        if (read && c.kind) {
            EXPECT_EQ(read->kindName(), *c.kind) << c.name;
        }
        if (!read) {
            EXPECT_EQ(read.error().message, c.message) << c.name;
        }
    }
}

TEST(RichResult, CardsDifferingInOnePinAreUnequal)
{
    PlacesFound found = richPlaces();
    found.map = MapPicture { {}, {}, 720, 280, { { 0.1, 0.2 } } };
    PlacesFound moved = found;
    moved.map->pins[0].y = 0.3;
    EXPECT_NE(RichResult::places(found), RichResult::places(moved));
    EXPECT_NE(qHash(RichResult::places(found)), qHash(RichResult::places(moved)));

    PlacesFound zero = found;
    zero.map->pins[0].x = 0.0;
    PlacesFound negativeZero = zero;
    negativeZero.map->pins[0].x = -0.0;
    EXPECT_EQ(RichResult::places(zero), RichResult::places(negativeZero));
    EXPECT_EQ(qHash(RichResult::places(zero)), qHash(RichResult::places(negativeZero)));
}

TEST(RichResult, AbsentOptionalsAreLeftOut)
{
    EXPECT_EQ(json::toJson(richPlaces())->toObject().keys(), (QStringList { "places", "query" }));
    const FilesFound::File unknown { QStringLiteral("/home/ana/x"), std::nullopt, std::nullopt, true };
    EXPECT_EQ(json::toJson(unknown)->toObject().keys(), (QStringList { "isFolder", "path" }));
    EXPECT_EQ(json::fromJson<FilesFound::File>(*json::toJson(unknown)).value(), unknown);
    const auto sample = json::fromJson<VitalsSample>(richObject(R"({"at":0,"cpu":0.5,"memory":0.25})"));
    ASSERT_TRUE(sample);
    EXPECT_FALSE(sample->performance);
    EXPECT_FALSE(sample->pressure);
    EXPECT_EQ(sample->at, QDateTime(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC));
}

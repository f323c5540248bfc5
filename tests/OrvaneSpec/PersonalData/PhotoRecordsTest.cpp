// Photo records: areas around a place and the test of a point, people among a picture's labels, the
// stamp of an item's state, what writing photos out produced, and the JSON forms.
#include "OrvaneSpec/PersonalData/PhotoRecords.h"

#include "OrvaneSpec/Json/Coding.h"
#include "tests/Support/GoldenForm.h"

#include <QTimeZone>

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace orvane;

namespace {

// ORVANE_GOLDEN_DIR has to expand to a string literal, since QStringLiteral builds its data at
// compile time and takes no variable.
const QString photoGolden = QStringLiteral(ORVANE_GOLDEN_DIR);

TEST(PlaceArea, AroundACentre)
{
    struct Case {
        const char *name;
        double latitude, longitude, latitudeSpan, longitudeSpan, least;
        double minLatitude, maxLatitude, minLongitude, maxLongitude;
    };
    // Each half-width here is the larger of two values. One is half the span plus 15%: 0.55 / 2 *
    // 1.15 = 0.31625. The other is half the least width, 3, turned into degrees. It wins for
    // Lisbon, where the span gives just 0.00575 but the latitude comes to 0.027132. In longitude
    // it grows as the meridians close in, to 0.034545 at Lisbon, and the pole row holds it to 3
    // degrees. Neither 90.017132 nor 180.21625 is clamped or wrapped.
    const Case cases[] = {
        { "centre", 0, 0, 0.55, 0.55, 6, -0.31625, 0.31625, -0.31625, 0.31625 },
        { "Lisbon", 38.72, -9.14, 0.01, 0.01, 6, 38.692868, 38.747132, -9.174545, -9.105455 },
        { "pole", 89.99, 0, 0.01, 0.01, 6, 89.962868, 90.017132, -3, 3 },
        { "date line", 60, 179.9, 0.55, 0.55, 6, 59.68375, 60.31625, 179.58375, 180.21625 },
    };
    for (const Case &c : cases) {
        const PlaceArea area = PlaceArea::around(QString::fromLatin1(c.name), c.latitude, c.longitude,
                                                 c.latitudeSpan, c.longitudeSpan, c.least);
        EXPECT_EQ(area.name, QString::fromLatin1(c.name));
        // The expected bounds are rounded to six decimals at most, so they are compared within
        // 1e-5 and not exactly.
        EXPECT_NEAR(area.minLatitude, c.minLatitude, 1e-5) << c.name;
        EXPECT_NEAR(area.maxLatitude, c.maxLatitude, 1e-5) << c.name;
        EXPECT_NEAR(area.minLongitude, c.minLongitude, 1e-5) << c.name;
        EXPECT_NEAR(area.maxLongitude, c.maxLongitude, 1e-5) << c.name;
    }
    // 180.1 and -179.9 name the same meridian, but this area runs from 179.58375 to 180.21625 and
    // longitudes are compared as plain numbers.
    const PlaceArea dateLine = PlaceArea::around(QStringLiteral("x"), 60, 179.9, 0.55, 0.55, 6);
    EXPECT_FALSE(dateLine.contains(60, -179.9)); // no wrap at 180 degrees
    EXPECT_TRUE(dateLine.contains(60, 180.1));
}

TEST(PlaceArea, ContainsItsEdgesOnly)
{
    const PlaceArea area { QStringLiteral("box"), 10, 20, -5, 5 };
    // The first two points are opposite corners, which makes all four bounds inclusive. The misses
    // lie a millionth outside each bound in turn. NaN stays out as long as the code asks whether a
    // point is inside: ordered comparisons with NaN are false, so asking whether it is outside
    // would let it in.
    const std::tuple<double, double, bool> points[] = {
        { 10, -5, true },        { 20, 5, true },
        { 15, 0, true },         { 9.999999, 0, false },
        { 20.000001, 0, false }, { 15, -5.000001, false },
        { 15, 5.000001, false }, { std::numeric_limits<double>::quiet_NaN(), 0, false },
    };
    for (const auto &[latitude, longitude, inside] : points)
        EXPECT_EQ(area.contains(latitude, longitude), inside) << latitude << ", " << longitude;
    // No latitude is both at least 20 and at most 10, so swapped bounds make an empty area. They
    // are not put in order first.
    const PlaceArea inverted { QStringLiteral("inverted"), 20, 10, -5, 5 };
    EXPECT_FALSE(inverted.contains(15, 0));
    EXPECT_FALSE(inverted.contains(10, 0));
    orvane::testing::expectGoldenForm(area, photoGolden, "place-area.json");
    // maxLongitude is left out. A lost bound has to fail the decoding, because a default of 0
    // would describe a different area.
    EXPECT_FALSE(
        json::decode<PlaceArea>(R"({"name": "x", "minLatitude": 0, "maxLatitude": 1, "minLongitude": 0})")
            .hasValue());
}

TEST(PhotoLabels, PeopleAmongTheLabels)
{
    // A label counts when it is a listed word in exact case with a value of at least 0.3, so 0.3
    // passes and 0.29 does not. "person" is not on the list, and NaN fails the comparison. One hit
    // is enough: "wedding" at 0.31 decides although "beach" scores higher.
    const std::pair<QMap<QString, double>, bool> cases[] = {
        { { { "crowd", 0.3 } }, true },
        { { { "crowd", 0.29 } }, false },
        { { { "Crowd", 0.9 } }, false },
        { { { "person", 0.9 } }, false },
        { { { "crowd", std::numeric_limits<double>::quiet_NaN() } }, false },
        { { { "beach", 0.9 }, { "wedding", 0.31 } }, true },
        { {}, false },
    };
    // The extra parentheses keep the commas inside the braces from being taken as separators of
    // the macro's arguments.
    for (const auto &[labels, people] : cases)
        EXPECT_EQ((PhotoLabels { labels, {}, {}, 1 }.hasPeople()), people)
            << qPrintable(labels.keys().join(u','));
    EXPECT_EQ(PhotoLabels::peopleLabels().size(), 9);

    orvane::testing::expectGoldenForm(
        PhotoLabels { { { "beach", 0.875 }, { "people", 0.5 } }, { "red" }, { "blue", "sand" }, 2 },
        photoGolden, "photo-labels.json");
    EXPECT_FALSE(
        json::decode<PhotoLabels>(R"({"labels": {}, "subjectColors": [], "colors": []})").hasValue());
}

PhotoAsset asset()
{
    PhotoAsset a;
    a.id = QStringLiteral("A1B2/L0/001");
    a.width = 4032;
    a.height = 3024;
    a.keywords = { "trip" };
    return a;
}

TEST(PhotoStamp, NamesOneStateOfAnItem)
{
    const auto at = [](qint64 ms) { return QDateTime::fromMSecsSinceEpoch(ms, QTimeZone::utc()); };
    // A stamp joins the version, the modification time in seconds since 1970 and the pixel size,
    // so 1500 ms reads 1.5. Whole seconds keep their ".0", a missing time reads 0.0, and large
    // values get no exponent. Changing this text would make an untouched item look different from
    // its earlier stamp.
    const std::tuple<std::optional<QDateTime>, qint64, const char *> cases[] = {
        { std::nullopt, 3, "3|0.0|4032x3024" },
        { at(1500), 3, "3|1.5|4032x3024" },
        { at(-1500), 3, "3|-1.5|4032x3024" },
        { at(1'790'000'000'250), 12, "12|1790000000.25|4032x3024" },
        { at(1'790'000'000'000), 12, "12|1790000000.0|4032x3024" },
        { at(1), 1, "1|0.001|4032x3024" },
    };
    for (const auto &[modified, version, stamp] : cases) {
        PhotoAsset a = asset();
        a.modified = modified;
        EXPECT_EQ(photoStamp::of(a, version), QString::fromLatin1(stamp));
    }
    // A single pixel of width changes the stamp even when version and time agree.
    PhotoAsset wider = asset();
    wider.width = 4033;
    EXPECT_NE(photoStamp::of(wider, 3), photoStamp::of(asset(), 3));
}

TEST(PhotoAsset, JsonKeysAndAccess)
{
    PhotoAsset full = asset();
    full.kind = PhotoAsset::Kind::video;
    full.created = QDateTime(QDate(2026, 10, 3), QTime(9, 15, 30, 500), QTimeZone::utc());
    full.latitude = 38.7223;
    full.longitude = -9.1393;
    full.isScreenshot = full.isLive = full.isSelfie = full.isFavorite = full.isPortrait = full.isPanorama
        = true;
    full.duration = 12.5;
    full.filename = QStringLiteral("IMG_0001.MOV");
    full.caption = QStringLiteral("Tram 28");
    full.modified = QDateTime(QDate(2026, 10, 4), QTime(20, 0), QTimeZone::utc());
    orvane::testing::expectGoldenForm(full, photoGolden, "photo-asset.json");
    orvane::testing::expectGoldenForm(asset(), photoGolden, "photo-asset-bare.json");

    const QByteArray bare = *json::encode(asset());
    // Unset optional values leave their key out. The quotes around each name make the search match
    // a whole key.
    for (const char *key : { "caption", "filename", "latitude", "longitude", "created", "modified" })
        EXPECT_FALSE(bare.contains(QByteArray(QByteArray("\"") + key + '"'))) << key;
    // An empty list cannot stand in for lost keywords: the key is required.
    QJsonObject withoutKeywords = QJsonDocument::fromJson(bare).object();
    withoutKeywords.remove(QStringLiteral("keywords"));
    EXPECT_FALSE(json::fromJson<PhotoAsset>(withoutKeywords).hasValue());

    // A place needs both coordinates; latitude alone does not count.
    PhotoAsset half = asset();
    half.latitude = 1;
    EXPECT_FALSE(half.isLocated());
    half.longitude = 2;
    EXPECT_TRUE(half.isLocated());

    orvane::testing::expectGoldenForm(PhotoAlbum { "AL1", "Lisbon", { "A", "B" } }, photoGolden,
                                      "photo-album.json");
    EXPECT_EQ(fromString<PhotoAccess>(u"limited"), PhotoAccess::limited);
    EXPECT_FALSE(fromString<PhotoAccess>(u"Limited").has_value());
    EXPECT_FALSE(fromString<PhotoAsset::Kind>(u"Photo").has_value());
    const std::pair<PhotoAccess, bool> reads[] = { { PhotoAccess::granted, true },
                                                   { PhotoAccess::limited, true },
                                                   { PhotoAccess::undecided, false },
                                                   { PhotoAccess::denied, false } };
    for (const auto &[access, canRead] : reads)
        EXPECT_EQ(photoAccessReads(access), canRead) << qPrintable(toString(access));
}

TEST(PhotoExport, EqualInOrderOnly)
{
    const PhotoExport::File a { "A", QUrl::fromLocalFile("/x/a.heic") };
    const PhotoExport::File b { "B", QUrl::fromLocalFile("/x/b.heic") };
    const PhotoExport one { { a, b }, { "C" } };
    EXPECT_NE(one, (PhotoExport { { b, a }, { "C" } }));
    EXPECT_NE(one, (PhotoExport { { a, b }, { "C", "D" } }));
    // The id "B" is the same here, and the differing path alone makes the results unequal.
    EXPECT_NE(one, (PhotoExport { { a, { "B", QUrl::fromLocalFile("/y/b.heic") } }, { "C" } }));
    EXPECT_EQ(one, (PhotoExport { { a, b }, { "C" } }));
    EXPECT_EQ(qHash(one), qHash(PhotoExport { { a, b }, { "C" } }));
    // Equal values must hash alike, while unequal ones may collide in general. This line asks for
    // more: the order of the files has to feed the hash, so a combination that ignores order would
    // fail.
    EXPECT_NE(qHash(one), qHash(PhotoExport { { b, a }, { "C" } }));
}

} // namespace

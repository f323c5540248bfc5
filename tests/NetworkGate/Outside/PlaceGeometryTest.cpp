/*
 * Checks the arithmetic that turns found places into a map picture, then the small conversions
 * around it. The picture tests follow one path: places and an optional centre become bounds in
 * degrees, the bounds become a rectangle in map points with the picture's proportions, and the
 * rectangle turns each place into a pin given as fractions of width and height. Distances are
 * filled in before ordering, because the order reads nothing but the metres. The last test covers
 * equality and hashing of located places, addresses folded to one line, and map failures
 * translated into gate errors.
 */
#include "NetworkGate/Outside/PlaceGeometry.h"

#include "tests/Support/QtPrinting.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::gate;

namespace {

// Builds a place with just the fields that geometry and ordering use; leaving out metres gives a
// place whose distance is not known.
PlaceResult geometryPlace(const char *name, double latitude, double longitude,
                          std::optional<double> metres = {})
{
    PlaceResult place;
    place.name = QString::fromUtf8(name);
    place.latitude = latitude;
    place.longitude = longitude;
    place.metres = metres;
    return place;
}

} // namespace

TEST(PlaceGeometry, MapPoints)
{
    // The world is 268,435,456 points wide, so latitude 0, longitude 0 falls at half of that on
    // both axes. The origin is the north-west corner: x grows eastwards and y grows southwards.
    const auto [x0, y0] = mapPoint(0, 0);
    EXPECT_DOUBLE_EQ(x0, 134'217'728.0);
    EXPECT_NEAR(y0, 134'217'728.0, 1e-6);
    const auto [xWest, yNorth] = mapPoint(85.0511287798, -180);
    EXPECT_DOUBLE_EQ(xWest, 0);
    EXPECT_NEAR(yNorth, 0, 1.0) << "the Web Mercator world ends at about 85.05 degrees";
    // A degree of longitude at the equator is about 111.32 km.
    EXPECT_NEAR(mapPointsPerMetre(0) * 111'319.49, 268'435'456.0 / 360, 1.0);
    // Mercator stretches lengths by 1 / cos(latitude). The cosine of 60 degrees is 0.5, so a metre
    // there covers twice the points it covers at the equator.
    EXPECT_NEAR(mapPointsPerMetre(60), 2 * mapPointsPerMetre(0), 1e-9);
}

TEST(PlaceGeometry, BoundsRectanglesAndPins)
{
    const double wide = 720;
    const double high = 280;
    // One place, no centre: 800 by 400 metres, then widened to the picture; the pin in the middle.
    const QList<PlaceResult> one { geometryPlace("Louvre", 48.8606, 2.3376) };
    const MapBounds point = pictureBounds(one, std::nullopt);
    EXPECT_EQ(point, (MapBounds { 48.8606, 48.8606, 2.3376, 2.3376 }));
    const MapRect small = snapshotRect(point, wide, high);
    // The scale must be taken at the place's own latitude. The 800 by 400 metres have a ratio of
    // 2, the picture 720 / 280 = 2.57, so the height stays at 400 metres and the width grows to
    // about 1,029.
    const double perMetre = mapPointsPerMetre(48.8606);
    EXPECT_NEAR(small.height, 400 * perMetre, 1e-6);
    EXPECT_NEAR(small.width, 400 * perMetre * wide / high, 1e-6);
    const QList<MapPicture::Pin> middle = mapPins(one, small);
    ASSERT_EQ(middle.size(), 1);
    EXPECT_NEAR(middle[0].x, 0.5, 1e-9);
    EXPECT_NEAR(middle[0].y, 0.5, 1e-9);

    // Places spread far east to west: grown by 18% of the width on each side, then heightened.
    const QList<PlaceResult> spread { geometryPlace("Lisbon", 38.72, -9.14),
                                      geometryPlace("Athens", 37.98, 23.73),
                                      geometryPlace("Rome", 41.9, 12.5) };
    const MapBounds box = pictureBounds(spread, std::nullopt);
    EXPECT_EQ(box, (MapBounds { 37.98, 41.9, -9.14, 23.73 }));
    // The corners are south-west and north-east. As y grows southwards, southY is the larger
    // number and the height of the box is southY - northY.
    const auto [westX, southY] = mapPoint(37.98, -9.14);
    const auto [eastX, northY] = mapPoint(41.9, 23.73);
    const MapRect large = snapshotRect(box, wide, high);
    EXPECT_NEAR(large.width, (eastX - westX) * 1.36, 1e-3);
    EXPECT_NEAR(large.x, westX - (eastX - westX) * 0.18, 1e-3);
    EXPECT_NEAR(large.width / large.height, wide / high, 1e-9);
    // The factor 1.66 is the box with 33% added above and below. Here the width decides: the
    // height that follows from 720 by 280 is already larger than that, so this is a lower bound
    // and not the exact height.
    EXPECT_GT(large.height, (southY - northY) * 1.66) << "heightened, never cut";
    const QList<MapPicture::Pin> pins = mapPins(spread, large);
    ASSERT_EQ(pins.size(), 3);
    // The rectangle is 1.36 box widths wide and starts 0.18 before the western place, which puts
    // Lisbon at 0.18 / 1.36 = 0.13 and Athens at 1.18 / 1.36 = 0.87.
    EXPECT_NEAR(pins[0].x, 0.18 / 1.36, 1e-9) << "Lisbon near the left edge";
    EXPECT_NEAR(pins[1].x, 1.18 / 1.36, 1e-9) << "Athens near the right edge";
    EXPECT_LT(pins[2].y, pins[0].y) << "Rome lies north of Lisbon: nearer the top";
    for (const MapPicture::Pin &pin : pins) {
        EXPECT_GT(pin.y, 0);
        EXPECT_LT(pin.y, 1);
    }

    // A centre is inside the bounds; a place outside the drawn area sits on its nearest edge.
    const LocatedPlace centre { "Paris", 48.857, 2.352, "Europe/Paris", "Paris" };
    // The centre supplies the southern and eastern limits, the Louvre the northern and western
    // ones, so each limit is taken separately over all the points.
    EXPECT_EQ(pictureBounds(one, centre), (MapBounds { 48.857, 48.8606, 2.3376, 2.352 }));
    const QList<MapPicture::Pin> outside
        = mapPins({ geometryPlace("far", 10, 100), geometryPlace("nan", std::nan(""), std::nan("")) }, small);
    // Latitude 10, longitude 100 lies south-east of the small rectangle, so both fractions are
    // held at 1. Coordinates that are not numbers must still give a drawable pin, and they land at
    // 0, 0.
    EXPECT_EQ(outside[0], (MapPicture::Pin { 1, 1 }));
    EXPECT_EQ(outside[1], (MapPicture::Pin { 0, 0 }));
    EXPECT_EQ(pictureBounds({}, std::nullopt), MapBounds {});
    EXPECT_TRUE(mapPins({}, small).isEmpty());
}

TEST(PlaceGeometry, DistancesAndOrder)
{
    // Without a centre a single place is 0 metres from the middle.
    const QList<PlaceResult> alone = withDistances({ geometryPlace("a", 51.5, -0.12) }, std::nullopt);
    EXPECT_EQ(alone[0].metres, 0.0);
    EXPECT_TRUE(withDistances({}, std::nullopt).isEmpty());

    // The geodesic on the WGS-84 ellipsoid: Paris to London is about 343.5 km, a degree of latitude at the
    // equator 110,574 metres.
    const QList<PlaceResult> measured
        = withDistances({ geometryPlace("London", 51.5074, -0.1278), geometryPlace("north", 1, 0) },
                        std::pair { 48.8566, 2.3522 });
    EXPECT_NEAR(*measured[0].metres, 343'900, 1'000);
    EXPECT_EQ(measured[0].name, QStringLiteral("London")) << "the other fields stay";
    const QList<PlaceResult> degree = withDistances({ geometryPlace("north", 1, 0) }, std::pair { 0.0, 0.0 });
    // The tolerance of half a metre rules out a spherical formula: with the mean radius of 6,371
    // km a degree would be about 111,195 metres, some 620 too many.
    EXPECT_NEAR(*degree[0].metres, 110'574.4, 0.5);

    struct Case {
        const char *name;
        QList<std::optional<double>> metres;
        QList<qint64> order;
    };
    // Equal distances must keep their order, so the sort has to be stable. NaN needs a rule of its
    // own, because comparing it directly gives no consistent order; here it goes behind the 3 and
    // does not pass the missing distance that follows it.
    const Case cases[] = {
        { "nearest first, none last", { 120, std::nullopt, 80 }, { 2, 0, 1 } },
        { "none keep their order", { std::nullopt, std::nullopt, std::nullopt }, { 0, 1, 2 } },
        { "equal keep their order", { 5, 5, 1, 5 }, { 2, 0, 1, 3 } },
        { "not a number counts as far", { std::nan(""), 3, std::nullopt }, { 1, 0, 2 } },
    };
    for (const Case &c : cases) {
        // Each place carries its starting position, which is the only thing that tells otherwise
        // identical places apart after the sort.
        QList<std::pair<qint64, PlaceResult>> places;
        for (qsizetype i = 0; i < c.metres.size(); ++i)
            places.append({ i, geometryPlace("p", 0, 0, c.metres[i]) });
        orderByDistance(places);
        QList<qint64> order;
        for (const auto &[position, place] : places)
            order.append(position);
        EXPECT_EQ(order, c.order) << c.name;
    }
}

TEST(PlaceAdapters, LocatedPlacesAddressesAndFailures)
{
    const LocatedPlace zero { "Null Island", 0.0, 0.0, "GMT", "Null Island" };
    const LocatedPlace negativeZero { "Null Island", -0.0, -0.0, "GMT", "Null Island" };
    // 0.0 and -0.0 compare equal but differ in their bits. Equal keys must have equal hashes, or a
    // QHash or QSet could hold the same place twice.
    EXPECT_EQ(zero, negativeZero);
    EXPECT_EQ(qHash(zero), qHash(negativeZero));
    const LocatedPlace nowhere { "x", std::nan(""), 0, "GMT", "x" };
    EXPECT_FALSE(nowhere == nowhere) << "a NaN equals nothing";

    struct Address {
        const char *text;
        const char *line;
    };
    // Lines are trimmed, empty ones dropped and the rest joined with a comma and a blank. U+2028
    // and U+2029 end a line just as \r\n does, and text with nothing but blanks gives an empty
    // string.
    for (const Address &a :
         { Address { "1 Main Street\nLeeds LS1 1AA", "1 Main Street, Leeds LS1 1AA" },
           Address { " 1 Main Street \r\n\r\n\tLeeds\u2028 England\u2029", "1 Main Street, Leeds, England" },
           Address { "  one line\t", "one line" }, Address { "", "" }, Address { "\n \n", "" } })
        EXPECT_EQ(singleLineAddress(QString::fromUtf8(a.text)), QString::fromUtf8(a.line)) << a.text;

    struct Failure {
        const char *name;
        FrameworkFailure failure;
        // Empty when the failure is no error to report, which is the case for a cancelled lookup.
        std::optional<EgressError> error;
    };
    // Codes are read together with their domain. Known ones become a specific error; an unlisted
    // code in the URL or map domain is named by its number, while a foreign domain is described by
    // its message and its number is left out.
    const Failure failures[] = {
        { "a gate error", EgressError(EgressError::Offline {}), EgressError(EgressError::Offline {}) },
        { "cancelled", Cancelled {}, std::nullopt },
        { "not connected", SystemFailure { failureDomain::urlLoading, urlCode::notConnected, "x" },
          EgressError(EgressError::Offline {}) },
        { "connection lost", SystemFailure { failureDomain::urlLoading, urlCode::connectionLost, "x" },
          EgressError(EgressError::Offline {}) },
        { "data not allowed", SystemFailure { failureDomain::urlLoading, urlCode::dataNotAllowed, "x" },
          EgressError(EgressError::Offline {}) },
        { "timed out", SystemFailure { failureDomain::urlLoading, urlCode::timedOut, "x" },
          EgressError(EgressError::TimedOut {}) },
        { "another URL code", SystemFailure { failureDomain::urlLoading, -1200, "x" },
          EgressError(EgressError::ConnectionFailed { "Apple Maps, code -1200" }) },
        { "server failure", SystemFailure { failureDomain::maps, mapsCode::serverFailure, "x" },
          EgressError(EgressError::Status { 503 }) },
        { "throttled", SystemFailure { failureDomain::maps, mapsCode::loadingThrottled, "x" },
          EgressError(EgressError::Status { 429 }) },
        { "map code 7", SystemFailure { failureDomain::maps, 7, "x" },
          EgressError(EgressError::ConnectionFailed { "Apple Maps, code 7" }) },
        { "another domain", SystemFailure { "GEOErrorDomain", -8, "The operation couldn't be completed" },
          EgressError(EgressError::ConnectionFailed { "Apple Maps: The operation couldn't be completed" }) },
    };
    for (const Failure &f : failures)
        EXPECT_EQ(mapKitFailure(f.failure), f.error) << f.name;
    EXPECT_EQ(EgressError(EgressError::ConnectionFailed { "Apple Maps, code 7" }).sentence(),
              QStringLiteral("The connection failed: Apple Maps, code 7."));
}

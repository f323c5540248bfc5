#include "NetworkGate/Outside/PlaceGeometry.h"

#include <GeographicLib/Geodesic.hpp>
#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace orvane::gate {
namespace {

constexpr double mapWorldPoints = 268'435'456.0; // 2^28
constexpr double equatorialRadius = 6'378'137.0; // WGS-84, metres

double heldToUnit(double value)
{
    if (std::isnan(value) || value < 0)
        return 0;
    return std::min(value, 1.0);
}

} // namespace

std::pair<double, double> mapPoint(double latitude, double longitude)
{
    const double x = (longitude + 180.0) / 360.0 * mapWorldPoints;
    const double radians = latitude * std::numbers::pi / 180.0;
    const double y = (0.5 - std::log(std::tan(std::numbers::pi / 4 + radians / 2)) / (2 * std::numbers::pi))
        * mapWorldPoints;
    return { x, y };
}

double mapPointsPerMetre(double latitude)
{
    const double circle
        = 2 * std::numbers::pi * equatorialRadius * std::cos(latitude * std::numbers::pi / 180.0);
    return mapWorldPoints / circle;
}

MapBounds pictureBounds(const QList<PlaceResult> &places, const std::optional<LocatedPlace> &centre)
{
    QList<std::pair<double, double>> points;
    for (const PlaceResult &place : places)
        points.append({ place.latitude, place.longitude });
    if (centre)
        points.append({ centre->latitude, centre->longitude });
    if (points.isEmpty())
        return {};
    MapBounds bounds { points[0].first, points[0].first, points[0].second, points[0].second };
    for (const auto &[latitude, longitude] : points) {
        bounds.minLatitude = std::min(bounds.minLatitude, latitude);
        bounds.maxLatitude = std::max(bounds.maxLatitude, latitude);
        bounds.minLongitude = std::min(bounds.minLongitude, longitude);
        bounds.maxLongitude = std::max(bounds.maxLongitude, longitude);
    }
    return bounds;
}

MapRect snapshotRect(const MapBounds &bounds, double width, double height)
{
    const auto [x1, y1] = mapPoint(bounds.minLatitude, bounds.minLongitude);
    const auto [x2, y2] = mapPoint(bounds.maxLatitude, bounds.maxLongitude);
    MapRect rect { std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1), std::abs(y2 - y1) };
    const double perMetre = mapPointsPerMetre((bounds.minLatitude + bounds.maxLatitude) / 2);
    const double across = std::max(rect.width * 0.18, 400 * perMetre);
    const double down = std::max(rect.height * 0.33, 200 * perMetre);
    rect = { rect.x - across, rect.y - down, rect.width + 2 * across, rect.height + 2 * down };
    if (width <= 0 || height <= 0 || rect.height <= 0)
        return rect;
    const double picture = width / height;
    if (picture > rect.width / rect.height) {
        const double wider = rect.height * picture;
        rect.x -= (wider - rect.width) / 2;
        rect.width = wider;
    } else if (picture < rect.width / rect.height) {
        const double higher = rect.width / picture;
        rect.y -= (higher - rect.height) / 2;
        rect.height = higher;
    }
    return rect;
}

QList<MapPicture::Pin> mapPins(const QList<PlaceResult> &places, const MapRect &rect)
{
    QList<MapPicture::Pin> pins;
    for (const PlaceResult &place : places) {
        const auto [x, y] = mapPoint(place.latitude, place.longitude);
        pins.append({ heldToUnit((x - rect.x) / rect.width), heldToUnit((y - rect.y) / rect.height) });
    }
    return pins;
}

QList<PlaceResult> withDistances(QList<PlaceResult> places, std::optional<std::pair<double, double>> centre)
{
    if (places.isEmpty())
        return places;
    if (!centre) {
        const MapBounds box = pictureBounds(places, std::nullopt);
        centre = { (box.minLatitude + box.maxLatitude) / 2, (box.minLongitude + box.maxLongitude) / 2 };
    }
    const GeographicLib::Geodesic &earth = GeographicLib::Geodesic::WGS84();
    for (PlaceResult &place : places) {
        double metres = std::numeric_limits<double>::quiet_NaN();
        earth.Inverse(centre->first, centre->second, place.latitude, place.longitude, metres);
        place.metres = metres;
    }
    return places;
}

void orderByDistance(QList<std::pair<qint64, PlaceResult>> &places)
{
    const auto far = [](const PlaceResult &place) {
        // No distance, or one that is no number, counts as infinitely far.
        return place.metres && !std::isnan(*place.metres) ? *place.metres
                                                          : std::numeric_limits<double>::infinity();
    };
    std::sort(places.begin(), places.end(), [&far](const auto &a, const auto &b) {
        const double da = far(a.second);
        const double db = far(b.second);
        if (da != db)
            return da < db;
        return a.first < b.first;
    });
}

} // namespace orvane::gate

// The geometry of places found: the area a map picture draws (in Web Mercator map points, the plane
// the map provider draws in, whose world is 2^28 points across), where each place's pin sits on it, how
// far each place is from the centre of a search (the WGS-84 geodesic) and the order by that distance.
#pragma once

#include "NetworkGate/Outside/PlaceAdapters.h"

#include <QList>

#include <optional>
#include <utility>

namespace orvane::gate {

struct MapRect {
    double x = 0; // map points, eastwards
    double y = 0; // map points, southwards
    double width = 0;
    double height = 0;
    bool operator==(const MapRect &) const = default;
};

// The map point of a latitude and longitude; the world is 268,435,456 points a side.
std::pair<double, double> mapPoint(double latitude, double longitude);
double mapPointsPerMetre(double latitude);

// The least and greatest latitude and longitude of the places and the centre; all 0 for none.
MapBounds pictureBounds(const QList<PlaceResult> &places, const std::optional<LocatedPlace> &centre);
// The bounds grown by 18% of the width on each side (at least 400 metres) and by 33% of the height
// above and below (at least 200 metres), then widened or heightened, never cut, to the picture's
// proportions.
MapRect snapshotRect(const MapBounds &bounds, double width, double height);
// Each place's pin as fractions of the picture drawn of `rect`, from the top left, held to 0...1.
QList<MapPicture::Pin> mapPins(const QList<PlaceResult> &places, const MapRect &rect);

// The places with `metres` set: the geodesic distance from the centre, or from the middle of their
// bounding box when there is no centre.
QList<PlaceResult> withDistances(QList<PlaceResult> places, std::optional<std::pair<double, double>> centre);
// Nearest first; places without a distance last; equal distances by their position.
void orderByDistance(QList<std::pair<qint64, PlaceResult>> &places);

} // namespace orvane::gate

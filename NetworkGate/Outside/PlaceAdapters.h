// What the places and weather services ask of a map provider, behind one small interface each: local
// search, finding a named place, the area a name covers, map pictures and street pictures. No map
// provider exists on Linux, so nothing here is implemented against one; the services are built over
// these interfaces and tested with stand-ins. Also the located place the finder gives, the one-line
// address, and the translation of a failed map call into the gate's error.
#pragma once

#include "NetworkGate/EgressError.h"
#include "NetworkGate/FrameworkRequest.h"
#include "OrvaneCore/Expected.h"
#include "OrvaneCore/Hashing.h"
#include "OrvaneSpec/PersonalData/PhotoRecords.h"
#include "OrvaneSpec/Tools/RichResult.h"
#include "OrvaneSpec/Web/OutsideFailure.h"
#include "OrvaneSpec/Web/WebRecords.h"

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QString>

#include <optional>

namespace orvane::gate {

// The URL-loading domain and the map provider's own, with the codes the translations know.
namespace failureDomain {
inline const QString urlLoading = QStringLiteral("NSURLErrorDomain");
inline const QString maps = QStringLiteral("MKErrorDomain");
} // namespace failureDomain
namespace urlCode {
inline constexpr qint64 timedOut = -1001;
inline constexpr qint64 connectionLost = -1005;
inline constexpr qint64 notConnected = -1009;
inline constexpr qint64 dataNotAllowed = -1020;
} // namespace urlCode
namespace mapsCode {
inline constexpr qint64 serverFailure = 2;
inline constexpr qint64 loadingThrottled = 3;
inline constexpr qint64 placemarkNotFound = 4;
} // namespace mapsCode

struct LocatedPlace {
    QString name; // the city with its region or country, else the item's name, else the words asked
    double latitude = 0;
    double longitude = 0;
    QString timeZone; // identifier; the zero-offset zone's when none is known
    QString title; // the item's own name, else `name`

    // Coordinates compare as numbers: 0 equals -0, and a NaN equals nothing.
    bool operator==(const LocatedPlace &) const = default;
};

inline size_t qHash(const LocatedPlace &place, size_t seed = 0)
{
    return hashFields(seed, place.name, place.latitude, place.longitude, place.timeZone, place.title);
}

// Least and greatest latitude, least and greatest longitude, in degrees.
struct MapBounds {
    double minLatitude = 0;
    double maxLatitude = 0;
    double minLongitude = 0;
    double maxLongitude = 0;
    bool operator==(const MapBounds &) const = default;
};

// One drawn map: the picture as JPEG and a pin for each place, in the order of the places.
struct DrawnMap {
    QByteArray data;
    QList<MapPicture::Pin> pins;
    bool operator==(const DrawnMap &) const = default;
};

class MapSearching {
public:
    virtual ~MapSearching() = default;
    // Near a place: points of interest within 5,000 metres each way; else addresses and points of
    // interest anywhere. At most `limit` places, in the provider's order.
    virtual FrameworkAnswer<QList<PlaceResult>> search(QString words, std::optional<LocatedPlace> near,
                                                       qint64 limit)
        = 0;
};

class PlaceLocating {
public:
    virtual ~PlaceLocating() = default;
    virtual FrameworkAnswer<std::optional<LocatedPlace>> locate(QString name) = 0;
};

class AreaSearching {
public:
    virtual ~AreaSearching() = default;
    virtual FrameworkAnswer<std::optional<PlaceArea>> area(QString name) = 0;
};

class MapPicturing {
public:
    virtual ~MapPicturing() = default;
    virtual FrameworkAnswer<DrawnMap> picture(QList<PlaceResult> places, bool dark, MapBounds bounds,
                                              double width, double height)
        = 0;
};

class StreetPicturing {
public:
    virtual ~StreetPicturing() = default;
    // JPEG data, or none where there is no street view.
    virtual FrameworkAnswer<std::optional<QByteArray>> picture(double latitude, double longitude,
                                                               double width, double height)
        = 0;
};

// The lines of an address joined with ", ", each trimmed of blanks and tabs, empty ones left out.
QString singleLineAddress(const QString &text);

// A failure of the URL-loading domain: offline, timed out, or the connection failed with "<service>,
// code <code>".
EgressError urlLoadingFailure(const SystemFailure &failure, const QString &service);

// A framework call's failure as the outside services' interfaces give it.
OutsideFailure outsideFailureOf(const FrameworkFailure &failure);

// A failed map call as the gate's error: none for a cancellation, which is passed on as it is.
std::optional<EgressError> mapKitFailure(const FrameworkFailure &failure);

} // namespace orvane::gate

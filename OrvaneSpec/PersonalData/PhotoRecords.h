// The user's photo library as plain values: its items, albums, the permission to read it, a decoded
// picture, what writing photos out produced, the labels read from a picture, the stamp of one state of an
// item, and a named rectangle of the globe with its test of a point.
#pragma once

#include "OrvaneCore/Enumeration.h"
#include "OrvaneCore/Hashing.h"
#include "OrvaneSpec/Json/CoderDeclaration.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace orvane {

struct PhotoAsset {
    ORVANE_MEMBER_ENUM(Kind, photo, video)

    QString id;
    Kind kind = Kind::photo;
    std::optional<QDateTime> created;
    std::optional<double> latitude; // degrees north
    std::optional<double> longitude; // degrees east
    bool isScreenshot = false;
    bool isLive = false;
    bool isSelfie = false;
    bool isFavorite = false;
    bool isPortrait = false;
    bool isPanorama = false;
    double duration = 0; // a video's length in seconds
    qint64 width = 0;
    qint64 height = 0;
    std::optional<QString> filename;
    std::optional<QString> caption;
    QStringList keywords;
    std::optional<QDateTime> modified;

    bool isLocated() const { return latitude.has_value() && longitude.has_value(); }

    bool operator==(const PhotoAsset &) const = default;
};

size_t qHash(const PhotoAsset &asset, size_t seed = 0);

struct PhotoAlbum {
    QString id;
    QString title;
    QStringList assets; // item ids in album order

    bool operator==(const PhotoAlbum &) const = default;
};

inline size_t qHash(const PhotoAlbum &album, size_t seed = 0)
{
    return hashFields(seed, album.id, album.title, album.assets);
}

ORVANE_ENUM(PhotoAccess, granted, limited, undecided, denied)

// Whether the library may be read (wholly or the chosen items).
inline bool photoAccessReads(PhotoAccess access)
{
    return access == PhotoAccess::granted || access == PhotoAccess::limited;
}

// One decoded picture: RGBA, 8 bits a channel, rows top to bottom without padding.
struct PhotoPicture {
    int width = 0;
    int height = 0;
    QByteArray rgba;
};

struct PhotoExport {
    struct File {
        QString id; // the item the file came from
        QUrl file;
        bool operator==(const File &) const = default;
    };

    QList<File> files;
    QStringList inCloud; // items kept only online, for which no file was written

    bool operator==(const PhotoExport &) const = default;
};

size_t qHash(const PhotoExport &exported, size_t seed = 0);

struct PhotoLabels {
    QMap<QString, double> labels; // label and confidence
    QStringList subjectColors;
    QStringList colors;
    qint64 version = 0;

    // "people", "adult", "child", "baby", "crowd", "teen", "toddler", "wedding", "portrait".
    static const QSet<QString> &peopleLabels();
    // Some people label with a confidence of at least 0.3 (exact words; a confidence that is not a number
    // never counts).
    bool hasPeople() const;

    bool operator==(const PhotoLabels &) const = default;
};

inline size_t qHash(const PhotoLabels &l, size_t seed = 0)
{
    return hashFields(seed, l.labels, l.subjectColors, l.colors, l.version);
}

namespace photoStamp {
// "3|1.5|4032x3024": the labelling version, the modification date in seconds since 1970 (0.0 without
// one) and the pixel size; any change of the item's state changes it.
QString of(const PhotoAsset &asset, qint64 version);
} // namespace photoStamp

// A named rectangle of latitude and longitude, in degrees; not wrapped at ±180 nor clamped at ±90.
struct PlaceArea {
    QString name;
    double minLatitude = 0;
    double maxLatitude = 0;
    double minLongitude = 0;
    double maxLongitude = 0;

    // The region around a centre widened by 15 percent on each axis and at least `leastKilometres`
    // across in both directions.
    static PlaceArea around(const QString &name, double latitude, double longitude, double latitudeSpan,
                            double longitudeSpan, double leastKilometres);
    // Edges count as inside; an area whose minimum exceeds its maximum holds no point.
    bool contains(double latitude, double longitude) const;

    bool operator==(const PlaceArea &) const = default;
};

inline size_t qHash(const PlaceArea &a, size_t seed = 0)
{
    return hashFields(seed, a.name, a.minLatitude, a.maxLatitude, a.minLongitude, a.maxLongitude);
}

} // namespace orvane

ORVANE_DECLARE_CODER(orvane::PhotoAsset)
ORVANE_DECLARE_CODER(orvane::PhotoAlbum)
ORVANE_DECLARE_CODER(orvane::PhotoLabels)
ORVANE_DECLARE_CODER(orvane::PlaceArea)

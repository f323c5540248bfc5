#include "OrvaneSpec/PersonalData/PhotoRecords.h"

#include "OrvaneSpec/Json/Coding.h"

#include <charconv>
#include <cmath>
#include <numbers>

namespace orvane {

size_t qHash(const PhotoAsset &a, size_t seed)
{
    return hashFields(seed, a.id, toString(a.kind), a.created, a.latitude, a.longitude, a.isScreenshot,
                      a.isLive, a.isSelfie, a.isFavorite, a.isPortrait, a.isPanorama, a.duration, a.width,
                      a.height, a.filename, a.caption, a.keywords, a.modified);
}

size_t qHash(const PhotoExport &exported, size_t seed)
{
    QStringList ids;
    QList<QUrl> files;
    for (const PhotoExport::File &file : exported.files) {
        ids.append(file.id);
        files.append(file.file);
    }
    return hashFields(seed, ids, files, exported.inCloud);
}

const QSet<QString> &PhotoLabels::peopleLabels()
{
    static const QSet<QString> words { "people", "adult",   "child",   "baby",    "crowd",
                                       "teen",   "toddler", "wedding", "portrait" };
    return words;
}

bool PhotoLabels::hasPeople() const
{
    for (auto it = labels.cbegin(); it != labels.cend(); ++it)
        if (peopleLabels().contains(it.key()) && it.value() >= 0.3) // false for NaN
            return true;
    return false;
}

QString photoStamp::of(const PhotoAsset &asset, qint64 version)
{
    const double seconds = asset.modified ? double(asset.modified->toMSecsSinceEpoch()) / 1000.0 : 0.0;
    char buffer[512];
    const std::to_chars_result written
        = std::to_chars(buffer, buffer + sizeof buffer, seconds, std::chars_format::fixed);
    QString date = QString::fromLatin1(buffer, written.ptr - buffer);
    if (!date.contains(u'.'))
        date.append(QStringLiteral(".0"));
    return QString::number(version) + u'|' + date + u'|' + QString::number(asset.width) + u'x'
        + QString::number(asset.height);
}

PlaceArea PlaceArea::around(const QString &name, double latitude, double longitude, double latitudeSpan,
                            double longitudeSpan, double leastKilometres)
{
    constexpr double kilometresPerLatitudeDegree = 110.57;
    const double perLongitudeDegree = std::max(std::cos(latitude * std::numbers::pi / 180.0) * 111.32, 1.0);
    const double latitudeExtent
        = std::max(latitudeSpan * 1.15, leastKilometres / kilometresPerLatitudeDegree);
    const double longitudeExtent = std::max(longitudeSpan * 1.15, leastKilometres / perLongitudeDegree);
    return PlaceArea { name, latitude - latitudeExtent / 2, latitude + latitudeExtent / 2,
                       longitude - longitudeExtent / 2, longitude + longitudeExtent / 2 };
}

bool PlaceArea::contains(double latitude, double longitude) const
{
    return minLatitude <= latitude && latitude <= maxLatitude && minLongitude <= longitude
        && longitude <= maxLongitude;
}

namespace {

struct PhotoAssetForm : json::FieldsForm<PhotoAssetForm, PhotoAsset> {
    static auto fields()
    {
        using A = PhotoAsset;
        return std::tuple {
            json::field("id", &A::id),
            json::field("kind", &A::kind),
            json::field<json::Since2001>("created", &A::created),
            json::field("latitude", &A::latitude),
            json::field("longitude", &A::longitude),
            json::field("isScreenshot", &A::isScreenshot),
            json::field("isLive", &A::isLive),
            json::field("isSelfie", &A::isSelfie),
            json::field("isFavorite", &A::isFavorite),
            json::field("isPortrait", &A::isPortrait),
            json::field("isPanorama", &A::isPanorama),
            json::field("duration", &A::duration),
            json::field("width", &A::width),
            json::field("height", &A::height),
            json::field("filename", &A::filename),
            json::field("caption", &A::caption),
            json::field("keywords", &A::keywords),
            json::field<json::Since2001>("modified", &A::modified),
        };
    }
};

struct PhotoAlbumForm : json::FieldsForm<PhotoAlbumForm, PhotoAlbum> {
    static auto fields()
    {
        return std::tuple { json::field("id", &PhotoAlbum::id), json::field("title", &PhotoAlbum::title),
                            json::field("assets", &PhotoAlbum::assets) };
    }
};

struct PhotoLabelsForm : json::FieldsForm<PhotoLabelsForm, PhotoLabels> {
    static auto fields()
    {
        return std::tuple {
            json::field("labels", &PhotoLabels::labels),
            json::field("subjectColors", &PhotoLabels::subjectColors),
            json::field("colors", &PhotoLabels::colors),
            json::field("version", &PhotoLabels::version),
        };
    }
};

struct PlaceAreaForm : json::FieldsForm<PlaceAreaForm, PlaceArea> {
    static auto fields()
    {
        return std::tuple {
            json::field("name", &PlaceArea::name),
            json::field("minLatitude", &PlaceArea::minLatitude),
            json::field("maxLatitude", &PlaceArea::maxLatitude),
            json::field("minLongitude", &PlaceArea::minLongitude),
            json::field("maxLongitude", &PlaceArea::maxLongitude),
        };
    }
};

} // namespace

} // namespace orvane

ORVANE_DEFINE_CODER(orvane::PhotoAsset, orvane::PhotoAssetForm)
ORVANE_DEFINE_CODER(orvane::PhotoAlbum, orvane::PhotoAlbumForm)
ORVANE_DEFINE_CODER(orvane::PhotoLabels, orvane::PhotoLabelsForm)
ORVANE_DEFINE_CODER(orvane::PlaceArea, orvane::PlaceAreaForm)

// The outcome of a search of the user's photos as a reply card shows it, and the photo references that
// name its photos in the text of a follow-up request ("photos-named:Lisbon", "photo:<id>").
#pragma once

#include "OrvaneCore/Hashing.h"
#include "OrvaneSpec/Json/CoderDeclaration.h"
#include "OrvaneSpec/PersonalData/PhotoRecords.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvane {

struct PhotosFound {
    struct Photo {
        QString id;
        std::optional<QDateTime> created;
        std::optional<QByteArray> thumbnail; // encoded image data
        double aspect = 1; // width divided by height
        bool isVideo = false;
        double duration = 0;
        std::optional<QString> filename;
        bool operator==(const Photo &) const = default;
    };

    QString words; // what the photos were searched for
    QString title;
    QString detail;
    std::optional<QString> days;
    QList<Photo> matches;
    QList<Photo> others; // looked at, not matching
    qint64 searched = 0;
    QString name; // what the matches go by in follow-up requests
    std::optional<QString> note;
    std::optional<PhotoAlbum> album;
    QStringList exported;

    // The reference lines of the matches (never of the others) under the result's name.
    QStringList references() const;

    bool operator==(const PhotosFound &) const = default;
};

inline size_t qHash(const PhotosFound::Photo &p, size_t seed = 0)
{
    return hashFields(seed, p.id, p.created, p.thumbnail, p.aspect, p.isVideo, p.duration, p.filename);
}

inline size_t qHash(const PhotosFound &f, size_t seed = 0)
{
    return hashFields(seed, f.words, f.title, f.detail, f.days, f.matches, f.others, f.searched, f.name,
                      f.note, f.album, f.exported);
}

struct PhotoReferences {
    PhotoReferences() = delete;

    static QString photo() { return QStringLiteral("photo:"); }
    static QString named() { return QStringLiteral("photos-named:"); }

    struct Read {
        QStringList ids; // in the order first met, without repeats
        std::optional<QString> name; // the last name line's, when there is one
        bool operator==(const Read &) const = default;
    };

    // "photos-named:" and the name, then "photo:" and each id, nothing trimmed or escaped.
    static QStringList lines(const QStringList &ids, const QString &name);
    // The line begins with one of the two prefixes (exactly, nothing trimmed first).
    static bool isReference(const QString &line);
    // The references written under the first line of a request.
    static Read read(const QString &request);
};

} // namespace orvane

ORVANE_DECLARE_CODER(orvane::PhotosFound::Photo)
ORVANE_DECLARE_CODER(orvane::PhotosFound)

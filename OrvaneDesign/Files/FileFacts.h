// Picture and media facts of one file: a photo's size, orientation, camera, lens, exposure and the time
// it was taken; the duration, size, title, artist, album and cover art of audio and video. The file is
// untrusted, so the facts are read by the thumbnail helper in a process of its own, under its limits
// and the maker's time limit, and come back as JSON; this side only checks and takes the values.
#pragma once

#include "OrvaneSpec/Concurrency/CancellationFlag.h"

#include <QByteArray>
#include <QString>

#include <chrono>
#include <optional>
#include <utility>

namespace orvane::design {

// A picture's facts as the file holds them (EXIF and TIFF values, not yet turned into texts).
struct PictureFacts {
    std::optional<double> width;
    std::optional<double> height;
    std::optional<int> orientation;
    std::optional<QString> make;
    std::optional<QString> model;
    std::optional<QString> lensModel;
    std::optional<double> fNumber;
    std::optional<double> exposureTime;
    std::optional<qint64> iso;
    std::optional<QString> dateTimeOriginal;

    bool operator==(const PictureFacts &) const = default;
};

struct MediaFacts {
    std::optional<double> duration;
    std::optional<std::pair<double, double>> dimensions;
    std::optional<QString> title;
    std::optional<QString> artist;
    std::optional<QString> album;
    QByteArray artwork; // the cover picture as PNG, empty when there is none

    bool operator==(const MediaFacts &) const = default;
};

struct FileFacts {
    std::optional<PictureFacts> picture;
    std::optional<MediaFacts> media;

    bool operator==(const FileFacts &) const = default;

    // Which facts a file of this content type has: pictures for images, media facts for the audio and
    // video the player plays.
    static bool hasPictureFacts(const QString &typeIdentifier);
    static bool hasMediaFacts(const QString &typeIdentifier);

    // The helper's answer; values of the wrong type, negative sizes and texts left empty are absent.
    static FileFacts fromJson(const QByteArray &json);

    // Asks the helper for the facts of the file at `path`, by its content type. Blocking: never call it
    // on the main thread. Folders, files inside an app's library, files on FUSE or network storage and
    // files of other types read nothing; a helper that fails or runs out of time gives no facts.
    static FileFacts read(const QString &path, const CancellationFlag &cancel);
    static FileFacts read(const QString &path, const QString &helper, std::chrono::milliseconds timeLimit,
                          const CancellationFlag &cancel);
    // The picture facts of the file at `path` read by the installed helper within `timeLimit` (a search's
    // camera); none when the helper gave none.
    static std::optional<PictureFacts> readPicture(const QString &path, std::chrono::milliseconds timeLimit);
};

} // namespace orvane::design

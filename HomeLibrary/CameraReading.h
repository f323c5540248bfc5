// How the library reads the camera a picture was taken with, for the searches that name one: what the
// composition root hands it (the thumbnail helper's reading) and the limits of one search.
#pragma once

#include <QString>

#include <chrono>
#include <functional>
#include <optional>

namespace orvane::library {

// A picture's camera as its EXIF names it.
struct CameraFacts {
    std::optional<QString> make;
    std::optional<QString> model;
    bool operator==(const CameraFacts &) const = default;
};

// Reads the camera of the walked pictures a search that names a camera considers, where no index holds
// it: out of process (the thumbnail helper reads the picture), newest pictures first, at most `cap`
// pictures and `timeLimit` in all for one search. What was read is kept by the file's inode, size and
// modification time, so a later search reads none of those files again.
struct CameraReader {
    // The camera of the picture at `path` (empty fields when it names none); none when the picture could
    // not be read within `timeLimit`. Called off the main thread.
    std::function<std::optional<CameraFacts>(const QString &path, std::chrono::milliseconds timeLimit)> read;
    qint64 cap = 300;
    std::chrono::milliseconds timeLimit { 15'000 };
};

} // namespace orvane::library

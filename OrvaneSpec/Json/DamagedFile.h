// A file that is there but cannot be used (a settings file, the checkup history) is moved aside, never
// overwritten: what it still holds stays for the user to recover, and its owner starts a new file in its
// place.
#pragma once

#include "OrvaneCore/Expected.h"
#include "OrvaneSpec/Json/JsonFile.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

namespace orvane::json {

// Renames `file` in its folder to "NAME (damaged yyyy-MM-dd HH.mm.ss).EXT" of `now` (UTC), with " 2",
// " 3"… added when that name is taken, never replacing anything; where it went, or none when it could not
// be moved.
std::optional<QString> moveDamagedAside(const QString &file, const QDateTime &now);

// The bytes of a settings file, as a store starts from them.
struct SettingsFileStart {
    std::optional<QByteArray> usable; // the contents, when the file was there and usable
    // False when a damaged file could not be moved aside: the store then keeps its values in memory
    // only, so that the file is never overwritten.
    bool writable = true;
    std::optional<QString> notice; // said once: where a damaged file was kept
};

// Reads `file` (at most `sizeLimit` bytes). A missing file starts empty; one that cannot be read or
// whose contents `isUsable` refuses is moved aside (moveDamagedAside) at `now`.
SettingsFileStart startSettingsFile(const QString &file, qint64 sizeLimit,
                                    const std::function<bool(const QByteArray &)> &isUsable,
                                    const QDateTime &now = QDateTime::currentDateTimeUtc());

// Reads a file the application keeps for itself (a snapshot, a summary, a history, a cache) as
// readFileWhole does. One that is there but cannot be read (a FIFO, a device or a folder put at its name;
// no permission) is moved aside at `now` and said once, so that its owner starts afresh in its place and
// the next start does not meet it again; the failure is still answered.
Expected<QByteArray, FileError> readKeptFile(const QString &file, qint64 sizeLimit,
                                             const QDateTime &now = QDateTime::currentDateTimeUtc());

} // namespace orvane::json

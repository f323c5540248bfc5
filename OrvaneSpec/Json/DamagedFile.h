// A file that is there but cannot be used (a settings file, the checkup history) is moved aside, never
// overwritten: what it still holds stays for the user to recover, and its owner starts a new file in its
// place. Only what cannot be a kept file is set aside: something that is no regular file, one larger than
// its owner ever writes, or contents that do not decode. Any other failure to read (descriptors used up,
// EIO, no memory, no permission) belongs to the moment or to the file's permissions, not to the file: it
// is reported, the file stays where it is, and its owner writes nothing over it this time.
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
    // The file is there but could not be read this time (descriptors used up, a read error, no permission):
    // its values are not known, which is not the same as a store that holds none.
    bool unread = false;
};

// Whether a failed read found something that can never be read as a kept file (no regular file, or one
// over the size limit), which is then set aside.
bool isUnusable(const FileError &error);
// Whether, after a failed read, its owner may start a new file at the name: none was there, or what was
// there has been set aside. After any other failure nothing is written over the file this time.
bool nameIsFree(const FileError &error);

// Reads `file` (at most `sizeLimit` bytes). A missing file starts empty; one that is unusable or whose
// contents `isUsable` refuses is moved aside (moveDamagedAside) at `now`. One that cannot be read for
// another reason stays as it is, and the store keeps its values in memory only (not writable).
SettingsFileStart startSettingsFile(const QString &file, qint64 sizeLimit,
                                    const std::function<bool(const QByteArray &)> &isUsable,
                                    const QDateTime &now = QDateTime::currentDateTimeUtc());

// Reads a file the application keeps for itself (a snapshot, a summary, a history, a cache) as
// readFileWhole does. One that is unusable (a FIFO, a device or a folder put at its name; one over the
// limit) is moved aside at `now` and said once, so that its owner starts afresh in its place and the next
// start does not meet it again; the failure is still answered, with `setAside` when the move was made.
// Any other failure is said and answered, and the file is left alone: its owner writes over it only
// when nameIsFree says so.
Expected<QByteArray, FileError> readKeptFile(const QString &file, qint64 sizeLimit,
                                             const QDateTime &now = QDateTime::currentDateTimeUtc());

} // namespace orvane::json

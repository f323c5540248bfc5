// The one open of a file that another program can replace (a stored file, a cache entry, a desktop entry,
// a theme's index, a file of the person's), for reading. Opened without waiting, so that a FIFO put at the
// name never holds a thread (the main thread among them), and judged by what was opened: only a regular
// file is read, its size checked against the caller's limit before a byte is read. A link at the name is
// followed or refused, as the caller says. Any thread; blocking only as reading a regular file is.
#pragma once

#include "OrvaneCore/Expected.h"
#include "OrvaneCore/FileDescriptor.h"

#include <QByteArray>
#include <QString>

#include <fcntl.h>
#include <limits>
#include <sys/stat.h>

namespace orvane {

// Why a file was not read.
struct FileReadFailure {
    enum class Kind {
        missing, // nothing at the name (ENOENT)
        notRegular, // a FIFO, a socket, a device, a folder, or a link where links are refused
        tooLarge, // larger than the caller's limit, when opened or while read
        failed, // any other error: `error` tells which
    };
    Kind kind = Kind::failed;
    int error = 0; // the errno value behind the failure; 0 when the file's type or size refused it
    qint64 limit = 0; // the limit a file too large went past

    // What follows "could not be read:": "it is not a regular file", "it is larger than 1024 bytes",
    // or the system's description of the error ("Permission denied").
    QString reason() const;
    bool operator==(const FileReadFailure &) const = default;
};

struct FileToRead {
    enum class Links { follow, refuse };
    Links links = Links::follow;
    qint64 sizeLimit = std::numeric_limits<qint64>::max(); // a larger file is refused
};

// An open regular file, read-only and close-on-exec, with what fstat said of it when it was opened. The
// descriptor waits as usual when read (the non-blocking mode ends once the file is known to be regular),
// so it can be handed to any reader.
struct OpenedFile {
    FileDescriptor descriptor;
    struct stat facts { };
};

// `name` below the open folder `folder` (AT_FDCWD: the working folder; an absolute name ignores it).
Expected<OpenedFile, FileReadFailure> openFileToRead(int folder, const char *name,
                                                     const FileToRead &how = {});
Expected<OpenedFile, FileReadFailure> openFileToRead(const QString &path, const FileToRead &how = {});

// The opened file from where it stands to its end; refused when it grows past `sizeLimit` while read.
Expected<QByteArray, FileReadFailure> readToEnd(const OpenedFile &file,
                                                qint64 sizeLimit = std::numeric_limits<qint64>::max());
// At most `count` bytes from where the opened file stands (fewer at its end).
Expected<QByteArray, FileReadFailure> readStart(const OpenedFile &file, qint64 count);

// Opened and read to the end, in one call.
Expected<QByteArray, FileReadFailure> readWholeFile(int folder, const char *name, const FileToRead &how = {});
Expected<QByteArray, FileReadFailure> readWholeFile(const QString &path, const FileToRead &how = {});
// Opened and its first `count` bytes read.
Expected<QByteArray, FileReadFailure> readFileStart(const QString &path, qint64 count,
                                                    const FileToRead &how = {});

} // namespace orvane

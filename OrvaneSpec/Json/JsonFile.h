// Files written whole: the new contents go to a temporary file beside the target, which then
// replaces it in one rename, so a reader sees the old file or the new one, never a torn one.
#pragma once

#include "OrvaneCore/Expected.h"
#include "OrvaneSpec/Json/Coding.h"

#include <QFileDevice>
#include <QString>

namespace orvane::json {

struct FileError {
    QString path;
    QString reason; // what the kernel said, e.g. "Permission denied"

    QString sentence() const; // "The file “…” could not be written: Permission denied."
    bool writing = false;
    bool missing = false; // reading found no file
    bool notRegular = false; // reading found a FIFO, a device, a socket or a folder at the name
    bool tooLarge = false; // reading found a regular file larger than the limit
    bool setAside = false; // what was at the name has been moved aside (readKeptFile): the name is free
    bool operator==(const FileError &) const = default;
};

// Owner read and write only, the form of the support folder's files unless a file says otherwise.
inline constexpr QFileDevice::Permissions privateFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

Expected<Done, FileError> writeFileWhole(const QString &path, const QByteArray &bytes,
                                         QFileDevice::Permissions permissions = privateFile);
Expected<QByteArray, FileError> readFileWhole(const QString &path, qint64 sizeLimit = 256 * 1024 * 1024);

// Makes the folder and any missing parents; the folder itself gets the given mode (0700 by
// default), which is also applied when it already exists.
Expected<Done, FileError>
makeFolder(const QString &path, QFileDevice::Permissions permissions = privateFile | QFileDevice::ExeOwner);

// A failure of a JSON file: could not be read or written, or its contents had the wrong shape.
using JsonFileError = std::variant<FileError, CodingError>;
QString sentence(const JsonFileError &error);

template <typename T, typename Form = void>
Expected<Done, JsonFileError> writeJsonFile(const QString &path, const T &value,
                                            Layout layout = Layout::compact,
                                            QFileDevice::Permissions permissions = privateFile)
{
    Expected<QByteArray, CodingError> bytes = encode<T, Form>(value, layout);
    if (!bytes)
        return unexpected(JsonFileError(bytes.error()));
    Expected<Done, FileError> written = writeFileWhole(path, *bytes, permissions);
    if (!written)
        return unexpected(JsonFileError(written.error()));
    return Done {};
}

template <typename T, typename Form = void> Expected<T, JsonFileError> readJsonFile(const QString &path)
{
    Expected<QByteArray, FileError> bytes = readFileWhole(path);
    if (!bytes)
        return unexpected(JsonFileError(bytes.error()));
    Expected<T, CodingError> value = decode<T, Form>(*bytes);
    if (!value)
        return unexpected(JsonFileError(value.error()));
    return std::move(value).value();
}

} // namespace orvane::json

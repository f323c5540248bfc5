// What one candidate file is on disk (identity, sizes, links, shared blocks, times) and the SHA-256 of
// three sample pieces or of its whole contents, accepted only when the file stayed the same file,
// unchanged, from the first byte read to the last. Files on FUSE or network file systems are never read.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>

namespace orvane::library {

struct FileNumber {
    qint64 device = 0;
    quint64 inode = 0;
    bool operator==(const FileNumber &) const = default;
};

inline size_t qHash(const FileNumber &n, size_t seed = 0)
{
    return qHashMulti(seed, n.device, n.inode);
}

struct Record {
    QString path;
    QStringList names;
    FileNumber number;
    quint64 size = 0;
    quint64 allocated = 0;
    std::optional<quint64> privateSize; // not reported on Linux
    quint32 linkCount = 0;
    // The physical address of the first extent when every extent is shared (a reflinked copy): two
    // whole clones of one file share it. 0 otherwise.
    quint64 cloneID = 0;
    bool sharesAllBlocks = false;
    bool isShared = false;
    qint64 modified = 0; // nanoseconds since 1970
    qint64 born = 0;
    qint64 changed = 0; // the change time (ctime), nanoseconds since 1970
    bool operator==(const Record &) const = default;
};

enum class HashMode { sample, full };

std::optional<Record> readRecord(const QString &path);

using HashDeadline = std::chrono::steady_clock::time_point;
// The 32-byte digest, or none when the file could not be read whole or changed meanwhile.
std::optional<QByteArray> hashContents(const Record &record, HashMode mode, HashDeadline deadline,
                                       quint64 &bytesRead);

QString hexString(const QByteArray &bytes);

} // namespace orvane::library

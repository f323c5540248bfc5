/*
 * Opens a file, judges it by fstat on the open descriptor and reads its bytes, handing a failure
 * back as a FileReadFailure. The readWholeFile and readFileStart calls chain openFileToRead with
 * readToEnd or readStart, and both readers go through readInto. They share the descriptor's file
 * position, so a second read of one OpenedFile goes on where the first stopped.
 */
#include "OrvaneCore/FileReading.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace orvane {

namespace {

FileReadFailure failureOf(FileReadFailure::Kind kind, int error = 0, qint64 limit = 0)
{
    return FileReadFailure { kind, error, limit };
}

// Reads into `bytes` until its end or `most` bytes in all; false with errno on a read error.
bool readInto(int descriptor, QByteArray &bytes, qint64 most)
{
    char chunk[64 * 1024];
    while (bytes.size() < most) {
        // Never asks past `most`: with 65,537 allowed, a full first read takes 65,536 bytes and
        // the next asks for one.
        const size_t room = size_t(std::min<qint64>(qint64(sizeof chunk), most - bytes.size()));
        const ssize_t got = ::read(descriptor, chunk, room);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            break;
        bytes.append(chunk, qsizetype(got));
    }
    // True means that the end or the cap was reached; readToEnd tells them apart by the size.
    return true;
}

} // namespace

QString FileReadFailure::reason() const
{
    if (kind == Kind::notRegular)
        return QStringLiteral("it is not a regular file");
    if (kind == Kind::tooLarge)
        return QStringLiteral("it is larger than %1 bytes").arg(limit);
    return QString::fromLocal8Bit(std::strerror(error));
}

Expected<OpenedFile, FileReadFailure> openFileToRead(int folder, const char *name, const FileToRead &how)
{
    using Kind = FileReadFailure::Kind;
    const bool refusesLinks = how.links == FileToRead::Links::refuse;
    OpenedFile opened;
    // O_NONBLOCK lets the open of a FIFO return without a writer, and O_NOCTTY keeps a terminal
    // from becoming the controlling one. O_NOFOLLOW covers only the last part of the name; links
    // among its folders are still followed.
    opened.descriptor = FileDescriptor(::openat(
        folder, name, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (refusesLinks ? O_NOFOLLOW : 0)));
    if (!opened.descriptor) {
        const int error = errno;
        // A socket cannot be opened as a file (ENXIO), and a link is refused with ELOOP: neither is a
        // regular file.
        if (error == ENXIO || (refusesLinks && error == ELOOP))
            return unexpected(failureOf(Kind::notRegular, error));
        return unexpected(failureOf(error == ENOENT ? Kind::missing : Kind::failed, error));
    }
    // Asked of the descriptor, not the name, so the checks below hold for the file that is read
    // even if the name is replaced meanwhile.
    if (::fstat(opened.descriptor.get(), &opened.facts) != 0)
        return unexpected(failureOf(Kind::failed, errno));
    if (!S_ISREG(opened.facts.st_mode))
        return unexpected(failureOf(Kind::notRegular));
    if (opened.facts.st_size > how.sizeLimit)
        return unexpected(failureOf(Kind::tooLarge, 0, how.sizeLimit));
    // A regular file never waits for a writer: from here it is read as any file is.
    const int flags = ::fcntl(opened.descriptor.get(), F_GETFL);
    if (flags < 0 || ::fcntl(opened.descriptor.get(), F_SETFL, flags & ~O_NONBLOCK) != 0)
        return unexpected(failureOf(Kind::failed, errno));
    return opened;
}

Expected<OpenedFile, FileReadFailure> openFileToRead(const QString &path, const FileToRead &how)
{
    return openFileToRead(AT_FDCWD, QFile::encodeName(path).constData(), how);
}

Expected<QByteArray, FileReadFailure> readToEnd(const OpenedFile &file, qint64 sizeLimit)
{
    QByteArray bytes;
    // Only a first guess at the room needed: the file may have changed since fstat, and readInto
    // goes by what it reads.
    bytes.reserve(qsizetype(std::min<qint64>(std::max<qint64>(file.facts.st_size, 0), sizeLimit)));
    // One byte past the limit tells a file that grew past it.
    const qint64 most = sizeLimit == std::numeric_limits<qint64>::max() ? sizeLimit : sizeLimit + 1;
    if (!readInto(file.descriptor.get(), bytes, most))
        return unexpected(failureOf(FileReadFailure::Kind::failed, errno));
    // With a limit of 1,024, `most` is 1,025: a file of 1,024 bytes passes, and a 1,025th byte
    // gets it refused.
    if (bytes.size() > sizeLimit)
        return unexpected(failureOf(FileReadFailure::Kind::tooLarge, 0, sizeLimit));
    return bytes;
}

Expected<QByteArray, FileReadFailure> readStart(const OpenedFile &file, qint64 count)
{
    QByteArray bytes;
    bytes.reserve(qsizetype(std::min<qint64>(std::max<qint64>(file.facts.st_size, 0), count)));
    if (!readInto(file.descriptor.get(), bytes, count))
        return unexpected(failureOf(FileReadFailure::Kind::failed, errno));
    return bytes;
}

Expected<QByteArray, FileReadFailure> readWholeFile(int folder, const char *name, const FileToRead &how)
{
    const Expected<OpenedFile, FileReadFailure> opened = openFileToRead(folder, name, how);
    if (!opened)
        return unexpected(opened.error());
    return readToEnd(*opened, how.sizeLimit);
}

Expected<QByteArray, FileReadFailure> readWholeFile(const QString &path, const FileToRead &how)
{
    return readWholeFile(AT_FDCWD, QFile::encodeName(path).constData(), how);
}

Expected<QByteArray, FileReadFailure> readFileStart(const QString &path, qint64 count, const FileToRead &how)
{
    // The size limit in `how` still judges the whole file, so one past it is refused even when
    // `count` is small.
    const Expected<OpenedFile, FileReadFailure> opened = openFileToRead(path, how);
    if (!opened)
        return unexpected(opened.error());
    return readStart(*opened, count);
}

} // namespace orvane

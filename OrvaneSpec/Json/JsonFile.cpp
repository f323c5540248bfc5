#include "OrvaneSpec/Json/JsonFile.h"

#include "OrvaneCore/FileReading.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace orvane::json {

namespace {

mode_t modeOf(QFileDevice::Permissions p)
{
    mode_t mode = 0;
    if (p & QFileDevice::ReadOwner)
        mode |= S_IRUSR;
    if (p & QFileDevice::WriteOwner)
        mode |= S_IWUSR;
    if (p & QFileDevice::ExeOwner)
        mode |= S_IXUSR;
    if (p & QFileDevice::ReadGroup)
        mode |= S_IRGRP;
    if (p & QFileDevice::WriteGroup)
        mode |= S_IWGRP;
    if (p & QFileDevice::ExeGroup)
        mode |= S_IXGRP;
    if (p & QFileDevice::ReadOther)
        mode |= S_IROTH;
    if (p & QFileDevice::WriteOther)
        mode |= S_IWOTH;
    if (p & QFileDevice::ExeOther)
        mode |= S_IXOTH;
    return mode;
}

QString errnoText(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

} // namespace

QString FileError::sentence() const
{
    const QString verb = writing ? QStringLiteral("written") : QStringLiteral("read");
    return QStringLiteral("The file “%1” could not be %2: %3.").arg(path, verb, reason);
}

QString sentence(const JsonFileError &error)
{
    return std::visit([](const auto &e) { return e.sentence(); }, error);
}

Expected<Done, FileError> writeFileWhole(const QString &path, const QByteArray &bytes,
                                         QFileDevice::Permissions permissions)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return unexpected(FileError { path, file.errorString(), true });
    // The temporary file gets the final mode before any byte is in it, so the contents are never
    // readable by more people than the finished file.
    if (::fchmod(file.handle(), modeOf(permissions)) != 0) {
        const int code = errno;
        file.cancelWriting();
        return unexpected(FileError { path, errnoText(code), true });
    }
    if (file.write(bytes) != bytes.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return unexpected(FileError { path, reason, true });
    }
    if (!file.commit())
        return unexpected(FileError { path, file.errorString(), true });
    return Done {};
}

// Through the one open of a replaceable file: a FIFO put at the file's name never blocks its reader (the
// main thread at start among them), and only a regular file is read, also through a link, as a dotfile
// manager makes.
Expected<QByteArray, FileError> readFileWhole(const QString &path, qint64 sizeLimit)
{
    Expected<QByteArray, FileReadFailure> bytes = readWholeFile(path, { .sizeLimit = sizeLimit });
    if (bytes)
        return std::move(bytes).value();
    FileError error { path, bytes.error().reason() };
    error.missing = bytes.error().kind == FileReadFailure::Kind::missing;
    error.notRegular = bytes.error().kind == FileReadFailure::Kind::notRegular;
    error.tooLarge = bytes.error().kind == FileReadFailure::Kind::tooLarge;
    return unexpected(error);
}

Expected<Done, FileError> makeFolder(const QString &path, QFileDevice::Permissions permissions)
{
    const QString parent = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(parent))
        return unexpected(FileError { parent, QStringLiteral("the folder could not be made"), true });
    const QByteArray native = QFile::encodeName(path);
    if (::mkdir(native.constData(), modeOf(permissions)) != 0 && errno != EEXIST)
        return unexpected(FileError { path, errnoText(errno), true });
    struct stat st { };
    if (::lstat(native.constData(), &st) != 0)
        return unexpected(FileError { path, errnoText(errno), true });
    if (!S_ISDIR(st.st_mode))
        return unexpected(
            FileError { path, QStringLiteral("something that is not a folder is in its place"), true });
    // mkdir's mode passes through the umask; set it exactly.
    if (::chmod(native.constData(), modeOf(permissions)) != 0)
        return unexpected(FileError { path, errnoText(errno), true });
    return Done {};
}

} // namespace orvane::json

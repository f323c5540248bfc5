#include "OrvaneTools/Files/SafeOpen.h"

#include "OrvaneCore/FileReading.h"

#include <QFile>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvane::tools {

namespace {

// Only regular files are read: a FIFO or a device would block or never end. Through the one open of a
// replaceable file (without waiting, no link followed), its failures in the errors the tools name: ELOOP
// for a link, EINVAL for anything else that is no regular file.
Expected<platform::FileDescriptor, platform::SystemError> openRegular(int folder, const char *name)
{
    Expected<OpenedFile, FileReadFailure> opened
        = openFileToRead(folder, name, { .links = FileToRead::Links::refuse });
    if (!opened) {
        const FileReadFailure &failure = opened.error();
        return unexpected(platform::SystemError { failure.error != 0 ? failure.error : EINVAL });
    }
    return std::move(opened->descriptor);
}

} // namespace

QString descriptorPath(int descriptor)
{
    char buffer[PATH_MAX + 1];
    const QByteArray link = "/proc/self/fd/" + QByteArray::number(descriptor);
    const ssize_t length = ::readlink(link.constData(), buffer, PATH_MAX);
    if (length <= 0)
        return {};
    return QFile::decodeName(QByteArray(buffer, length));
}

Expected<platform::FileDescriptor, platform::SystemError> openForReading(const QString &path)
{
    const QByteArray encoded = QFile::encodeName(path);
    char real[PATH_MAX];
    const bool resolved = ::realpath(encoded.constData(), real) != nullptr;
    Expected<platform::FileDescriptor, platform::SystemError> descriptor
        = openRegular(AT_FDCWD, encoded.constData());
    if (!descriptor)
        return descriptor;
    if (!resolved || descriptorPath(descriptor->get()) != QFile::decodeName(real))
        return unexpected(platform::SystemError { EXDEV });
    return descriptor;
}

Expected<platform::FileDescriptor, platform::SystemError> openEntryForReading(const platform::Folder &folder,
                                                                              const QByteArray &name)
{
    return openRegular(folder.descriptor(), name.constData());
}

Expected<platform::FileDescriptor, platform::SystemError>
openEntryAsSeen(const platform::Folder &folder, const QByteArray &name,
                const platform::FileIdentity &identity)
{
    auto opened = openEntryForReading(folder, name);
    if (!opened)
        return opened;
    struct stat status { };
    if (::fstat(opened->get(), &status) != 0
        || platform::FileIdentity { qint64(status.st_dev), quint64(status.st_ino) } != identity)
        return unexpected(platform::SystemError { EXDEV });
    return opened;
}

} // namespace orvane::tools

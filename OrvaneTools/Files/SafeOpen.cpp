#include "OrvaneTools/Files/SafeOpen.h"

#include <QFile>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvane::tools {

namespace {

// Only regular files are read: a FIFO or a device would block or never end. Opened without waiting, read
// waiting as usual.
Expected<platform::FileDescriptor, platform::SystemError> onlyRegular(platform::FileDescriptor descriptor)
{
    struct stat status { };
    if (::fstat(descriptor.get(), &status) != 0 || !S_ISREG(status.st_mode))
        return unexpected(platform::SystemError { EINVAL });
    ::fcntl(descriptor.get(), F_SETFL, ::fcntl(descriptor.get(), F_GETFL) & ~O_NONBLOCK);
    return descriptor;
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
    platform::FileDescriptor descriptor(
        ::open(encoded.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (!descriptor)
        return unexpected(platform::SystemError::last());
    if (!resolved || descriptorPath(descriptor.get()) != QFile::decodeName(real))
        return unexpected(platform::SystemError { EXDEV });
    return onlyRegular(std::move(descriptor));
}

Expected<platform::FileDescriptor, platform::SystemError> openEntryForReading(const platform::Folder &folder,
                                                                              const QByteArray &name)
{
    platform::FileDescriptor descriptor(::openat(folder.descriptor(), name.constData(),
                                                 O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (!descriptor)
        return unexpected(platform::SystemError::last());
    return onlyRegular(std::move(descriptor));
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

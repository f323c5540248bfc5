#include "OrvaneTools/Files/SafeOpen.h"

#include <QFile>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvane::tools {

QString descriptorPath(int descriptor)
{
    char buffer[PATH_MAX + 1];
    const QByteArray link = "/proc/self/fd/" + QByteArray::number(descriptor);
    const ssize_t length = ::readlink(link.constData(), buffer, PATH_MAX);
    if (length <= 0)
        return {};
    return QFile::decodeName(QByteArray(buffer, length));
}

Expected<int, platform::SystemError> openForReading(const QString &path)
{
    const QByteArray encoded = QFile::encodeName(path);
    char real[PATH_MAX];
    const bool resolved = ::realpath(encoded.constData(), real) != nullptr;
    const int descriptor
        = ::open(encoded.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (descriptor < 0)
        return unexpected(platform::SystemError::last());
    if (!resolved || descriptorPath(descriptor) != QFile::decodeName(real)) {
        ::close(descriptor);
        return unexpected(platform::SystemError { EXDEV });
    }
    // Only regular files are read: a FIFO or a device would block or never end.
    struct stat status { };
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        return unexpected(platform::SystemError { EINVAL });
    }
    ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
    return descriptor;
}

} // namespace orvane::tools

#include "OrvaneCore/FileDescriptor.h"

#include <cerrno>
#include <unistd.h>

namespace orvane {

void FileDescriptor::reset(int descriptor) noexcept
{
    const int old = std::exchange(m_descriptor, descriptor);
    // Not retried on EINTR: on Linux the descriptor is released even then, and a retry could close
    // one another thread has just been given.
    if (old >= 0 && old != descriptor) {
        const int error = errno;
        ::close(old);
        errno = error;
    }
}

int FileDescriptor::close() noexcept
{
    const int old = release();
    if (old < 0)
        return errno = EBADF;
    return ::close(old) == 0 ? 0 : errno;
}

} // namespace orvane

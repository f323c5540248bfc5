/*
 * Makes folder streams from a path or a descriptor and closes them; the descriptor changes hands
 * only once fdopendir has succeeded, so a failure leaves an empty stream.
 */
#include "Platform/FileDescriptor.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace orvane::platform {

FolderStream::FolderStream(FileDescriptor descriptor) noexcept
{
    if (!descriptor)
        return;
    m_stream = ::fdopendir(descriptor.get());
    if (m_stream)
        descriptor.release(); // the stream owns it now
}

FolderStream FolderStream::open(const char *path) noexcept
{
    return FolderStream(::opendir(path));
}

FolderStream FolderStream::duplicateOf(int descriptor) noexcept
{
    FolderStream stream(FileDescriptor(::fcntl(descriptor, F_DUPFD_CLOEXEC, 0)));
    if (stream)
        ::rewinddir(stream.m_stream);
    return stream;
}

void FolderStream::reset() noexcept
{
    // Emptied before the close, so a second reset finds nothing to close.
    if (DIR *old = std::exchange(m_stream, nullptr)) {
        const int error = errno;
        ::closedir(old);
        errno = error;
    }
}

} // namespace orvane::platform

#include "Platform/FileDescriptor.h"

#include <unistd.h>

namespace orvane::platform {

void FileDescriptor::reset(int descriptor) noexcept
{
    const int old = std::exchange(m_descriptor, descriptor);
    // Not retried on EINTR: on Linux the descriptor is released even then, and a retry could close
    // one another thread has just been given.
    if (old >= 0 && old != descriptor)
        ::close(old);
}

} // namespace orvane::platform

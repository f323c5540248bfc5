/*
 * Holds a process through a pidfd and polls it without waiting: the descriptor turns readable once
 * the process ends.
 */
#include "Platform/ProcessEnding.h"

#include <cerrno>
#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace orvane::platform {

ProcessEnding::ProcessEnding(qint32 pid)
{
    if (pid > 0)
        m_handle = FileDescriptor(static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)));
}

bool ProcessEnding::hasEnded() const
{
    if (!m_handle)
        return true;
    pollfd ready { m_handle.get(), POLLIN, 0 };
    while (::poll(&ready, 1, 0) < 0) {
        // Only an interrupted poll is repeated; another error counts as not ended.
        if (errno != EINTR)
            return false;
    }
    return (ready.revents & (POLLIN | POLLHUP)) != 0;
}

} // namespace orvane::platform

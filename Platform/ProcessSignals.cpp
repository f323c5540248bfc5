#include "Platform/ProcessSignals.h"

#include "Platform/FileDescriptor.h"
#include "Platform/ProcessTable.h"

#include <cerrno>
#include <csignal>
// glibc 2.36 declares the pidfd calls without C linkage, so C++ would look for mangled names.
extern "C" {
#include <sys/pidfd.h>
}
#include <unistd.h>

namespace orvane::platform {

PidfdSignaller::PidfdSignaller(SystemRoot root)
    : m_root(std::move(root))
{
}

Expected<Done, SystemError> PidfdSignaller::send(qint32 pid, quint64 startTicks, int signal)
{
    if (pid < 1)
        return unexpected(SystemError { ESRCH });
    const FileDescriptor fd(::pidfd_open(pid, 0));
    if (!fd)
        return unexpected(SystemError::last());
    // From here on the descriptor names the process that had the id when it was opened, even when the
    // id is taken by another one later: checking the start time now is checking that very process.
    const auto stat = procfs::readFile(m_root.path("proc/" + QByteArray::number(pid) + "/stat"), 4096);
    const auto parsed = stat ? parseProcessStat(*stat) : std::nullopt;
    if (!parsed || parsed->startTicks != startTicks)
        return unexpected(SystemError { ESRCH });
    if (::pidfd_send_signal(fd.get(), signal, nullptr, 0) != 0)
        return unexpected(SystemError::last());
    return Done {};
}

} // namespace orvane::platform

// Every file descriptor of the process in use for the life of the object, as a deep walk or a busy
// process leaves them: the soft limit is lowered to just past the highest open descriptor and the free
// numbers below it are filled, so that the next open, pipe or socket fails with EMFILE. On the way out the
// filled numbers are closed and the limit given back, so the test process goes on as before.
//
// Only for code run on the calling thread while it lives: another thread that opens a file meanwhile
// fails too. It does not touch the hard limit, so it needs no privilege.
#pragma once

#include <QDir>
#include <QFile>
#include <QString>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace orvane::testing {

class DescriptorsUsedUp {
public:
    DescriptorsUsedUp()
    {
        const int first = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (first < 0)
            return;
        m_fillers.push_back(first);
        if (::getrlimit(RLIMIT_NOFILE, &m_before) != 0)
            return;
        int highest = first;
        for (const QString &name :
             QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::System | QDir::Files))
            highest = std::max(highest, name.toInt());
        rlimit lowered = m_before;
        lowered.rlim_cur = rlim_t(highest) + 1;
        if (lowered.rlim_cur > m_before.rlim_cur || ::setrlimit(RLIMIT_NOFILE, &lowered) != 0)
            return;
        m_lowered = true;
        for (;;) {
            const int filler = ::fcntl(first, F_DUPFD_CLOEXEC, 0);
            if (filler < 0) {
                m_full = errno == EMFILE;
                break;
            }
            m_fillers.push_back(filler);
        }
    }
    ~DescriptorsUsedUp()
    {
        for (const int filler : m_fillers)
            ::close(filler);
        if (m_lowered)
            ::setrlimit(RLIMIT_NOFILE, &m_before);
    }
    DescriptorsUsedUp(const DescriptorsUsedUp &) = delete;
    DescriptorsUsedUp &operator=(const DescriptorsUsedUp &) = delete;

    // Whether no descriptor is left: an open made now fails with EMFILE.
    bool full() const
    {
        if (!m_full)
            return false;
        const int probe = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (probe >= 0) {
            ::close(probe);
            return false;
        }
        return errno == EMFILE;
    }

private:
    rlimit m_before {};
    bool m_lowered = false;
    bool m_full = false;
    std::vector<int> m_fillers;
};

} // namespace orvane::testing

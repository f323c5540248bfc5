/*
 * Asks the kernel for this process's processor time and the monotonic clock, each joined into one
 * double, and tunes the calling thread's scheduling.
 */
#include "Platform/OwnUsage.h"

#include <sched.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <time.h>

namespace orvane::platform {

double ownProcessorSeconds()
{
    rusage usage {};
    if (::getrusage(RUSAGE_SELF, &usage) != 0)
        return 0;
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1'000'000.0;
}

double monotonicSeconds()
{
    timespec now {};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1'000'000'000.0;
}

void gatherThisThreadsWakeUps(double slackSeconds)
{
    // SCHED_BATCH takes priority 0 only, which the zeroed struct gives. The slack goes over in
    // nanoseconds: 0.05 becomes 50,000,000.
    sched_param parameters {};
    ::sched_setscheduler(0, SCHED_BATCH, &parameters);
    ::prctl(PR_SET_TIMERSLACK, static_cast<unsigned long>(slackSeconds * 1'000'000'000.0), 0, 0, 0);
}

} // namespace orvane::platform

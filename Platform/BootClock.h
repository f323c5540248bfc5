// Stands in for clock_gettime_nsec_np(CLOCK_MONOTONIC_RAW), which on macOS counts from start-up
// and goes on while the computer sleeps. Linux's CLOCK_MONOTONIC stops during suspend; CLOCK_BOOTTIME
// does not.
#pragma once

#include <ctime>

namespace orvane::platform {

// Seconds since the machine started, sleep included.
inline double secondsSinceBoot()
{
    timespec now {};
    if (::clock_gettime(CLOCK_BOOTTIME, &now) != 0)
        return 0;
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

} // namespace orvane::platform

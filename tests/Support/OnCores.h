// Runs test code on a thread of its own whose affinity is narrowed to some of the cores the test may
// use, for what sizes itself by the processors a process may run on.
#pragma once

#include <QList>

#include <sched.h>
#include <thread>

namespace orvane::testing {

// The cores the calling thread may run on now, ascending.
inline QList<int> ownCores()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    QList<int> cores;
    if (::sched_getaffinity(0, sizeof set, &set) != 0)
        return cores;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &set))
            cores.append(cpu);
    return cores;
}

// Runs `body` on a new thread allowed only `cores`; false when the affinity could not be set (the
// body did not run).
template <typename Body> bool onCores(const QList<int> &cores, Body body)
{
    bool ran = false;
    std::thread thread([&] {
        cpu_set_t set;
        CPU_ZERO(&set);
        for (const int cpu : cores)
            CPU_SET(cpu, &set);
        if (::sched_setaffinity(0, sizeof set, &set) != 0)
            return;
        body();
        ran = true;
    });
    thread.join();
    return ran;
}

} // namespace orvane::testing

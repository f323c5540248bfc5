// Stands in for getrusage and the system uptime as a macOS process reads them of itself: the processor
// time this process has used (user plus system, all threads) and a clock that never jumps, both in
// seconds; and a thread's wish to run in the background band with its wake-ups gathered.
#pragma once

namespace orvane::platform {

// getrusage(RUSAGE_SELF): user plus system time since the process started.
double ownProcessorSeconds();
// CLOCK_MONOTONIC in seconds (uptime, not counting suspend).
double monotonicSeconds();
// The calling thread takes SCHED_BATCH and a timer slack of `slackSeconds`, so that the kernel may
// gather its wake-ups with others. Both are the thread's own and need no privilege.
void gatherThisThreadsWakeUps(double slackSeconds);

} // namespace orvane::platform

// The process's named pools of worker threads, one per kind of waiting work, and the wait for all of
// them at the process's end. Below every other library, so that the file-kind catalogue built at start-up
// runs on them as the offloaded work of the services does (`OrvaneSpec/Concurrency/Offload.h`).
#pragma once

#include <QThreadPool>

#include <chrono>

namespace orvane {

// Who waits for the work, which picks its pool; each pool is made on first use and kept for the process.
enum class Quality {
    userInitiated, // a person waits for the answer: many workers
    utility, // the services' own housekeeping (the duplicate desk): two workers, never crowding the rest
    background, // storage scans and their background refreshes; the process waits for them at its end
    programs, // runs of system programs, each of which holds its worker for its whole run
};

QThreadPool &poolFor(Quality quality);

// Waits up to `limit` until every pool above has finished its work, queued and running; true when they
// have. The process's end calls it: the workers of the pools that are never destroyed would otherwise
// go on running while the libraries they use are unloaded.
bool waitForOffloadedWork(std::chrono::milliseconds limit);

} // namespace orvane

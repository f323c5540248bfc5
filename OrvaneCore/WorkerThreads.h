// Threads that one piece of work starts for itself and waits for before it goes on: a walk's listers, a
// search's testers, the duplicate desk's hashers, a storage scan's measurers. The named pools of
// `WorkerPools.h` take work whose caller goes on meanwhile; these threads share the caller's own state,
// so they are all joined before it goes, however the caller leaves. How many there are is the
// caller's to say (`DiskWalk::defaultThreads()`, over the processors this process may run on).
#pragma once

#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace orvane {

class WorkerThreads {
public:
    // `stop` tells the threads to end, waking those that wait for more work; it is called when a
    // thread's work throws (the others would otherwise wait for what it was doing) and by the
    // destructor before it joins threads still running (the caller left by an exception). It may be
    // called more than once and from any thread.
    explicit WorkerThreads(std::function<void()> stop = {});
    // Joins every thread. A worker's exception that join() has not handed on ends the process, as an
    // exception leaving a thread does, unless the caller is leaving by an exception of its own.
    ~WorkerThreads();
    WorkerThreads(const WorkerThreads &) = delete;
    WorkerThreads &operator=(const WorkerThreads &) = delete;

    // Starts one more thread running `work`; from any thread, a worker's too, also while join() waits.
    void start(std::function<void()> work);
    // The threads started so far.
    std::size_t started() const;
    // Waits for every thread started, those started while it waits too, then rethrows the first
    // exception a thread's work let out (it is the cause; the others are dropped).
    void join();

private:
    void joinAll();

    const std::function<void()> m_stop;
    mutable std::mutex m_lock;
    std::vector<std::thread> m_threads;
    std::size_t m_joined = 0;
    std::exception_ptr m_failure;
};

// Runs `work(index)` for each index below `threads`: index 0 on the calling thread, every other on a
// thread of its own; returns when all have returned, rethrowing the first exception one let out.
// `stop` is as WorkerThreads's.
template <typename Work> void runOnThreads(std::size_t threads, Work &&work, std::function<void()> stop = {})
{
    WorkerThreads workers(std::move(stop));
    for (std::size_t index = 1; index < threads; ++index)
        workers.start([&work, index] { work(index); });
    work(std::size_t(0));
    workers.join();
}

} // namespace orvane

// The event loop of one thread, reachable from every other thread.
#pragma once

#include "OrvaneCore/Mutex.h"

#include <functional>
#include <memory>

class QObject;

namespace orvane {

// A coroutine that must resume where it waited keeps the mailbox of its own thread; whoever finishes
// the work it waits for, on whatever thread, posts the resumption there. The thread must run a Qt event
// loop (the main thread does; so does QCoro::waitFor).
class ThreadMailbox {
public:
    // Reaches no thread: posting to it drops the work.
    ThreadMailbox() = default;

    // The calling thread's mailbox, made on first use. It lives as long as the thread, or on the
    // application's thread as long as the QCoreApplication.
    static ThreadMailbox current();

    // Runs `work` on the mailbox's thread when its event loop gets to it, after work posted earlier.
    // Safe from any thread. When that thread has ended, `work` is dropped without running.
    void post(std::function<void()> work) const;

    bool isValid() const { return m_target != nullptr; }

private:
    using Target = Mutex<QObject *>;

    explicit ThreadMailbox(std::shared_ptr<Target> target)
        : m_target(std::move(target))
    {
    }

    // Points at the thread's receiver while it lives; cleared under the lock when it goes.
    std::shared_ptr<Target> m_target;
};

} // namespace orvane

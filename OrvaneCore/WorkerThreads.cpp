#include "OrvaneCore/WorkerThreads.h"

#include <utility>

namespace orvane {

WorkerThreads::WorkerThreads(std::function<void()> stop)
    : m_stop(std::move(stop))
{
}

WorkerThreads::~WorkerThreads()
{
    bool running = false;
    {
        const std::lock_guard guard(m_lock);
        running = m_joined < m_threads.size();
    }
    if (running && m_stop)
        m_stop();
    joinAll();
    if (m_failure && std::uncaught_exceptions() == 0)
        std::terminate();
}

void WorkerThreads::start(std::function<void()> work)
{
    const std::lock_guard guard(m_lock);
    m_threads.emplace_back([this, work = std::move(work)] {
        try {
            work();
        } catch (...) {
            {
                const std::lock_guard failed(m_lock);
                if (!m_failure)
                    m_failure = std::current_exception();
            }
            if (m_stop)
                m_stop();
        }
    });
}

std::size_t WorkerThreads::started() const
{
    const std::lock_guard guard(m_lock);
    return m_threads.size();
}

void WorkerThreads::joinAll()
{
    for (;;) {
        std::thread next;
        {
            const std::lock_guard guard(m_lock);
            if (m_joined == m_threads.size())
                return;
            next = std::move(m_threads[m_joined++]);
        }
        next.join();
    }
}

void WorkerThreads::join()
{
    joinAll();
    std::exception_ptr failure;
    {
        const std::lock_guard guard(m_lock);
        failure = std::exchange(m_failure, nullptr);
    }
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace orvane

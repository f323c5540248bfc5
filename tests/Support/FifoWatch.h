// Keeps a test that puts FIFOs where files are read from hanging the suite when the reading does wait on
// one. Made before the reading, it watches from a thread of its own: once `limit` has passed, it opens each
// FIFO for writing and closes it again, over and over until it goes, which ends any reader's wait there (a
// blocked open returns, and its read finds the end). `released()` then tells the test that its reading
// waited. The limit is far beyond any reading's time: it only bounds a failure, it measures nothing.
#pragma once

#include <QFile>
#include <QStringList>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace orvane::test {

class FifoWatch {
public:
    explicit FifoWatch(const QStringList &fifos, std::chrono::milliseconds limit = std::chrono::seconds(40))
    {
        for (const QString &fifo : fifos)
            m_fifos.append(QFile::encodeName(fifo));
        m_thread = std::thread([this, limit] { watch(limit); });
    }
    ~FifoWatch()
    {
        {
            const std::lock_guard locked(m_lock);
            m_done = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }
    FifoWatch(const FifoWatch &) = delete;
    FifoWatch &operator=(const FifoWatch &) = delete;

    // Whether a reader had to be let go: the reading waited on a FIFO past the limit.
    bool released() const { return m_released; }

private:
    void watch(std::chrono::milliseconds limit)
    {
        std::unique_lock locked(m_lock);
        if (m_wake.wait_for(locked, limit, [this] { return m_done; }))
            return;
        while (!m_done) {
            for (const QByteArray &fifo : m_fifos) {
                // Opens only while a reader waits there (ENXIO otherwise).
                const int writer = ::open(fifo.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (writer >= 0) {
                    m_released = true;
                    ::close(writer);
                }
            }
            m_wake.wait_for(locked, std::chrono::milliseconds(20), [this] { return m_done; });
        }
    }

    QList<QByteArray> m_fifos;
    std::mutex m_lock;
    std::condition_variable m_wake;
    bool m_done = false;
    std::atomic<bool> m_released { false };
    std::thread m_thread;
};

} // namespace orvane::test

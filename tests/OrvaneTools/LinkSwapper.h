// Another program on the same computer, as the race tests play it: it swaps an item for a link (or a
// named pipe) for 50 µs every 200 µs. ORVANE_RACE_ROUNDS sets how many calls each race makes.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <chrono>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace orvane::testing {

inline int rounds()
{
    const int given = qEnvironmentVariableIntValue("ORVANE_RACE_ROUNDS");
    return given > 0 ? given : 40;
}

// Swaps an item for a link to `target` (or, with `pipe`, for a named pipe) until paused or destroyed.
// A whole swap holds the lock, so once pause() returns the item is the real one and stays so.
class LinkSwapper {
public:
    enum class Put { link, pipe };

    LinkSwapper(const QString &item, const QString &target, Put put = Put::link)
        : m_item(QFile::encodeName(item))
        , m_aside(QFile::encodeName(item + QStringLiteral(".aside")))
        , m_target(QFile::encodeName(target))
        , m_put(put)
        , m_thread([this] { loop(); })
    {
    }
    ~LinkSwapper()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_thread.join();
    }
    LinkSwapper(const LinkSwapper &) = delete;
    LinkSwapper &operator=(const LinkSwapper &) = delete;

    void pause()
    {
        const std::lock_guard lock(m_mutex);
        m_paused = true;
    }
    void resume()
    {
        const std::lock_guard lock(m_mutex);
        m_paused = false;
    }

private:
    void loop()
    {
        using namespace std::chrono_literals;
        while (true) {
            {
                const std::lock_guard lock(m_mutex);
                if (m_stop)
                    return;
                if (!m_paused && ::rename(m_item.constData(), m_aside.constData()) == 0) {
                    if (m_put == Put::link)
                        ::symlink(m_target.constData(), m_item.constData());
                    else
                        ::mkfifo(m_item.constData(), 0600);
                    std::this_thread::sleep_for(50us);
                    ::unlink(m_item.constData());
                    ::rename(m_aside.constData(), m_item.constData());
                }
            }
            std::this_thread::sleep_for(200us);
        }
    }

    QByteArray m_item;
    QByteArray m_aside;
    QByteArray m_target;
    Put m_put;
    std::mutex m_mutex;
    bool m_stop = false;
    bool m_paused = false;
    std::thread m_thread;
};

} // namespace orvane::testing

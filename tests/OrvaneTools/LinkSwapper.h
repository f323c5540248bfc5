// Another program on the same computer, as the race tests play it: it swaps an item for a link (or a
// named pipe) at each exact moment of a call (raceEveryMoment), and for 50 µs every 200 µs while calls
// run (LinkSwapper). ORVANE_RACE_ROUNDS sets how many calls each race makes against the latter.
#pragma once

#include "tests/Support/SteppedCall.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace orvane::testing {

// What the swap puts at the item's name: a link to its target, a named pipe, or nothing (the moment
// between setting the item aside and putting the link there).
enum class Put { link, pipe, nothing };

// One swap as the other program makes it: the item renamed to "<item>.aside" beside itself and a link to
// `target` (or a named pipe, or nothing) put at its name; put back by removing that and renaming the item
// back.
class ItemSwap {
public:
    ItemSwap(const QString &item, const QString &target, Put put = Put::link)
        : m_folder(item.left(item.lastIndexOf(u'/')))
        , m_item(QFile::encodeName(item))
        , m_aside(QFile::encodeName(item + QStringLiteral(".aside")))
        , m_target(QFile::encodeName(target))
        , m_put(put)
    {
    }

    // The folder the swap changes: the item's own.
    const QString &folder() const { return m_folder; }

    // False when the item is not there to be swapped (or is swapped already).
    bool in()
    {
        if (m_in || ::rename(m_item.constData(), m_aside.constData()) != 0)
            return false;
        // While calls run beside the swapper, the call may have put an item of its own at the name
        // between the rename and the link; the other program's swap then simply misses that round,
        // as a real one would.
        [[maybe_unused]] const int put = m_put == Put::link
            ? ::symlink(m_target.constData(), m_item.constData())
            : m_put == Put::pipe ? ::mkfifo(m_item.constData(), 0600)
                                 : 0;
        m_in = true;
        return true;
    }
    void out()
    {
        if (!m_in)
            return;
        if (m_put != Put::nothing)
            ::unlink(m_item.constData());
        ::rename(m_aside.constData(), m_item.constData());
        m_in = false;
    }

private:
    QString m_folder;
    QByteArray m_item;
    QByteArray m_aside;
    QByteArray m_target;
    Put m_put;
    bool m_in = false;
};

struct MomentRace {
    int moments = 0; // of the call made with nothing swapped: its calls that look up a name in the swap's
                     // folder or below it
    bool plainDone = false; // that call succeeded
    int rounds = 0; // the calls made with the item swapped at a moment
    int done = 0; // of those, the calls that succeeded
    bool startedThread = false; // a call tried to start a thread (refused: it cannot be stepped)
    std::optional<QString> unavailable; // why nothing could be stepped here
};

// The call made once with nothing swapped, then, for each moment m of that call (each system call that
// looked up a name the swap can change), once with the item swapped from m to the call's end and once swapped
// for moment m alone: every gap between a check and the act after it meets the swap. `prepare` puts each
// round's home in place; `call` makes the call on the stepped thread and answers whether it succeeded;
// `count(done)` judges each round once the item is back.
inline MomentRace raceEveryMoment(ItemSwap &swap, const std::function<void()> &prepare,
                                  const std::function<bool()> &call,
                                  const std::function<void(bool done)> &count)
{
    MomentRace race;
    race.unavailable = steppingUnavailable();
    if (race.unavailable)
        return race;
    const auto round = [&](const std::function<void(int)> &before) {
        prepare();
        bool done = false;
        const Stepped stepped = stepThrough([&] { done = call(); }, before, swap.folder());
        swap.out();
        race.startedThread = race.startedThread || stepped.startedThread;
        count(done);
        return std::pair { stepped.moments, done };
    };
    const auto [moments, plainDone] = round([](int) {});
    race.moments = moments;
    race.plainDone = plainDone;
    for (int moment = 0; moment < race.moments; ++moment)
        for (const bool alone : { false, true }) {
            const auto swapAt = [&](int at) {
                if (at == moment)
                    swap.in();
                else if (alone && at == moment + 1)
                    swap.out();
            };
            const bool done = round(swapAt).second;
            ++race.rounds;
            race.done += done ? 1 : 0;
        }
    return race;
}

inline int rounds()
{
    const int given = qEnvironmentVariableIntValue("ORVANE_RACE_ROUNDS");
    return given > 0 ? given : 40;
}

// Swaps an item for a link to `target` (or, with `pipe`, for a named pipe) until paused or destroyed.
// A whole swap holds the lock, so once pause() returns the item is the real one and stays so.
class LinkSwapper {
public:
    using Put = testing::Put;

    LinkSwapper(const QString &item, const QString &target, Put put = Put::link)
        : m_swap(item, target, put)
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
                if (!m_paused && m_swap.in()) {
                    std::this_thread::sleep_for(50us);
                    m_swap.out();
                }
            }
            std::this_thread::sleep_for(200us);
        }
    }

    ItemSwap m_swap;
    std::mutex m_mutex;
    bool m_stop = false;
    bool m_paused = false;
    std::thread m_thread;
};

} // namespace orvane::testing

// A stream of values from one owner to several subscribers, each reading on its own thread. What a slow
// subscriber is handed depends on the channel's policy:
//
//  - Keep::newest: only the newest value it has not read (a reading, a change notice: stale ones are
//    skipped);
//  - Keep::all: every value, in order (the network ledger's entries, an update's statuses). The queue has
//    no bound, so a slow subscriber never holds up the owner.
#pragma once

#include "OrvaneCore/Mutex.h"
#include "OrvaneSpec/Concurrency/ThreadMailbox.h"

#include <QtGlobal>
#include <qcoro/qcorotask.h>

#include <algorithm>
#include <coroutine>
#include <deque>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace orvane {

enum class Keep { newest, all };

template <typename T, Keep policy> class Channel;

namespace detail {

// What one subscriber holds unread: at most one value, or a queue.
template <typename T, Keep policy> struct Unread;

template <typename T> struct Unread<T, Keep::newest> {
    std::optional<T> value;

    // Replaces a value not read yet.
    void put(const T &next) { value = next; }
    bool empty() const { return !value.has_value(); }
    std::optional<T> take() { return std::exchange(value, std::nullopt); }
    void clear() { value.reset(); }
};

template <typename T> struct Unread<T, Keep::all> {
    std::deque<T> values;

    void put(const T &next) { values.push_back(next); }
    bool empty() const { return values.empty(); }
    std::optional<T> take()
    {
        if (values.empty())
            return std::nullopt;
        std::optional<T> first(std::move(values.front()));
        values.pop_front();
        return first;
    }
    void clear() { values.clear(); }
};

// One subscriber's mailbox.
template <typename T, Keep policy> class Slot {
public:
    void offer(const T &value)
    {
        update([&value](Data &data) {
            if (data.phase == Phase::open)
                data.unread.put(value);
        });
    }

    // The owner ended: what is unread can still be read, then the stream is over.
    void finish()
    {
        update([](Data &data) {
            if (data.phase == Phase::open)
                data.phase = Phase::finished;
        });
    }

    // The subscriber ended: nothing more is read, not even a value left unread.
    void cancel()
    {
        update([](Data &data) {
            data.phase = Phase::cancelled;
            data.unread.clear();
        });
    }

    auto read() { return Awaiter { this }; }

private:
    enum class Phase { open, finished, cancelled };

    struct Data {
        Unread<T, policy> unread;
        Phase phase = Phase::open;
        std::coroutine_handle<> waiter;
        ThreadMailbox mailbox;

        bool ready() const { return !unread.empty() || phase != Phase::open; }
    };

    struct Awaiter {
        Slot *slot;

        bool await_ready() const
        {
            return slot->m_data.withLock([](const Data &data) { return data.ready(); });
        }

        bool await_suspend(std::coroutine_handle<> waiter)
        {
            ThreadMailbox mailbox = ThreadMailbox::current();
            return slot->m_data.withLock([&](Data &data) {
                if (data.ready())
                    return false;
                Q_ASSERT_X(!data.waiter, "Stream", "one next() at a time");
                data.waiter = waiter;
                data.mailbox = std::move(mailbox);
                return true;
            });
        }

        // Taken when the reader runs, not when it was woken: a value that was overtaken or
        // cancelled meanwhile is never handed out, and a value is handed out once.
        std::optional<T> await_resume()
        {
            return slot->m_data.withLock([](Data &data) -> std::optional<T> {
                if (data.phase == Phase::cancelled)
                    return std::nullopt;
                return data.unread.take();
            });
        }
    };

    // Applies `change`, then wakes a waiting reader on its own thread if there is now something
    // for it (a value or the end).
    template <typename Change> void update(Change change)
    {
        std::coroutine_handle<> waiter;
        ThreadMailbox mailbox;
        m_data.withLock([&](Data &data) {
            change(data);
            if (data.waiter && data.ready()) {
                waiter = std::exchange(data.waiter, {});
                mailbox = data.mailbox;
            }
        });
        if (waiter)
            mailbox.post([waiter] { waiter.resume(); });
    }

    Mutex<Data> m_data;
};

template <typename T, Keep policy> struct ChannelCore {
    struct Subscribers {
        std::vector<std::shared_ptr<Slot<T, policy>>> readers;
        bool finished = false;
    };

    void remove(const Slot<T, policy> *slot)
    {
        subscribers.withLock([slot](Subscribers &list) {
            std::erase_if(list.readers, [slot](const auto &each) { return each.get() == slot; });
        });
    }

    Mutex<Subscribers> subscribers;
};

} // namespace detail

// One subscriber's stream. Move-only; destroying it cancels it. Its values are read on one thread at
// a time, one next() at a time; cancel() may come from any thread.
template <typename T, Keep policy> class Stream {
public:
    // An ended stream.
    Stream() = default;
    ~Stream() { cancel(); }

    Stream(Stream &&other) noexcept = default;
    Stream &operator=(Stream &&other) noexcept
    {
        if (this != &other) {
            cancel();
            m_slot = std::move(other.m_slot);
            m_channel = std::move(other.m_channel);
        }
        return *this;
    }

    // The next value the policy hands out, waiting for one if need be; nothing once the stream has
    // ended (its channel finished or was destroyed and what was unread is read, or it was cancelled).
    // The waiter resumes on its own thread.
    //
    //     for (;;) {
    //         const auto reading = co_await m_readings.next();
    //         if (!reading)
    //             break;
    //         apply(*reading);
    //     }
    //
    // The await stands as a statement of its own: GCC 12 miscompiles an await inside the condition of
    // a loop that awaits again.
    //
    // With the stream a member of a model, destroying the model cancels it, the loop ends, and the
    // coroutine touches nothing of the model on its way out.
    QCoro::Task<std::optional<T>> next()
    {
        // Held by this frame, so that the stream object may go while a reader waits.
        const std::shared_ptr<detail::Slot<T, policy>> slot = m_slot;
        if (!slot)
            co_return std::nullopt;
        co_return co_await slot->read();
    }

    // Ends this stream: a waiting next() resumes with nothing, and the channel forgets it. Other
    // subscribers go on.
    void cancel()
    {
        if (!m_slot)
            return;
        m_slot->cancel();
        if (const auto channel = m_channel.lock())
            channel->remove(m_slot.get());
        m_channel.reset();
    }

private:
    friend class Channel<T, policy>;

    Stream(std::shared_ptr<detail::Slot<T, policy>> slot,
           std::weak_ptr<detail::ChannelCore<T, policy>> channel)
        : m_slot(std::move(slot))
        , m_channel(std::move(channel))
    {
    }

    std::shared_ptr<detail::Slot<T, policy>> m_slot;
    std::weak_ptr<detail::ChannelCore<T, policy>> m_channel;
};

// The owner's side. Publishing is safe from any thread; each subscriber's wake-up is delivered on the
// thread that waits. Destroying the channel finishes it.
template <typename T, Keep policy> class Channel {
public:
    Channel() = default;
    ~Channel() { finish(); }
    Channel(const Channel &) = delete;
    Channel &operator=(const Channel &) = delete;

    // Hands `value` to every subscriber. Ignored once finished.
    void publish(const T &value)
    {
        // Under the list's lock, so that concurrent publishers reach every subscriber in the same order.
        m_core->subscribers.withLock([&value](typename Core::Subscribers &list) {
            if (list.finished)
                return;
            for (const auto &slot : list.readers)
                slot->offer(value);
        });
    }

    // Ends every stream: each subscriber still reads what it had not read, then gets nothing. Streams
    // subscribed later start ended.
    void finish()
    {
        std::vector<std::shared_ptr<detail::Slot<T, policy>>> readers;
        m_core->subscribers.withLock([&readers](typename Core::Subscribers &list) {
            list.finished = true;
            readers = std::exchange(list.readers, {});
        });
        for (const auto &slot : readers)
            slot->finish();
    }

    // A stream of the values published from now on. `first`, when given, is ready to be read at once
    // (the present state, for a subscriber that should not wait for the next change).
    [[nodiscard]] Stream<T, policy> subscribe(std::optional<T> first = std::nullopt)
    {
        auto slot = std::make_shared<detail::Slot<T, policy>>();
        m_core->subscribers.withLock([&](typename Core::Subscribers &list) {
            if (list.finished) {
                slot->finish();
                return;
            }
            if (first)
                slot->offer(*first);
            list.readers.push_back(slot);
        });
        return Stream<T, policy>(std::move(slot), m_core);
    }

    qsizetype subscriberCount() const
    {
        return m_core->subscribers.withLock([](const typename Core::Subscribers &list) {
            return static_cast<qsizetype>(list.readers.size());
        });
    }

    bool isFinished() const
    {
        return m_core->subscribers.withLock(
            [](const typename Core::Subscribers &list) { return list.finished; });
    }

private:
    using Core = detail::ChannelCore<T, policy>;

    std::shared_ptr<Core> m_core = std::make_shared<Core>();
};

template <typename T> using LatestValueChannel = Channel<T, Keep::newest>;
template <typename T> using LatestValueStream = Stream<T, Keep::newest>;
template <typename T> using EveryValueChannel = Channel<T, Keep::all>;
template <typename T> using EveryValueStream = Stream<T, Keep::all>;

} // namespace orvane

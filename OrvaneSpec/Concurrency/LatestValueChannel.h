// A stream of readings for several subscribers, each of which only ever wants the newest one.
#pragma once

#include "OrvaneSpec/Concurrency/ThreadMailbox.h"
#include "OrvaneSpec/Core/Mutex.h"

#include <QtGlobal>
#include <qcoro/qcorotask.h>

#include <algorithm>
#include <coroutine>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace orvane {

template <typename T> class LatestValueChannel;

namespace detail {

// One subscriber's mailbox: at most one value, the newest it has not read.
template <typename T> class LatestSlot {
public:
    // Replaces an unread value: a slow reader skips stale ones.
    void offer(const T &value)
    {
        update([&value](Data &data) {
            if (data.phase == Phase::open) {
                data.newest = value;
            }
        });
    }

    // The owner ended: the unread value, if any, can still be read, then the stream is over.
    void finish()
    {
        update([](Data &data) {
            if (data.phase == Phase::open) {
                data.phase = Phase::finished;
            }
        });
    }

    // The subscriber ended: nothing more is read, not even an unread value.
    void cancel()
    {
        update([](Data &data) {
            data.phase = Phase::cancelled;
            data.newest.reset();
        });
    }

    auto read() { return Awaiter { this }; }

private:
    enum class Phase { open, finished, cancelled };

    struct Data {
        std::optional<T> newest;
        Phase phase = Phase::open;
        std::coroutine_handle<> waiter;
        ThreadMailbox mailbox;

        bool ready() const { return newest.has_value() || phase != Phase::open; }
    };

    struct Awaiter {
        LatestSlot *slot;

        bool await_ready() const
        {
            return slot->m_data.withLock([](const Data &data) { return data.ready(); });
        }

        bool await_suspend(std::coroutine_handle<> waiter)
        {
            ThreadMailbox mailbox = ThreadMailbox::current();
            return slot->m_data.withLock([&](Data &data) {
                if (data.ready()) {
                    return false;
                }
                Q_ASSERT_X(!data.waiter, "LatestValueStream", "one next() at a time");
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
                if (data.phase == Phase::cancelled) {
                    return std::nullopt;
                }
                return std::exchange(data.newest, std::nullopt);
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
        if (waiter) {
            mailbox.post([waiter] { waiter.resume(); });
        }
    }

    Mutex<Data> m_data;
};

template <typename T> struct ChannelCore {
    struct Subscribers {
        std::vector<std::shared_ptr<LatestSlot<T>>> readers;
        bool finished = false;
    };

    void remove(const LatestSlot<T> *slot)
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
template <typename T> class LatestValueStream {
public:
    // An ended stream.
    LatestValueStream() = default;
    ~LatestValueStream() { cancel(); }

    LatestValueStream(LatestValueStream &&other) noexcept = default;
    LatestValueStream &operator=(LatestValueStream &&other) noexcept
    {
        if (this != &other) {
            cancel();
            m_slot = std::move(other.m_slot);
            m_channel = std::move(other.m_channel);
        }
        return *this;
    }

    // The newest value not read yet, waiting for one if need be; nothing once the stream has ended
    // (its channel finished or was destroyed, or it was cancelled). The waiter resumes on its own thread.
    //
    //     while (const auto reading = co_await m_readings.next()) { apply(*reading); }
    //
    // With the stream a member of a model, destroying the model cancels it, the loop ends, and the
    // coroutine touches nothing of the model on its way out.
    QCoro::Task<std::optional<T>> next()
    {
        // Held by this frame, so that the stream object may go while a reader waits.
        const std::shared_ptr<detail::LatestSlot<T>> slot = m_slot;
        if (!slot) {
            co_return std::nullopt;
        }
        co_return co_await slot->read();
    }

    // Ends this stream: a waiting next() resumes with nothing, and the channel forgets it. Other
    // subscribers go on.
    void cancel()
    {
        if (!m_slot) {
            return;
        }
        m_slot->cancel();
        if (const auto channel = m_channel.lock()) {
            channel->remove(m_slot.get());
        }
        m_channel.reset();
    }

private:
    friend class LatestValueChannel<T>;

    LatestValueStream(std::shared_ptr<detail::LatestSlot<T>> slot,
                      std::weak_ptr<detail::ChannelCore<T>> channel)
        : m_slot(std::move(slot))
        , m_channel(std::move(channel))
    {
    }

    std::shared_ptr<detail::LatestSlot<T>> m_slot;
    std::weak_ptr<detail::ChannelCore<T>> m_channel;
};

// The owner's side. Publishing is safe from any thread; each subscriber's wake-up is delivered on the
// thread that waits. Destroying the channel finishes it.
template <typename T> class LatestValueChannel {
public:
    LatestValueChannel() = default;
    ~LatestValueChannel() { finish(); }
    LatestValueChannel(const LatestValueChannel &) = delete;
    LatestValueChannel &operator=(const LatestValueChannel &) = delete;

    // Hands `value` to every subscriber, replacing the value it has not read yet. Ignored once finished.
    void publish(const T &value)
    {
        // Under the list's lock, so that concurrent publishers reach every subscriber in the same order.
        m_core->subscribers.withLock([&value](typename Core::Subscribers &list) {
            if (list.finished) {
                return;
            }
            for (const auto &slot : list.readers) {
                slot->offer(value);
            }
        });
    }

    // Ends every stream: each subscriber still reads the newest value it had not read, then gets
    // nothing. Streams subscribed later start ended.
    void finish()
    {
        std::vector<std::shared_ptr<detail::LatestSlot<T>>> readers;
        m_core->subscribers.withLock([&readers](typename Core::Subscribers &list) {
            list.finished = true;
            readers = std::exchange(list.readers, {});
        });
        for (const auto &slot : readers) {
            slot->finish();
        }
    }

    // A stream of the values published from now on. `first`, when given, is ready to be read at once
    // (the current reading, for a subscriber that should not wait for the next one).
    [[nodiscard]] LatestValueStream<T> subscribe(std::optional<T> first = std::nullopt)
    {
        auto slot = std::make_shared<detail::LatestSlot<T>>();
        m_core->subscribers.withLock([&](typename Core::Subscribers &list) {
            if (list.finished) {
                slot->finish();
                return;
            }
            if (first) {
                slot->offer(*first);
            }
            list.readers.push_back(slot);
        });
        return LatestValueStream<T>(std::move(slot), m_core);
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
    using Core = detail::ChannelCore<T>;

    std::shared_ptr<Core> m_core = std::make_shared<Core>();
};

} // namespace orvane

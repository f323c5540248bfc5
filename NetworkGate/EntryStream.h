// A stream for several followers each of which must see every value, in order: the network ledger's
// entries, which a follower lists one by one. Unlike a latest-value channel nothing is dropped; each
// follower's queue has no bound, so a slow follower never holds up the writer.
#pragma once

#include "OrvaneSpec/Concurrency/ThreadMailbox.h"
#include "OrvaneSpec/Core/Mutex.h"

#include <QtGlobal>

#include <coroutine>
#include <deque>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <utility>
#include <vector>

namespace orvane {

template <typename T> class EntryChannel;

namespace detail {

    template <typename T> class EntryQueue {
    public:
        void offer(const T &value)
        {
            update([&value](Data &data) {
                if (data.phase == Phase::open)
                    data.values.push_back(value);
            });
        }

        // The writer ended: the values queued can still be read, then the stream is over.
        void finish()
        {
            update([](Data &data) {
                if (data.phase == Phase::open)
                    data.phase = Phase::finished;
            });
        }

        // The follower ended: nothing more is read.
        void cancel()
        {
            update([](Data &data) {
                data.phase = Phase::cancelled;
                data.values.clear();
            });
        }

        auto read() { return Awaiter { this }; }

    private:
        enum class Phase { open, finished, cancelled };

        struct Data {
            std::deque<T> values;
            Phase phase = Phase::open;
            std::coroutine_handle<> waiter;
            ThreadMailbox mailbox;

            bool ready() const { return !values.empty() || phase != Phase::open; }
        };

        struct Awaiter {
            EntryQueue *queue;

            bool await_ready() const
            {
                return queue->m_data.withLock([](const Data &data) { return data.ready(); });
            }

            bool await_suspend(std::coroutine_handle<> waiter)
            {
                ThreadMailbox mailbox = ThreadMailbox::current();
                return queue->m_data.withLock([&](Data &data) {
                    if (data.ready())
                        return false;
                    Q_ASSERT_X(!data.waiter, "EntryStream", "one next() at a time");
                    data.waiter = waiter;
                    data.mailbox = std::move(mailbox);
                    return true;
                });
            }

            std::optional<T> await_resume()
            {
                return queue->m_data.withLock([](Data &data) -> std::optional<T> {
                    if (data.phase == Phase::cancelled || data.values.empty())
                        return std::nullopt;
                    T value = std::move(data.values.front());
                    data.values.pop_front();
                    return value;
                });
            }
        };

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

    template <typename T> struct EntryChannelCore {
        struct Followers {
            std::vector<std::shared_ptr<EntryQueue<T>>> queues;
            bool finished = false;
        };

        void remove(const EntryQueue<T> *queue)
        {
            followers.withLock([queue](Followers &list) {
                std::erase_if(list.queues, [queue](const auto &each) { return each.get() == queue; });
            });
        }

        Mutex<Followers> followers;
    };

} // namespace detail

// One follower's stream. Move-only; destroying it ends it and the channel forgets it.
template <typename T> class EntryStream {
public:
    // A stream that has ended.
    EntryStream() = default;
    ~EntryStream() { cancel(); }

    EntryStream(EntryStream &&other) noexcept = default;
    EntryStream &operator=(EntryStream &&other) noexcept
    {
        if (this != &other) {
            cancel();
            m_queue = std::move(other.m_queue);
            m_channel = std::move(other.m_channel);
        }
        return *this;
    }

    // The next value in order, waiting for one if need be; nothing once the stream has ended and its
    // queue is read. Resumes on the reader's own thread.
    QCoro::Task<std::optional<T>> next()
    {
        const std::shared_ptr<detail::EntryQueue<T>> queue = m_queue;
        if (!queue)
            co_return std::nullopt;
        co_return co_await queue->read();
    }

    // Ends this stream from any thread; a waiting next() resumes with nothing.
    void cancel()
    {
        if (!m_queue)
            return;
        m_queue->cancel();
        if (const auto channel = m_channel.lock())
            channel->remove(m_queue.get());
        m_channel.reset();
    }

private:
    friend class EntryChannel<T>;

    EntryStream(std::shared_ptr<detail::EntryQueue<T>> queue, std::weak_ptr<detail::EntryChannelCore<T>> channel)
        : m_queue(std::move(queue))
        , m_channel(std::move(channel))
    {
    }

    std::shared_ptr<detail::EntryQueue<T>> m_queue;
    std::weak_ptr<detail::EntryChannelCore<T>> m_channel;
};

// The writer's side; safe from any thread. Destroying it finishes every stream.
template <typename T> class EntryChannel {
public:
    EntryChannel() = default;
    ~EntryChannel() { finish(); }
    EntryChannel(const EntryChannel &) = delete;
    EntryChannel &operator=(const EntryChannel &) = delete;

    // Queues `value` for every follower; ignored once finished.
    void publish(const T &value)
    {
        // A snapshot of the followers, then the values handed out outside the list's lock.
        std::vector<std::shared_ptr<detail::EntryQueue<T>>> queues;
        m_core->followers.withLock([&queues](typename Core::Followers &list) {
            if (!list.finished)
                queues = list.queues;
        });
        for (const auto &queue : queues)
            queue->offer(value);
    }

    void finish()
    {
        std::vector<std::shared_ptr<detail::EntryQueue<T>>> queues;
        m_core->followers.withLock([&queues](typename Core::Followers &list) {
            list.finished = true;
            queues = std::exchange(list.queues, {});
        });
        for (const auto &queue : queues)
            queue->finish();
    }

    // A stream of the values published from now on.
    [[nodiscard]] EntryStream<T> follow() { return follow(std::nullopt); }

    // A stream that starts with `first` (the present state, say) and goes on with the values
    // published from now on.
    [[nodiscard]] EntryStream<T> follow(const std::optional<T> &first)
    {
        auto queue = std::make_shared<detail::EntryQueue<T>>();
        if (first)
            queue->offer(*first);
        m_core->followers.withLock([&queue](typename Core::Followers &list) {
            if (list.finished)
                queue->finish();
            else
                list.queues.push_back(queue);
        });
        return EntryStream<T>(std::move(queue), m_core);
    }

    qsizetype followerCount() const
    {
        return m_core->followers.withLock(
            [](const typename Core::Followers &list) { return static_cast<qsizetype>(list.queues.size()); });
    }

private:
    using Core = detail::EntryChannelCore<T>;

    std::shared_ptr<Core> m_core = std::make_shared<Core>();
};

} // namespace orvane

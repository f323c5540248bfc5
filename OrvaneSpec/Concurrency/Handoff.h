// One result handed from any thread to the one coroutine that waits for it.
#pragma once

#include "OrvaneCore/Mutex.h"
#include "OrvaneSpec/Concurrency/ThreadMailbox.h"

#include <coroutine>
#include <exception>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

namespace orvane {

// What an operation that can be cancelled gives its awaiter: the result, or nothing when it was cancelled.
// For work without a result: true when it ran to its end.
template <typename T> using Cancellable = std::conditional_t<std::is_void_v<T>, bool, std::optional<T>>;

namespace detail {

// Stands in for void so that one Handoff serves work with and without a result.
template <typename T> using ValueOrMonostate = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

// The first deliver() or fail() settles it; later ones are ignored, which is how a result that
// comes after a cancellation is dropped. The waiter always resumes through its own thread's mailbox,
// never inside deliver(), so a destructor that cancels never runs someone else's coroutine.
// Keep it in a std::shared_ptr that the waiting coroutine holds, so that it outlives the wait.
template <typename T> class Handoff {
public:
    Handoff() = default;
    Handoff(const Handoff &) = delete;
    Handoff &operator=(const Handoff &) = delete;

    // True when this call settled it.
    bool deliver(T value)
    {
        return settle([&value](Slot &slot) { slot.value.emplace(std::move(value)); });
    }

    bool fail(std::exception_ptr error)
    {
        return settle([&error](Slot &slot) { slot.error = std::move(error); });
    }

    bool isSettled() const
    {
        return m_slot.withLock([](const Slot &slot) { return slot.settled; });
    }

    // co_await handoff.wait(): the delivered value, or the failure rethrown. One waiter only.
    auto wait() { return Awaiter { this }; }

private:
    struct Slot {
        std::optional<T> value;
        std::exception_ptr error;
        bool settled = false;
        std::coroutine_handle<> waiter;
        ThreadMailbox mailbox;
    };

    struct Awaiter {
        Handoff *handoff;

        bool await_ready() const { return handoff->isSettled(); }

        bool await_suspend(std::coroutine_handle<> waiter)
        {
            ThreadMailbox mailbox = ThreadMailbox::current();
            return handoff->m_slot.withLock([&](Slot &slot) {
                if (slot.settled) {
                    return false; // settled meanwhile: carry on without suspending
                }
                slot.waiter = waiter;
                slot.mailbox = std::move(mailbox);
                return true;
            });
        }

        T await_resume()
        {
            std::optional<T> value;
            std::exception_ptr error;
            handoff->m_slot.withLock([&](Slot &slot) {
                value = std::move(slot.value);
                error = slot.error;
            });
            if (error) {
                std::rethrow_exception(error);
            }
            return std::move(*value);
        }
    };

    template <typename Fill> bool settle(Fill fill)
    {
        std::coroutine_handle<> waiter;
        ThreadMailbox mailbox;
        const bool first = m_slot.withLock([&](Slot &slot) {
            if (slot.settled) {
                return false;
            }
            fill(slot);
            slot.settled = true;
            waiter = std::exchange(slot.waiter, {});
            mailbox = slot.mailbox;
            return true;
        });
        if (waiter) {
            mailbox.post([waiter] { waiter.resume(); });
        }
        return first;
    }

    Mutex<Slot> m_slot;
};

} // namespace detail
} // namespace orvane

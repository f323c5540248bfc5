// What a tool's plan or run gives when it has no answer: the tool failed (a `ToolFailure`, with its kind
// and sentence), or the call was cut short because its run was cancelled. Cancellation is no failure of
// the tool and not the user's refusal, so an engine can tell a stopped run from both.
#pragma once

#include "OrvaneCore/Hashing.h"
#include "OrvaneSpec/Tools/ToolFailure.h"

#include <cassert>
#include <variant>

namespace orvane {

// A call cut short by its run's cancellation: nothing more was done after the flag was seen.
struct ToolCancelled {
    bool operator==(const ToolCancelled &) const = default;
};

class ToolError {
public:
    // Every failure is an error, so tools keep failing with a plain `ToolFailure`.
    ToolError(ToolFailure failure)
        : m_outcome(std::move(failure))
    {
    }
    ToolError(ToolCancelled cancelled)
        : m_outcome(cancelled)
    {
    }

    static ToolError cancelled() { return ToolError(ToolCancelled {}); }

    bool isCancelled() const { return std::holds_alternative<ToolCancelled>(m_outcome); }

    // The failure of a call that was not cancelled.
    const ToolFailure &failure() const
    {
        assert(!isCancelled());
        return std::get<ToolFailure>(m_outcome);
    }

    // The failure, or none for a cancelled call.
    const ToolFailure *failureIfAny() const { return std::get_if<ToolFailure>(&m_outcome); }

    bool operator==(const ToolError &) const = default;

    friend size_t qHash(const ToolError &error, size_t seed = 0)
    {
        if (const ToolFailure *failure = error.failureIfAny())
            return qHash(*failure, seed);
        return hashFields(seed, true);
    }

private:
    std::variant<ToolFailure, ToolCancelled> m_outcome;
};

} // namespace orvane

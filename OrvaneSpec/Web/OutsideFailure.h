// The one way the outside services (search, pages, places, weather, facts) fail towards a tool: the run
// was stopped, a tool failure to pass on as it is, or a problem with its sentence for the user.
#pragma once

#include "OrvaneCore/Hashing.h"
#include "OrvaneSpec/Tools/ToolFailure.h"

#include <QString>

#include <variant>

namespace orvane {

struct OutsideFailure {
    struct Cancelled {
        bool operator==(const Cancelled &) const = default;
    };
    struct Problem {
        QString sentence; // one complete sentence for the user
        bool operator==(const Problem &) const = default;
    };
    std::variant<Cancelled, ToolFailure, Problem> value;

    static OutsideFailure cancelled() { return { Cancelled {} }; }
    static OutsideFailure tool(ToolFailure failure) { return { std::move(failure) }; }
    static OutsideFailure problem(QString sentence) { return { Problem { std::move(sentence) } }; }

    bool isCancelled() const { return std::holds_alternative<Cancelled>(value); }
    const ToolFailure *toolFailure() const { return std::get_if<ToolFailure>(&value); }
    const Problem *asProblem() const { return std::get_if<Problem>(&value); }

    bool operator==(const OutsideFailure &) const = default;
};

inline size_t qHash(const OutsideFailure::Problem &p, size_t seed = 0)
{
    return qHash(p.sentence, seed);
}

inline size_t qHash(const OutsideFailure &f, size_t seed = 0)
{
    return hashValue(f.value, seed);
}

} // namespace orvane

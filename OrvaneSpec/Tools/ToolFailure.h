// The one error a tool's plan and run give: a kind and the sentence shown for it.
#pragma once

#include "OrvaneCore/Enumeration.h"
#include "OrvaneCore/Hashing.h"

#include <QString>

namespace orvane {

struct ToolFailure {
    ORVANE_MEMBER_ENUM(Kind,
                       notFound, // the named item, app or held item is not there
                       precondition, // well formed, but the state of things does not allow it
                       refused, // the act is not allowed here
                       permission, // the kernel did not let the application read a place it needs
                       invalid, // an argument is missing, of the wrong type or malformed
                       transient, // the act was not carried out or did not hold
                       unavailable, // a service the tool needs is not set up
                       declined) // the act was declined

    Kind kind = Kind::invalid;
    // Names the item, says what was not done and, where there is one, what to do next.
    QString message;

    bool operator==(const ToolFailure &) const = default;
};

inline size_t qHash(const ToolFailure &failure, size_t seed = 0)
{
    return hashFields(seed, failure.kind, failure.message);
}

} // namespace orvane

// A domain's own undo record: only the handler of that domain understands its payload.
#pragma once

#include "OrvaneCore/Hashing.h"
#include "OrvaneSpec/Json/CoderDeclaration.h"
#include "OrvaneSpec/Json/JSONValue.h"

#include <QString>

namespace orvane {

struct DomainUndo {
    QString domain; // whose handler puts the change back
    QString summary; // the change in words
    JSONValue payload; // in the domain's own shape

    bool operator==(const DomainUndo &) const = default;
};

inline size_t qHash(const DomainUndo &undo, size_t seed = 0)
{
    return hashFields(seed, undo.domain, undo.summary, undo.payload);
}

} // namespace orvane

// The keys "domain", "summary" and "payload", all required.
ORVANE_DECLARE_CODER(orvane::DomainUndo)

// One understood part of a request or a search: a label such as "Kind" and the value read for it, and
// whether it names the place the run works in (which a run's card shows on its own, not among the parts).
#pragma once

#include "OrvaneCore/Hashing.h"
#include "OrvaneSpec/Json/CoderDeclaration.h"

#include <QString>

namespace orvane {

struct Chip {
    QString label;
    QString value;
    bool place = false;

    bool operator==(const Chip &) const = default;
};

inline size_t qHash(const Chip &chip, size_t seed = 0)
{
    return hashFields(seed, chip.label, chip.value, chip.place);
}

} // namespace orvane

// The label and the value are required; "place" reads as false when missing.
ORVANE_DECLARE_CODER(orvane::Chip)

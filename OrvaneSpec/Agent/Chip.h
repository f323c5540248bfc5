// One understood part of a request or a search: a label such as "Kind" and the value read for it.
#pragma once

#include "OrvaneCore/Hashing.h"
#include "OrvaneSpec/Json/CoderDeclaration.h"

#include <QString>

namespace orvane {

struct Chip {
    QString label;
    QString value;

    bool operator==(const Chip &) const = default;
};

inline size_t qHash(const Chip &chip, size_t seed = 0)
{
    return hashFields(seed, chip.label, chip.value);
}

} // namespace orvane

// Both keys are required.
ORVANE_DECLARE_CODER(orvane::Chip)

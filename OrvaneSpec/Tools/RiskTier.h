// How much a tool can do, from reading only to never allowed.
#pragma once

#include "OrvaneCore/Enumeration.h"
#include "OrvaneSpec/Json/CoderDeclaration.h"

#include <QHashFunctions>

namespace orvane {

// The numbers are the stored form and the order: read < reversibleWrite < ... < forbidden.
ORVANE_ENUM(RiskTier, read, reversibleWrite, destructive, outward, forbidden)

inline size_t qHash(RiskTier tier, size_t seed = 0)
{
    return ::qHash(int(tier), seed);
}

} // namespace orvane

// Written as its number (0 to 4); any other number is no tier.
ORVANE_DECLARE_CODER(orvane::RiskTier)

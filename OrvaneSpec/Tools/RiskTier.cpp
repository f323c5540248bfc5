/*
 * Defines the JSON coder that the header declares, with tiers as numbers.
 */
#include "OrvaneSpec/Tools/RiskTier.h"

#include "OrvaneSpec/Json/Coding.h"

ORVANE_DEFINE_CODER(orvane::RiskTier, orvane::json::EnumAsNumber<orvane::RiskTier>)

/*
 * Picks a verdict by testing a confidence against its tier's two thresholds, the act threshold
 * first.
 */
#include "OrvaneSpec/Library/ConfidenceGate.h"

namespace orvane {

const ConfidenceGate &ConfidenceGate::standard()
{
    static const ConfidenceGate gate { {
        { RiskTier::read, { 0.6, 0.4 } },
        { RiskTier::reversibleWrite, { 0.8, 0.5 } },
        { RiskTier::destructive, { 2.0, 0.5 } },
        { RiskTier::outward, { 2.0, 0.5 } },
        { RiskTier::forbidden, { 2.0, 2.0 } },
    } };
    return gate;
}

Verdict ConfidenceGate::verdict(double confidence, RiskTier tier) const
{
    const Thresholds thresholds = byTier.value(tier, Thresholds {});
    // A reversible write at 0.6 misses 0.8 but reaches 0.5, so it is confirmed; NaN fails both
    // comparisons and falls through to escalate.
    if (confidence >= thresholds.act)
        return Verdict::act;
    if (confidence >= thresholds.confirm)
        return Verdict::confirm;
    return Verdict::escalate;
}

} // namespace orvane

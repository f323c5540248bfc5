// Turns a confidence and the risk tier of the step at hand into a verdict: act at once, ask the user
// to confirm, or escalate.
#pragma once

#include "OrvaneCore/Enumeration.h"
#include "OrvaneCore/Hashing.h"
#include "OrvaneSpec/Tools/RiskTier.h"

#include <QHash>
#include <QHashFunctions>

namespace orvane {

// Written to JSON as its text; any other text does not read.
ORVANE_ENUM(Verdict, act, confirm, escalate)

inline size_t qHash(Verdict verdict, size_t seed = 0)
{
    return ::qHash(int(verdict), seed);
}

struct ConfidenceGate {
    // The least confidence at which a step is carried out at once, and the least at which the user is
    // asked to confirm it. 2.0 lies above every confidence and so closes that verdict for the tier.
    struct Thresholds {
        double act = 2.0;
        double confirm = 2.0;
        bool operator==(const Thresholds &) const = default;
    };

    QHash<RiskTier, Thresholds> byTier;

    // The shared table: reading acts from 0.6, reversible writes from 0.8; destructive and outward steps
    // never act on their own; forbidden ones always escalate.
    static const ConfidenceGate &standard();

    // A tier without thresholds escalates; a confidence that is not a number escalates.
    Verdict verdict(double confidence, RiskTier tier) const;

    bool operator==(const ConfidenceGate &) const = default;
};

inline size_t qHash(const ConfidenceGate::Thresholds &t, size_t seed = 0)
{
    return hashFields(seed, t.act, t.confirm);
}

// Independent of the table's order.
inline size_t qHash(const ConfidenceGate &gate, size_t seed = 0)
{
    size_t h = seed;
    for (auto it = gate.byTier.cbegin(); it != gate.byTier.cend(); ++it)
        h += hashFields(seed, it.key(), it.value()); // a sum does not depend on the visiting order
    return h;
}

} // namespace orvane

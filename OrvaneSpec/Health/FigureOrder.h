// Orders by figures that may be NaN. A reading that could not be measured must not break sorting:
// NaN ranks below every number, so a "highest first" order puts it last and stays a strict weak
// order for std::sort.
#pragma once

#include <cmath>

namespace orvane {

// -1 when a ranks below b, 1 when above, 0 when they rank alike (NaN ranks alike with NaN).
inline int compareFigures(double a, double b)
{
    const bool aMissing = std::isnan(a);
    const bool bMissing = std::isnan(b);
    if (aMissing || bMissing)
        return aMissing == bMissing ? 0 : (aMissing ? -1 : 1);
    return a < b ? -1 : (b < a ? 1 : 0);
}

} // namespace orvane

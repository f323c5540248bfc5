/*
 * Hashes all five limits that equality compares, the timeout as its millisecond count, so equal
 * limits hash alike.
 */
#include "NetworkGate/EgressRequest.h"

#include "OrvaneCore/Hashing.h"

namespace orvane::gate {

size_t qHash(const EgressLimits &limits, size_t seed)
{
    return hashFields(seed, limits.maximumResponseBytes, qint64(limits.timeout.count()),
                      limits.maximumRedirects, limits.maximumURLLength, limits.maximumRequestBytes);
}

} // namespace orvane::gate

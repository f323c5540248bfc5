// The headers every request of a gate carries, and the two faces it can show.
#pragma once

#include "NetworkGate/EgressRequest.h"
#include "NetworkGate/Transport.h"

#include <QString>

namespace orvane::gate {

// "Orvane/2.4.1 (https://…; Mac app)": the version is used only when it is made of digits and dots,
// else "0.1".
QString applicationUserAgent(const QString &shortVersion);

// The user agent of an identity; the application's is worked out once per process from the
// application's version.
QString userAgent(EgressIdentity identity);

// The request of one hop as the transport sends it: method, body, and the headers in order, where a
// later header of the same name (in any case) replaces an earlier one. The caller's headers never set
// "user-agent", "accept-language", "sec-gpc", "cookie", "referer", "origin", "host",
// "content-length", "connection" or "accept-encoding".
TransferRequest transferRequest(const EgressRequest &request);

} // namespace orvane::gate

// Whether a typed text reads as a web address: a bare name with a common ending, a name after "www.",
// or a full address with scheme, port, path, query and fragment; never an e-mail address, a bare word,
// a number or a name with an uncommon ending.
#pragma once

#include <QSet>
#include <QString>

namespace orvane::webAddress {

// The last labels accepted without a scheme or "www." (lower case).
const QSet<QString> &knownEndings();

bool isWebAddress(const QString &text);

} // namespace orvane::webAddress

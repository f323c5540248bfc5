// An address as a person is shown it, wherever it is shown (the inspector's download sources, a link
// file's preview): a password written into it (scheme://user:password@host) is hidden, everything else
// stays as stored. What is copied or opened stays the stored address. A pure rule on the text.
#pragma once

#include <QString>

namespace orvane {

QString shownAddress(const QString &address);

} // namespace orvane

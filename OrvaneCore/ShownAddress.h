// An address as a person is shown it, wherever it is shown (the inspector's download sources, a link
// file's preview): the user information written into it (scheme://user:password@host, or a token alone,
// scheme://TOKEN@host) is hidden whole, as a token stands where a name does as often as not; everything
// else stays as stored. What is copied or opened stays the stored address. A pure rule on the text.
#pragma once

#include <QString>

namespace orvane {

QString shownAddress(const QString &address);

} // namespace orvane

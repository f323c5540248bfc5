// File names as the kernel keeps them, bytes, and as text. Linux allows any bytes but '/' and NUL in a
// name; a name that is not UTF-8 has no text form that leads back to the same item (decoding puts
// U+FFFD in place of the bad bytes, and that text names a different file, or one that does not exist).
#pragma once

#include <QByteArrayView>
#include <QString>

#include <optional>

namespace orvane::platform {

// The name as text when it is UTF-8, so that the text encodes back to exactly these bytes; none
// otherwise. Such a name is carried as bytes or refused with a sentence, never shown as another item.
std::optional<QString> fileNameText(QByteArrayView name);

} // namespace orvane::platform

// The single-byte encodings a text file may be in when it is not UTF-8 or UTF-16.
#pragma once

#include <QByteArrayView>
#include <QString>

#include <optional>

namespace orvane::tools::textEncodings {

// Windows-1252; nothing when a byte is one it leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D).
std::optional<QString> fromWindows1252(QByteArrayView bytes);
// One Windows-1252 byte as a character; U+FFFD for an undefined one.
QChar windows1252Character(unsigned char byte);

} // namespace orvane::tools::textEncodings

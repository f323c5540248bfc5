// Locale-free number and string forms for JSON text. The C library's formatting follows the process
// locale, which QCoreApplication takes from the environment (under de_DE "1.5" would become "1,5"),
// so every number the application writes or reads as text goes through these.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace orvane::json {

// The shortest text that reads back to the same double: plain digits from 1e-4 up to 1e16
// (a whole number without a fractional part), exponent form beyond. Only finite values.
QByteArray formatNumber(double value);
QByteArray formatInteger(qint64 value);

// Reads a whole text as a whole number; nothing for trailing garbage, empty text or overflow.
// Decimal numbers are read by parseDecimal (OrvaneCore/Wording.h).
std::optional<qint64> parseInteger(QByteArrayView text);

// Appends the JSON string literal of text: quotes, backslash and control characters escaped,
// "/" and non-ASCII characters written as they are (UTF-8).
void appendQuoted(QByteArray &out, const QString &text);

} // namespace orvane::json

// Locale-free number and string forms for JSON text. The C library's formatting follows the process
// locale, which QCoreApplication takes from the environment (under de_DE "1.5" would become "1,5"),
// so every number the application writes as text goes through these.
#pragma once

#include <QByteArray>
#include <QString>

namespace orvane::json {

// The shortest text that reads back to the same double: plain digits from 1e-4 up to 1e16
// (a whole number without a fractional part), exponent form beyond. Only finite values.
QByteArray formatNumber(double value);

// Appends the JSON string literal of text: quotes, backslash and control characters escaped,
// "/" and non-ASCII characters written as they are (UTF-8).
void appendQuoted(QByteArray &out, const QString &text);

} // namespace orvane::json

/*
 * Turns doubles and strings into JSON bytes without consulting the locale; the two functions share
 * no state, so either can be called alone.
 */
#include "OrvaneSpec/Json/JsonText.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace orvane::json {

QByteArray formatNumber(double value)
{
    // The longest plain form, a sign, "0.000" and 17 digits, takes 23 characters, so 64 leaves
    // ample room.
    char buffer[64];
    const double magnitude = std::fabs(value);
    // Zero needs its own test because it lies below 1e-4. With these bounds 0.0001 and 1234.5 stay
    // plain, while 1e16 becomes "1e+16".
    const bool plain = magnitude == 0.0 || (magnitude >= 1e-4 && magnitude < 1e16);
    const auto result = plain
        ? std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed)
        : std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    if (result.ec != std::errc())
        return QByteArray("null");
    return QByteArray(buffer, int(result.ptr - buffer));
}

void appendQuoted(QByteArray &out, const QString &text)
{
    static const char hex[] = "0123456789abcdef";
    out.append('"');
    const QByteArray utf8 = text.toUtf8();
    for (const char c : utf8) {
        const auto u = static_cast<unsigned char>(c);
        switch (c) {
        case '"':
            out.append("\\\"");
            break;
        case '\\':
            out.append("\\\\");
            break;
        case '\b':
            out.append("\\b");
            break;
        case '\f':
            out.append("\\f");
            break;
        case '\n':
            out.append("\\n");
            break;
        case '\r':
            out.append("\\r");
            break;
        case '\t':
            out.append("\\t");
            break;
        default:
            if (u < 0x20) {
                out.append("\\u00");
                out.append(hex[u >> 4]);
                out.append(hex[u & 0xf]);
            } else {
                out.append(c);
            }
        }
    }
    out.append('"');
}

} // namespace orvane::json

/*
 * Converts Windows-1252 to Unicode, using a table for 0x80 to 0x9F and taking each byte outside
 * that range as its own code point.
 */
#include "OrvaneTools/Documents/TextEncodings.h"

namespace orvane::tools::textEncodings {

namespace {

// 0x80 to 0x9F; 0 where the encoding defines no character.
constexpr char16_t high[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

} // namespace

QChar windows1252Character(unsigned char byte)
{
    // 0x85, for example, reads high[5], which is 0x2026.
    if (byte >= 0x80 && byte <= 0x9F)
        return high[byte - 0x80] ? QChar(high[byte - 0x80]) : QChar(QChar::ReplacementCharacter);
    return QChar(byte);
}

std::optional<QString> fromWindows1252(QByteArrayView bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (const char c : bytes) {
        const unsigned char byte = static_cast<unsigned char>(c);
        // One undefined byte fails the whole conversion, so no replacement character appears in
        // the result. Empty input gives an empty string, not nullopt.
        if (byte >= 0x80 && byte <= 0x9F && high[byte - 0x80] == 0)
            return std::nullopt;
        text.append(windows1252Character(byte));
    }
    return text;
}

} // namespace orvane::tools::textEncodings

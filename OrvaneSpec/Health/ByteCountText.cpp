/*
 * Turns a byte count into short text such as "1.2 MB". Small counts are written as whole bytes;
 * larger ones are divided down to a unit, rounded, trimmed of trailing zeros and given commas.
 */
#include "OrvaneSpec/Health/ByteCountText.h"

#include <cmath>
#include <limits>

namespace orvane {

namespace {

// Digits with a comma every three places, whatever the process locale.
QString grouped(const QString &digits)
{
    const qsizetype point = digits.indexOf(u'.');
    const QString whole = point < 0 ? digits : digits.left(point);
    QString out;
    for (qsizetype i = 0; i < whole.size(); ++i) {
        // A comma goes in where a multiple of three digits remains: "12345.6" becomes "12,345.6".
        // The input must have no minus sign, which would be counted as a digit.
        if (i > 0 && (whole.size() - i) % 3 == 0)
            out += u',';
        out += whole[i];
    }
    return point < 0 ? out : out + digits.mid(point);
}

} // namespace

QString byteCountText(quint64 bytes, ByteCountStyle style, bool zeroAsWord)
{
    // Counts beyond the signed 64-bit range are shown as its largest value, as the formatter does.
    bytes = std::min<quint64>(bytes, quint64(std::numeric_limits<qint64>::max()));
    if (bytes == 0)
        return zeroAsWord ? QStringLiteral("Zero KB") : QStringLiteral("0 bytes");
    const double base = style == ByteCountStyle::memory ? 1024.0 : 1000.0;
    if (double(bytes) < base)
        return bytes == 1 ? QStringLiteral("1 byte")
                          : grouped(QString::number(bytes)) + QStringLiteral(" bytes");

    static const char *const units[] = { "KB", "MB", "GB", "TB", "PB", "EB" };
    constexpr int lastUnit = 5;
    double value = double(bytes) / base;
    int unit = 0;
    while (value >= base && unit < lastUnit) {
        value /= base;
        ++unit;
    }
    // KB has no decimals, MB one and larger units two, so 1,234,567 bytes in base 1000 read 1.2
    // MB.
    const auto decimalsOf = [](int u) { return u == 0 ? 0 : (u == 1 ? 1 : 2); };
    const auto roundTo = [](double v, int decimals) {
        const double scale = std::pow(10.0, decimals);
        return std::round(v * scale) / scale;
    };
    double shown = roundTo(value, decimalsOf(unit));
    if (shown >= base && unit < lastUnit) {
        // 999,999 bytes round to 1,000 KB: that is 1 MB.
        ++unit;
        shown = roundTo(value / base, decimalsOf(unit));
    }
    QString number = QString::number(shown, 'f', decimalsOf(unit));
    // Zeros are trimmed only after a decimal point: "1.50" becomes "1.5", but "100" must stay
    // whole.
    if (number.contains(u'.')) {
        while (number.endsWith(u'0'))
            number.chop(1);
        if (number.endsWith(u'.'))
            number.chop(1);
    }
    return grouped(number) + u' ' + QLatin1String(units[unit]);
}

} // namespace orvane

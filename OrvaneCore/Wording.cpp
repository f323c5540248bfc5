#include "OrvaneCore/Wording.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace orvane {

namespace {

QString withoutTrailingZeros(QString text)
{
    if (text.contains(u'.')) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    return text;
}

// A whole number of bytes below one unit, grouped: "1,023 bytes".
QString bytesText(quint64 bytes)
{
    return bytes == 1 ? QStringLiteral("1 byte") : groupedNumber(qint64(bytes)) + QStringLiteral(" bytes");
}

QString sentenceBytes(qint64 n)
{
    if (n < 1000)
        return bytesText(quint64(n));
    if (n < 999'500)
        return QString::number((n + 500) / 1000) + QStringLiteral(" KB");
    const double value = double(n);
    if (n < 999'950'000)
        return decimalText(1, value / 1e6) + QStringLiteral(" MB");
    if (n < 999'995'000'000)
        return decimalText(n < 9'995'000'000 ? 2 : 1, value / 1e9) + QStringLiteral(" GB");
    return decimalText(2, value / 1e12) + QStringLiteral(" TB");
}

} // namespace

QString groupedNumber(qint64 number)
{
    const quint64 magnitude = number < 0 ? quint64(0) - quint64(number) : quint64(number);
    QString digits = QString::number(magnitude);
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, u',');
    return number < 0 ? u'-' + digits : digits;
}

QString fixedText(double value, int places)
{
    // std::to_chars rounds as printf does, but never consults the locale. 309 digits hold the largest
    // double; the precision is capped so that the buffer always suffices.
    char buffer[400];
    const int precision = std::clamp(places, 0, 60);
    const auto result
        = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, precision);
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

QString decimalText(int places, double value)
{
    return withoutTrailingZeros(fixedText(value, places));
}

QString shortMinutesText(qint64 minutes, WholeHours wholeHours)
{
    if (minutes < 60)
        return QString::number(minutes) + QStringLiteral(" min");
    const QString hours = QString::number(minutes / 60) + QStringLiteral(" h");
    if (minutes % 60 == 0 && wholeHours == WholeHours::bare)
        return hours;
    return hours + u' ' + QString::number(minutes % 60) + QStringLiteral(" min");
}

QString nameList(const QStringList &names, qsizetype limit)
{
    limit = std::max<qsizetype>(limit, 1);
    if (names.isEmpty())
        return {};
    if (names.size() > limit) {
        return names.first(limit).join(QStringLiteral(", ")) + QStringLiteral(" and ")
            + groupedNumber(names.size() - limit) + QStringLiteral(" more");
    }
    if (names.size() == 1)
        return names.first();
    return names.first(names.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") + names.last();
}

std::optional<double> parseDecimal(QByteArrayView text)
{
    if (text.isEmpty())
        return std::nullopt;
    const char *begin = text.data();
    const char *end = begin + text.size();
    double value = 0;
    const auto result = std::from_chars(begin, end, value);
    if (result.ec != std::errc() || result.ptr != end)
        return std::nullopt;
    return value;
}

std::optional<double> parseDecimal(QStringView text)
{
    for (const QChar c : text) {
        if (c.unicode() > 0x7F)
            return std::nullopt;
    }
    return parseDecimal(QByteArrayView(text.toLatin1()));
}

ScaledByteCount scaleByteCount(quint64 bytes, double base)
{
    // Counts beyond the signed 64-bit range are shown as its largest value, as the formatter does.
    bytes = std::min<quint64>(bytes, quint64(std::numeric_limits<qint64>::max()));
    if (double(bytes) < base)
        return { -1, double(bytes), 0 };
    constexpr int lastUnit = 5;
    const auto digitsOf = [](int unit) { return unit == 0 ? 0 : (unit == 1 ? 1 : 2); };
    const auto rounded = [](double value, int digits) {
        const double scale = std::pow(10.0, digits);
        return std::round(value * scale) / scale;
    };
    double value = double(bytes) / base;
    int unit = 0;
    while (value >= base && unit < lastUnit) {
        value /= base;
        ++unit;
    }
    double figure = rounded(value, digitsOf(unit));
    if (figure >= base && unit < lastUnit) {
        // 999,999 bytes round to 1,000 KB: that is 1 MB.
        ++unit;
        figure = rounded(value / base, digitsOf(unit));
    }
    return { unit, figure, digitsOf(unit) };
}

QString byteUnitName(int unit)
{
    static const char *const names[] = { "KB", "MB", "GB", "TB", "PB", "EB" };
    return QString::fromLatin1(names[std::clamp(unit, 0, 5)]);
}

QString detail::byteCountText(quint64 bytes, ByteCountStyle style)
{
    bytes = std::min<quint64>(bytes, quint64(std::numeric_limits<qint64>::max()));
    if (style == ByteCountStyle::sentence)
        return bytes == 0 ? QStringLiteral("0 bytes") : sentenceBytes(qint64(bytes));
    if (bytes == 0)
        return style == ByteCountStyle::fileNumeric ? QStringLiteral("0 bytes") : QStringLiteral("Zero KB");
    const ScaledByteCount scaled = scaleByteCount(bytes, style == ByteCountStyle::memory ? 1024.0 : 1000.0);
    if (scaled.unit < 0)
        return bytesText(bytes);
    const QString figure = decimalText(scaled.fractionDigits, scaled.figure);
    const qsizetype point = figure.indexOf(u'.');
    const QString whole = groupedNumber(figure.left(point < 0 ? figure.size() : point).toLongLong());
    return whole + (point < 0 ? QString() : figure.mid(point)) + u' ' + byteUnitName(scaled.unit);
}

} // namespace orvane

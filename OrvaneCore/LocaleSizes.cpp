#include "OrvaneCore/LocaleSizes.h"

#include "OrvaneCore/Wording.h"

#include <algorithm>
#include <cmath>

namespace orvane {

namespace {

// One size unit system: the byte words and the prefixes that follow them.
struct ByteUnits {
    QString one; // the word after a count of exactly 1 byte
    QString many;
    QString kilo;
    QString space; // between figure and unit
};

// The units in the locale's own writing: German writes the kilobyte "kB" and puts a no-break space
// before units, as its region does; every other locale uses the English words.
ByteUnits unitsFor(const QLocale &locale)
{
    if (locale.language() == QLocale::German)
        return { QStringLiteral("Byte"), QStringLiteral("Byte"), QStringLiteral("kB"),
                 QStringLiteral("\u00A0") };
    return { QStringLiteral("byte"), QStringLiteral("bytes"), QStringLiteral("KB"), QStringLiteral(" ") };
}

// The smallest number of fraction digits (at most `decimals`) that writes the rounded value exactly.
int neededDecimals(double rounded, int decimals)
{
    int needed = decimals;
    while (needed > 0) {
        const double scale = std::pow(10.0, needed - 1);
        if (std::fabs(std::round(rounded * scale) / scale - rounded) > 1e-9)
            break;
        --needed;
    }
    return needed;
}

LocaleByteParts sizeParts(quint64 bytes, double base, const QLocale &locale)
{
    const ByteUnits units = unitsFor(locale);
    const ScaledByteCount scaled = scaleByteCount(bytes, base);
    if (scaled.unit < 0) {
        const qint64 whole = qint64(scaled.figure);
        return { locale.toString(whole), whole == 1 ? units.one : units.many };
    }
    const QString figure
        = locale.toString(scaled.figure, 'f', neededDecimals(scaled.figure, scaled.fractionDigits));
    return { figure, scaled.unit == 0 ? units.kilo : byteUnitName(scaled.unit) };
}

QString sizeText(const LocaleByteParts &parts, const QLocale &locale)
{
    return parts.figure + unitsFor(locale).space + parts.unit;
}

} // namespace

QString fixedKilobytes(const QString &text)
{
    if (text.endsWith(QStringLiteral(" kB")) || text.endsWith(QStringLiteral("\u00A0kB")))
        return text.left(text.size() - 2) + QStringLiteral("KB");
    if (text == QStringLiteral("kB"))
        return QStringLiteral("KB");
    return text;
}

QString localeFileSize(quint64 bytes, const QLocale &locale)
{
    return fixedKilobytes(sizeText(sizeParts(bytes, 1000.0, locale), locale));
}

QString localeMemorySize(quint64 bytes, const QLocale &locale)
{
    return sizeText(sizeParts(std::min(bytes, largestShownByteCount), 1024.0, locale), locale);
}

LocaleByteParts localeFileSizeParts(quint64 bytes, const QLocale &locale)
{
    const LocaleByteParts parts = sizeParts(bytes, 1000.0, locale);
    if (parts.figure.isEmpty())
        return { localeFileSize(bytes, locale), QString() };
    const auto trim = [](const QString &text) {
        qsizetype start = 0;
        qsizetype end = text.size();
        const auto blank = [](QChar c) { return c == u' ' || c == u'\t' || c == QChar(0x00A0); };
        while (start < end && blank(text[start]))
            ++start;
        while (end > start && blank(text[end - 1]))
            --end;
        return text.mid(start, end - start);
    };
    return { trim(parts.figure), fixedKilobytes(trim(parts.unit)) };
}

} // namespace orvane

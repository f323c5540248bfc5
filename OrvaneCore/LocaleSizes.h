// Byte counts written in a locale's own style, as the platform's byte-count formatter writes them:
// scaled as the wording kit scales them (whole bytes below a kilobyte, whole kilobytes, megabytes
// with one fraction digit, larger units with two, trailing zeros dropped), with the locale's digits,
// decimal sign and grouping. German writes "Byte" and a no-break space before the unit; every other
// locale the English words. The one writer of a shown byte count for services and views alike: the
// views reach it through `OrvaneFormat`, the services that word a figure for a page call it directly.
#pragma once

#include <QLocale>
#include <QString>

namespace orvane {

struct LocaleByteParts {
    QString figure;
    QString unit;

    bool operator==(const LocaleByteParts &) const = default;
};

// The largest count the formatter takes; a count past it is written as it.
inline constexpr quint64 largestShownByteCount = 9223372036854775807ULL;

// A file size in decimal units (1,000 bytes a kilobyte), the kilobyte written "KB": "41 KB",
// "80,28 GB", "0 bytes".
QString localeFileSize(quint64 bytes, const QLocale &locale);
// A memory size in binary units (1,024 bytes a kilobyte), with the locale's own kilobyte ("kB" in
// German).
QString localeMemorySize(quint64 bytes, const QLocale &locale);
// A file size split into its figure and unit, neither with white space around it.
LocaleByteParts localeFileSizeParts(quint64 bytes, const QLocale &locale);
// The kilobyte fix of file sizes: a text ending in " kB" or "\u00A0kB", or the text "kB", gets "KB".
QString fixedKilobytes(const QString &text);

} // namespace orvane

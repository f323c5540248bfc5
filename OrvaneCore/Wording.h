// The fixed English forms of numbers, byte counts and name lists that sentences, the agent's tools and
// the storage report share, and the reading of decimal numbers typed or stored as text. Nothing here
// follows the process's locale: a point is always the decimal separator, a comma always groups
// thousands. Locale-following forms for views are OrvaneDesign's OrvaneFormat, which takes its
// scaling of byte counts from here. Pure functions: any thread may call them.
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <concepts>
#include <limits>
#include <optional>

namespace orvane {

// 1234567 as "1,234,567"; a minus sign before a negative number.
QString groupedNumber(qint64 number);

// The value with exactly `places` decimals (a negative count counts as 0), as the C format "%.*f"
// writes it: rounded from the exact binary value, a tie to the even digit, a point as separator.
QString fixedText(double value, int places);

// fixedText, then trailing zeros after the point and a bare point dropped: "1.5", "2", "100".
QString decimalText(int places, double value);

// Whether a whole number of hours still writes its minutes: "2 h" or "2 h 0 min".
enum class WholeHours { bare, withMinutes };

// A length of time in the short units of clocks and batteries: "45 min" below an hour (also for
// fewer than one minute), "2 h" or "2 h 0 min" (by `wholeHours`), "2 h 5 min".
QString shortMinutesText(qint64 minutes, WholeHours wholeHours = WholeHours::bare);

// "a", "a and b", "a, b and c"; past `limit` names (at least 1): the first `limit`, then " and 3 more".
QString nameList(const QStringList &names, qsizetype limit = std::numeric_limits<qsizetype>::max());

// The decimal number that is the whole text ("12.5", "-3", "1e3"), or none. No sign "+", no white
// space, no grouping; "inf" and "nan" are read as what they are, so callers that need a finite
// number check it.
std::optional<double> parseDecimal(QByteArrayView text);
std::optional<double> parseDecimal(QStringView text);

enum class ByteCountStyle {
    // Sentences of the tools and the storage report, units of 1,000: "0 bytes" for nothing, "1 byte",
    // "999 bytes", whole KB, MB with one decimal, GB with two below 10 GB and one above, TB with two.
    sentence,
    // The platform's file sizes, units of 1,000: "Zero KB" for nothing, "1,023 bytes" below a
    // kilobyte, KB whole, MB with one decimal, GB and larger with two.
    file,
    // The file form with nothing written "0 bytes".
    fileNumeric,
    // The platform's memory sizes: the file form in units of 1,024.
    memory,
};

namespace detail {
QString byteCountText(quint64 bytes, ByteCountStyle style);
}

// A byte count in one of the styles; a negative count counts as 0, a count beyond the largest signed
// 64-bit value as that value. Trailing zeros after the point, then a bare point, are dropped.
QString byteCountText(std::integral auto bytes, ByteCountStyle style = ByteCountStyle::sentence)
{
    if constexpr (std::is_signed_v<decltype(bytes)>)
        return detail::byteCountText(bytes < 0 ? 0 : quint64(bytes), style);
    else
        return detail::byteCountText(quint64(bytes), style);
}

// A byte count scaled to the unit it is shown in, as the platform's formatter scales it.
struct ScaledByteCount {
    // -1: bytes (`figure` is the whole count); 0 to 5: KB, MB, GB, TB, PB, EB.
    int unit = -1;
    // Rounded to `fractionDigits` decimals: none for bytes and KB, one for MB, two from GB on.
    double figure = 0;
    int fractionDigits = 0;
};
ScaledByteCount scaleByteCount(quint64 bytes, double base);
// "KB", "MB", … for units 0 to 5.
QString byteUnitName(int unit);

} // namespace orvane

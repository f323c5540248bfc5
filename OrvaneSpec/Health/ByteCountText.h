// Byte amounts in sentences, in the English form of the platform's byte-count formatter and
// independent of the process locale: "1 byte", "512 bytes", "1,023 bytes", "14 KB", "1.5 MB",
// "7.26 GB" (KB whole, MB with one decimal, GB and above with two, trailing zeros dropped).
#pragma once

#include <QString>

namespace orvane {

enum class ByteCountStyle {
    file, // units of 1,000: disk and file sizes
    memory, // units of 1,024: memory and swap
};

// Zero reads "Zero KB" when zeroAsWord is true (the formatter's default), else "0 bytes".
QString byteCountText(quint64 bytes, ByteCountStyle style, bool zeroAsWord = true);

} // namespace orvane

// Values taken in turn from bytes another program could have written (a kept file read back): every
// take is checked against what is left, and once one runs past the end every later one gives nothing,
// so a reader checks `ok` once after a run of takes. Values are in this computer's byte order, as the
// files that use it are written and read by this computer only. Any thread; one reader per thread.
#pragma once

#include <QByteArrayView>

#include <cstring>
#include <type_traits>

namespace orvane {

struct ByteReader {
    QByteArrayView bytes;
    qsizetype at = 0;
    bool ok = true;

    // The next `count` bytes, or nothing (and `ok` false) when fewer are left.
    QByteArrayView take(qsizetype count)
    {
        if (!ok || count < 0 || count > bytes.size() - at) {
            ok = false;
            return {};
        }
        const QByteArrayView part = bytes.sliced(at, count);
        at += count;
        return part;
    }
    template <typename T> T get()
    {
        static_assert(std::is_trivially_copyable_v<T>);
        T value {};
        if (const QByteArrayView part = take(sizeof value); ok)
            std::memcpy(&value, part.data(), sizeof value);
        return value;
    }
    bool atEnd() const { return at == bytes.size(); }
};

} // namespace orvane

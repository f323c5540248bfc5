// Feeds arbitrary bytes to the page decoding and the cut to a limit: the first byte picks the limit and
// whether a character set is declared, the rest is the body.
#include "NetworkGate/Outside/PageDecoding.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1 || size > 1'000'000)
        return 0;
    static const char *const names[]
        = { nullptr, "utf-8", "windows-1251", "iso-8859-1", "shift_jis", "x-none" };
    const QByteArray body(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    const std::optional<QString> charset
        = names[data[0] % 6] ? std::optional(QString::fromLatin1(names[data[0] % 6])) : std::nullopt;
    const QString text = orvane::gate::decodePage(body, charset);
    (void)orvane::gate::fitText(text, qint64(data[0]) * 4);
    return 0;
}

// Feeds arbitrary bytes to the search relay's answer reader and refusal wording, as an answer of each
// status the relay may give: they must end, never crash and never read out of bounds.
#include "NetworkGate/Outside/BraveRelay.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 64'000) // the general gate's largest answer
        return 0;
    const QByteArray body(reinterpret_cast<const char *>(data), qsizetype(size));
    const orvane::gate::BraveRelay relay(std::nullopt, orvane::gate::InstallCode(QString()));
    (void)relay.results(body, 20);
    (void)relay.results(body, 1);
    for (const qint64 status : { 429, 503, 500 })
        (void)relay.failure(status, body);
    (void)orvane::gate::BraveRelay::resetDay(QString::fromUtf8(body));
    return 0;
}

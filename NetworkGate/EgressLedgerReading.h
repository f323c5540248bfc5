// How views read the network ledger: the entries held, and each entry as its result is recorded.
#pragma once

#include "OrvaneSpec/Concurrency/Channel.h"
#include "OrvaneSpec/Tools/LedgerEntry.h"

#include <QList>
#include <qcoro/qcorotask.h>

namespace orvane::gate {

class EgressLedgerReading {
public:
    virtual ~EgressLedgerReading() = default;

    // One entry per id in its latest state: those read when the ledger was opened, then every result
    // recorded since, in the order recorded.
    virtual QCoro::Task<QList<LedgerEntry>> entries() = 0;

    // Each entry as its result line is recorded (never a pending line on its own), in recording order,
    // from this call on. The follower is registered before this returns and forgotten when the stream
    // ends.
    virtual EveryValueStream<LedgerEntry> stream() = 0;
};

} // namespace orvane::gate

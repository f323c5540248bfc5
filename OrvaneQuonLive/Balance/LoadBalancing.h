// Balance the Load's service: it reads the load and finds what may be relieved (idle apps holding
// much memory to quit, the user's runaway background work to slow), carries out the user's choice
// and reports in one paragraph what changed, and puts slowed processes back. It keeps no state
// between calls: the caller keeps the outcome and hands its `slowed` list back for the undo.
//
// Where the processor has no efficiency cores (most Linux machines), slowing only lowers a process's
// schedule, and the sentences say so instead of naming cores it cannot go to.
#pragma once

#include "OrvaneSpec/Concurrency/CancellationFlag.h"
#include "OrvaneSpec/Health/BalanceResults.h"

#include <QSet>
#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

namespace orvane {
class Clock;
class ProcessControl;
} // namespace orvane

namespace orvane::live {

class LoadBalancing {
public:
    // `standInApps`: the processes a sandbox check starts in place of real idle apps; they are always
    // offered, whatever their memory and last use.
    LoadBalancing(ProcessControl &processes, Clock &clock, QSet<qint32> standInApps = {});

    // Reads the load over a few seconds and applies the rules; nothing without a reading.
    QCoro::Task<std::optional<BalanceFound>> find() const;
    BalanceFound rules(const LoadReading &reading) const;
    BalanceCandidate quitCandidate(const LoadApp &app) const;
    // `cores` writes the share as part of the whole processor; `efficiencyCores` picks the words.
    static BalanceCandidate slowCandidate(const LoadProcess &process, qint64 cores, bool efficiencyCores);

    // Quits and slows `chosen` in order, one at a time, waits for the machine to settle, reads the
    // load again and says what changed against `before`. Cancelling ends the wait early only.
    QCoro::Task<BalanceOutcome> act(QList<BalanceCandidate> chosen, LoadReading before,
                                    CancellationFlag cancel = CancellationFlag::never()) const;
    // Takes the processes out of the background band again and says which names were put back.
    QCoro::Task<QString> putBack(QList<LoadProcess> slowed) const;

    // "45 minutes", "an hour", "3 hours", "a day", "2 days".
    static QString durationWords(double minutes);
    // A fraction as a whole percent, half away from zero: 0.625 gives "63%".
    static QString wholePercent(double fraction);
    static QString nothingToBalance(const LoadReading &reading);
    // Why balancing leaves the two busiest of the busy processes alone, as sentences after the answer;
    // empty when none is.
    static QString leftAloneWords(const LoadReading &reading);

private:
    ProcessControl &m_processes;
    Clock &m_clock;
    QSet<qint32> m_standInApps;
};

} // namespace orvane::live

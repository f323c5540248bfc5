/*
 * Turns the network reader's per-interface byte totals into 32-bit counters and two such readings
 * into total rates in and out. The caller keeps the older map and supplies the seconds between the
 * two.
 */
#include "OrvaneVitals/InterfaceCounters.h"

namespace orvane::vitals {

QMap<QString, InterfaceCounters> InterfaceCounters::readAll(const platform::NetworkCountersReader &reader)
{
    QMap<QString, InterfaceCounters> counters;
    const auto links = reader.read();
    for (auto it = links.cbegin(); it != links.cend(); ++it) {
        // Truncated to the 32 bits macOS's counters have, so that differences wrap the same way.
        counters.insert(it.key(),
                        InterfaceCounters { static_cast<quint32>(it.value().received & 0xFFFFFFFFu),
                                            static_cast<quint32>(it.value().sent & 0xFFFFFFFFu) });
    }
    return counters;
}

std::pair<double, double> InterfaceCounters::rates(const QMap<QString, InterfaceCounters> &older,
                                                   const QMap<QString, InterfaceCounters> &newer,
                                                   double seconds)
{
    if (!(seconds > 0))
        return { 0, 0 };
    // A wrapping difference read as signed: a counter that went back by less than 2^31 counts 0.
    const auto difference = [](quint32 now, quint32 before) -> qint64 {
        // Unsigned subtraction carries across a wrap: from 4294967290 to 10 gives 16. From 1000 to
        // 400 it gives -600 once read as signed, which counts 0.
        const auto delta = static_cast<qint32>(now - before);
        return delta > 0 ? delta : 0;
    };
    qint64 totalIn = 0;
    qint64 totalOut = 0;
    for (auto it = newer.cbegin(); it != newer.cend(); ++it) {
        const auto previous = older.constFind(it.key());
        // An interface that has just appeared has no earlier value; counting it would report its
        // whole total as traffic of this interval.
        if (previous == older.cend())
            continue;
        totalIn += difference(it.value().bytesIn, previous.value().bytesIn);
        totalOut += difference(it.value().bytesOut, previous.value().bytesOut);
    }
    return { double(totalIn) / seconds, double(totalOut) / seconds };
}

} // namespace orvane::vitals

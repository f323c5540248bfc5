/*
 * Scans the results in order and copies out each matching record with its whole result; no match
 * gives an empty list.
 */
#include "OrvaneSpec/Library/EarlierRecords.h"

namespace orvane {

QList<EarlierRecords> records(const QList<EarlierResult> &results, const QString &kind)
{
    QList<EarlierRecords> found;
    for (const EarlierResult &result : results) {
        for (const Records &each : result.records) {
            if (each.kind == kind)
                found.append(EarlierRecords { each, result });
        }
    }
    return found;
}

} // namespace orvane

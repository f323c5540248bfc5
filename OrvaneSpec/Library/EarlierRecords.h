// Looks the records of one kind up among the earlier results of a run, each with the result it came
// from: the document, table and image readers and the load-balancing tool ask for these.
#pragma once

#include "OrvaneSpec/Agent/Records.h"

#include <QList>
#include <QString>

namespace orvane {

struct EarlierRecords {
    Records records;
    EarlierResult from; // the whole earlier result the records were found in

    bool operator==(const EarlierRecords &) const = default;
};

// Every record whose kind equals `kind` exactly, by earlier result and then by record; a result with
// several records of the kind is paired once with each.
QList<EarlierRecords> records(const QList<EarlierResult> &results, const QString &kind);

} // namespace orvane

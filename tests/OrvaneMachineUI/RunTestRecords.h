// Small records for the tests of runs: changes numbered for their ids, receipts.
#pragma once

#include "OrvaneSpec/Agent/Receipt.h"

namespace orvane::test {

// A change whose id ends in `n`.
inline Change runTestChange(int n, Change::Kind kind, const QString &path, const QString &summary = QString())
{
    Change change;
    change.id
        = QUuid::fromString(QStringLiteral("{00000000-0000-0000-0000-%1}").arg(n, 12, 10, QLatin1Char('0')));
    change.kind = kind;
    change.path = path;
    change.summary = summary;
    return change;
}

inline Receipt runTestReceipt(Outcome outcome, QList<Change> changes = {}, bool undoable = false,
                              QSet<QUuid> restorable = {}, std::optional<TurnContext> context = std::nullopt)
{
    Receipt receipt;
    receipt.outcome = outcome;
    receipt.changes = std::move(changes);
    receipt.undoable = undoable;
    receipt.restorable = std::move(restorable);
    receipt.context = std::move(context);
    return receipt;
}

} // namespace orvane::test

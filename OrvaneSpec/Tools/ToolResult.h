// What a tool's run gives back: the outcome in words, optional data, the changes made with the steps
// that put them back, an optional result card and typed records for the later steps of the run.
#pragma once

#include "OrvaneCore/Hashing.h"
#include "OrvaneSpec/Agent/Records.h"
#include "OrvaneSpec/Json/JSONValue.h"
#include "OrvaneSpec/Tools/Change.h"
#include "OrvaneSpec/Tools/RichResult.h"
#include "OrvaneSpec/Tools/UndoStep.h"

#include <QList>
#include <QString>

#include <optional>

namespace orvane {

// Every value is kept as given: nothing is trimmed or rewritten.
struct ToolResult {
    QString digest; // the outcome in short
    std::optional<QString> detail; // a longer account
    std::optional<JSONValue> data; // structured output
    std::optional<qint64> count; // how many items the outcome concerns
    QList<Change> changes; // in the order they happened
    QList<UndoStep> undo; // the steps that put the changes back; not paired with them one to one
    std::optional<RichResult> rich; // the card handed to the interface
    QList<Records> records; // kept for later steps of the run

    bool operator==(const ToolResult &) const = default;
};

inline size_t qHash(const ToolResult &r, size_t seed = 0)
{
    return hashFields(seed, r.digest, r.detail, r.data, r.count, r.changes, r.undo, r.rich, r.records);
}

} // namespace orvane

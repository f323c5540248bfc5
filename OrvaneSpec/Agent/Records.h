// Structured data a tool hands to the later steps of the same run, and what an earlier step left.
#pragma once

#include "OrvaneCore/Hashing.h"
#include "OrvaneSpec/Agent/Schema.h"
#include "OrvaneSpec/Json/CoderDeclaration.h"
#include "OrvaneSpec/Json/JSONValue.h"

#include <QList>
#include <QString>

#include <optional>

namespace orvane {

// A typed record set: items of one kind, each in the kind's own shape.
struct Records {
    QString kind;
    QList<JSONValue> items;

    bool operator==(const Records &) const = default;
};

inline size_t qHash(const Records &records, size_t seed = 0)
{
    return hashFields(seed, records.kind, records.items);
}

// What an earlier step of the run produced. Not stored.
struct EarlierResult {
    std::optional<int> step; // the plan step the records belong to, when there is one
    QString producer;
    Provenance provenance = Provenance::derived;
    QList<Records> records;

    // The last result in the list whose step is the given one; results without a step never match.
    static std::optional<EarlierResult> latest(int step, const QList<EarlierResult> &results);

    bool operator==(const EarlierResult &) const = default;
};

inline size_t qHash(const EarlierResult &result, size_t seed = 0)
{
    return hashFields(seed, result.step, result.producer, result.provenance, result.records);
}

// One group of records of a kind, with the earlier result it came from.
struct RecordsEntry {
    Records group;
    EarlierResult from;
};

// Every group whose kind is exactly the given one, in the order of the results and, within one, of
// its groups.
QList<RecordsEntry> entriesNamed(const QString &kind, const QList<EarlierResult> &earlier);

} // namespace orvane

ORVANE_DECLARE_CODER(orvane::Records)

/*
 * Finds what earlier steps of a run left, by step or by kind, and defines the JSON form of a
 * record set. Both lookups return copies.
 */
#include "OrvaneSpec/Agent/Records.h"

#include "OrvaneSpec/Json/Coding.h"

namespace orvane {

std::optional<EarlierResult> EarlierResult::latest(int step, const QList<EarlierResult> &results)
{
    // Walking from the back makes the later of two results for one step win.
    for (auto it = results.crbegin(); it != results.crend(); ++it) {
        if (it->step == step)
            return *it;
    }
    return std::nullopt;
}

QList<RecordsEntry> entriesNamed(const QString &kind, const QList<EarlierResult> &earlier)
{
    QList<RecordsEntry> entries;
    // A result with two matching groups gives two entries, each with its own copy of that result.
    for (const EarlierResult &result : earlier)
        for (const Records &group : result.records)
            if (group.kind == kind)
                entries.append({ group, result });
    return entries;
}

namespace {

struct RecordsForm : json::FieldsForm<RecordsForm, Records> {
    static auto fields()
    {
        return std::tuple {
            json::field("kind", &Records::kind),
            json::field("items", &Records::items),
        };
    }
};

} // namespace
} // namespace orvane

ORVANE_DEFINE_CODER(orvane::Records, orvane::RecordsForm)

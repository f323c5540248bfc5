// A decision taken during a run: the question, the answer, how sure it was and who decided.
#pragma once

#include "OrvaneCore/Enumeration.h"
#include "OrvaneCore/Hashing.h"
#include "OrvaneSpec/Json/CoderDeclaration.h"

#include <QString>

namespace orvane {

// What follows from a decision (act, confirm, escalate); defined with the confidence gate.
enum class Verdict;

struct DecisionRecord {
    // Who decided: the fixed word rules alone, or the on-device language model took part.
    ORVANE_MEMBER_ENUM(Source, rule, model)

    QString question;
    QString answer;
    double confidence = 0;
    Source source = Source::rule;
    Verdict verdict {};
    int milliseconds = 0;

    bool operator==(const DecisionRecord &) const = default;
};

inline size_t qHash(const DecisionRecord &record, size_t seed = 0)
{
    return hashFields(seed, record.question, record.answer, record.confidence, record.source, record.verdict,
                      record.milliseconds);
}

} // namespace orvane

// Keys are the field names, all required; the source and the verdict as their texts.
ORVANE_DECLARE_CODER(orvane::DecisionRecord)

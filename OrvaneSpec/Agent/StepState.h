// Where one step of a run stands, and the words its mark reads to accessibility. Plan cards and the
// run's records carry it; the text of a state is its case name.
#pragma once

#include "OrvaneCore/Enumeration.h"

#include <QHashFunctions>
#include <QString>

namespace orvane {

ORVANE_ENUM(StepState, pending, running, done, failed, skipped)

inline size_t qHash(StepState state, size_t seed = 0)
{
    return ::qHash(toString(state), seed);
}

namespace stepState {
// "Not started", "Working", "Done", "Did not work", "Skipped".
QString spokenWords(StepState state);
} // namespace stepState

} // namespace orvane

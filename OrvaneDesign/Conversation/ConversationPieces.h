// The rules of the small conversation pieces: the outcomes of the end-of-run view, the mark of a plan
// step, the spoken value of a vital tile and the agent page's privacy sentence.
#pragma once

#include "OrvaneCore/Enumeration.h"
#include "OrvaneSpec/Agent/StepState.h"

#include <QLocale>
#include <QString>

#include <optional>

namespace orvane::design {

// How a run ended, as the end-of-run view shows it.
ORVANE_ENUM(DoneOutcome, done, partial, failed, question)

namespace doneOutcome {
// "checkmark.circle.fill", "exclamationmark.circle.fill", "xmark.circle.fill", "questionmark.bubble".
QString symbol(DoneOutcome outcome);
// The colour's name: "green", "orange", "red" or "secondary".
QString colour(DoneOutcome outcome);
} // namespace doneOutcome

// What stands for a plan step at a position (from 1): a circled number up to 50, the number as text
// beyond, or the mark of its state.
ORVANE_ENUM(PlanMark, circled, quietCircled, quietNumber, progress, check, cross)

namespace planCard {
PlanMark mark(int position, std::optional<StepState> state);
// Circled numbers are drawn for the positions 1 to 50.
inline constexpr int largestCircled = 50;
} // namespace planCard

namespace vitalTile {
// The figure, a space and the unit, a comma and a space, and the line: "38.5 °C, Normal".
QString spokenValue(double figure, int decimals, const QString &unit, const QString &line,
                    const QLocale &locale);
} // namespace vitalTile

namespace agentWords {
// The privacy sentence of the agent's page, with web searches on or off.
QString line(bool internet);
} // namespace agentWords

} // namespace orvane::design

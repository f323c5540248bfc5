/*
 * Holds the small decisions behind the conversation pieces as free functions without state: each
 * result depends on the arguments alone, and the locale is passed in where a figure is written.
 */
#include "OrvaneDesign/Conversation/ConversationPieces.h"

#include "OrvaneDesign/Format/OrvaneFormat.h"

namespace orvane::design {

QString doneOutcome::symbol(DoneOutcome outcome)
{
    switch (outcome) {
    case DoneOutcome::done:
        return QStringLiteral("checkmark.circle.fill");
    case DoneOutcome::partial:
        return QStringLiteral("exclamationmark.circle.fill");
    case DoneOutcome::failed:
        return QStringLiteral("xmark.circle.fill");
    case DoneOutcome::question:
        return QStringLiteral("questionmark.bubble");
    }
    // Reached only by a value outside the enumeration, since each outcome returns above.
    return {};
}

QString doneOutcome::colour(DoneOutcome outcome)
{
    switch (outcome) {
    case DoneOutcome::done:
        return QStringLiteral("green");
    case DoneOutcome::partial:
        return QStringLiteral("orange");
    case DoneOutcome::failed:
        return QStringLiteral("red");
    case DoneOutcome::question:
        return QStringLiteral("secondary");
    }
    return {};
}

// The order of the tests is the rule: running, done and failed win over the position, so step 60
// shows progress while it runs. Without one of these states, step 60 gets a plain number, and step
// 50 a circled one, quiet if it has some other state. An empty state compares unequal to each of
// the three and falls through.
PlanMark planCard::mark(int position, std::optional<StepState> state)
{
    if (state == StepState::running)
        return PlanMark::progress;
    if (state == StepState::done)
        return PlanMark::check;
    if (state == StepState::failed)
        return PlanMark::cross;
    if (position > largestCircled)
        return PlanMark::quietNumber;
    return state ? PlanMark::quietCircled : PlanMark::circled;
}

QString vitalTile::spokenValue(double figure, int decimals, const QString &unit, const QString &line,
                               const QLocale &locale)
{
    // The comma and the spaces are fixed; only the figure follows the locale.
    return OrvaneFormat::figure(figure, decimals, locale) + u' ' + unit + QStringLiteral(", ") + line;
}

QString agentWords::line(bool internet)
{
    return internet
        ? QStringLiteral(
            "Ask for anything on this computer. Web searches leave it and are listed in Privacy.")
        : QStringLiteral("Ask for anything on this computer. Anything that leaves it is listed in Privacy.");
}

} // namespace orvane::design

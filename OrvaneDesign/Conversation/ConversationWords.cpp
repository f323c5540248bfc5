/*
 * Lets QML reach the rules of the conversation pieces by turning state and outcome texts into
 * enumeration values and marks back into text. Figures use the default locale, read anew on each
 * call.
 */
#include "OrvaneDesign/Conversation/ConversationWords.h"

#include "OrvaneDesign/Conversation/ConversationPieces.h"
#include "OrvaneDesign/Format/OrvaneFormat.h"

#include <QLocale>

#include <cmath>

namespace orvane::design {

ConversationWords *ConversationWords::create(QQmlEngine *, QJSEngine *)
{
    // The QML engine takes ownership of the object returned here.
    return new ConversationWords;
}

QString ConversationWords::figure(double value, int decimals)
{
    return OrvaneFormat::figure(value, decimals, QLocale());
}

QString ConversationWords::count(double value)
{
    // Rounds to the nearest whole number, halves away from zero: 2.5 becomes 3 and -2.5 becomes
    // -3.
    return OrvaneFormat::count(qint64(std::llround(value)), QLocale());
}

QString ConversationWords::stepWords(const QString &state)
{
    const std::optional<StepState> read = fromString<StepState>(state);
    return read ? stepState::spokenWords(*read) : QString();
}

QString ConversationWords::planMark(int position, const QString &state)
{
    // A text that names no state counts as no state, so position 3 with an empty text gives
    // "circled".
    return toString(planCard::mark(position, fromString<StepState>(state)));
}

QString ConversationWords::outcomeSymbol(const QString &outcome)
{
    // An unknown text takes the look of a finished run, here and for the colour, so the two stay
    // matched.
    return doneOutcome::symbol(fromString<DoneOutcome>(outcome).value_or(DoneOutcome::done));
}

QString ConversationWords::outcomeColour(const QString &outcome)
{
    return doneOutcome::colour(fromString<DoneOutcome>(outcome).value_or(DoneOutcome::done));
}

QString ConversationWords::vitalValue(double figure, int decimals, const QString &unit, const QString &line)
{
    return vitalTile::spokenValue(figure, decimals, unit, line, QLocale());
}

} // namespace orvane::design

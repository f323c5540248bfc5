/*
 * Decides whether a tool may run with nobody present, and supplies the sentences that explain a
 * step or run left undone. The decision rests on the tool's declared tier and effects alone, not
 * on the step's arguments.
 */
#include "OrvaneSpec/Agent/Unattended.h"

#include "OrvaneSpec/Tools/ToolSpec.h"

namespace orvane {

QString Unattended::ruleCode()
{
    return QStringLiteral("nobody-there");
}

bool Unattended::allows(const ToolSpec &spec)
{
    // Tier and effects are separate tests and both must pass: a tool of tier read that has the
    // network effect gets through here but is refused below.
    if (spec.tier != RiskTier::read && spec.tier != RiskTier::reversibleWrite)
        return false;
    for (const Effect outward : { Effect::deletes, Effect::sends, Effect::network })
        if (spec.effects.contains(outward))
            return false;
    return true;
}

QString Unattended::needsYesMessage(const QString &title)
{
    return QStringLiteral("Left undone: nobody was at the computer to say yes to \u201C") + title
        + QStringLiteral("\u201D, so it was not done. It waits for you.");
}

QString Unattended::outwardMessage(const QString &title)
{
    return QStringLiteral("Left undone: \u201C") + title
        + QStringLiteral("\u201D would delete, send or go online, and Orvane never does that while nobody is "
                         "at the computer. It waits for you.");
}

QString Unattended::refusedAnswer()
{
    return QStringLiteral("This copy of Orvane cannot run routines, so nothing was done.");
}

} // namespace orvane

/*
 * Turns the greeting hour and the suggestion list into what the welcome draws, keeping no state
 * and leaving the greeting words and the delay steps to the design module.
 */
#include "OrvaneAgentUI/AgentPage/Welcome.h"

#include "OrvaneDesign/Format/OrvaneFormat.h"
#include "OrvaneDesign/Motion/Motion.h"

namespace orvane::agentui {

QString WelcomePlace::id() const
{
    if (const auto *placed = std::get_if<Placed>(&value))
        return QStringLiteral("starter ") + placed->starter.kind;
    return QStringLiteral("placeholder ") + QString::number(std::get<int>(value));
}

namespace welcome {

QString greetingTitle(const QDateTime &now, const QTimeZone &zone)
{
    return design::OrvaneFormat::greeting(now, zone);
}

// A list that was read but is empty gives no places at all, unlike a missing list. Five starters
// give three places, at positions 0, 1 and 2.
QList<WelcomePlace> places(const std::optional<QList<Starter>> &starters)
{
    QList<WelcomePlace> result;
    if (!starters) {
        for (int i = 0; i < shownPerSection; ++i)
            result << WelcomePlace { i };
        return result;
    }
    for (int i = 0; i < std::min<qsizetype>(starters->size(), shownPerSection); ++i)
        result << WelcomePlace { WelcomePlace::Placed { starters->at(i), i } };
    return result;
}

double tileDelay(int position, int sectionOffset)
{
    return design::Motion::delay(position + sectionOffset);
}

} // namespace welcome

} // namespace orvane::agentui

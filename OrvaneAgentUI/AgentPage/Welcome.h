// What the agent page's welcome lays out: the greeting's title by the hour, and the places of its tile
// grids, each a starter at its position in its section or a placeholder while suggestions are not read.
#pragma once

#include "OrvaneAgentUI/AgentPage/Starters.h"

#include <QDateTime>
#include <QTimeZone>

#include <variant>

namespace orvane::agentui {

struct WelcomePlace {
    struct Placed {
        Starter starter;
        int position = 0; // in its section, from 0
        bool operator==(const Placed &) const = default;
    };
    std::variant<Placed, int> value; // a starter, or a placeholder's index

    // "starter " and the starter's kind, or "placeholder " and the index.
    QString id() const;
    bool operator==(const WelcomePlace &) const = default;
};

namespace welcome {

// How many tiles a section shows at most.
inline constexpr int shownPerSection = 3;

QString greetingTitle(const QDateTime &now, const QTimeZone &zone = QTimeZone::systemTimeZone());
// Three placeholders without a list; the first three starters of a list.
QList<WelcomePlace> places(const std::optional<QList<Starter>> &starters);
// The seconds a tile waits before it fades in: its position after the section's offset, 0 to 8 steps.
double tileDelay(int position, int sectionOffset);

} // namespace welcome

} // namespace orvane::agentui

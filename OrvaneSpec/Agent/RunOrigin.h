// Who or what started a run, whether somebody was at the computer then, and when scheduled work was due.
#pragma once

#include "OrvaneCore/Enumeration.h"
#include "OrvaneCore/Hashing.h"
#include "OrvaneSpec/Json/CoderDeclaration.h"

#include <QDateTime>
#include <QString>
#include <QUuid>

#include <optional>
#include <variant>

namespace orvane {

namespace initiator {
// The user asked for the run.
struct Person {
    static constexpr const char *caseName = "person";
    bool operator==(const Person &) const = default;
};
// A routine started it.
struct Routine {
    static constexpr const char *caseName = "routine";
    QUuid id;
    QString name; // for showing
    bool operator==(const Routine &) const = default;
};
// A shortcut started it.
struct Shortcut {
    static constexpr const char *caseName = "shortcut";
    QString name;
    bool operator==(const Shortcut &) const = default;
};

inline size_t qHash(const Routine &r, size_t seed = 0)
{
    return hashFields(seed, r.id, r.name);
}
inline size_t qHash(const Shortcut &s, size_t seed = 0)
{
    return hashFields(seed, s.name);
}
} // namespace initiator

using Initiator = std::variant<initiator::Person, initiator::Routine, initiator::Shortcut>;

namespace initiator {
inline size_t qHash(const Initiator &value, size_t seed = 0)
{
    return hashValue(value, seed);
}
} // namespace initiator

struct Presence {
    ORVANE_MEMBER_ENUM(State, here, away, locked)

    // This many seconds of idleness make a person away.
    static constexpr double awayAfterSeconds = 300;

    bool isScreenLocked = false;
    double idleSeconds = 0; // finite and not negative

    static Presence here() { return { false, 0 }; }
    static Presence away() { return { false, 3600 }; }
    static Presence locked() { return { true, 3600 }; }

    State state() const;
    bool isHere() const { return !isScreenLocked && idleSeconds < awayAfterSeconds; }
    // Fits into a sentence about a run: "the screen locked", "at the Mac", "away for 12 minutes".
    QString phrase() const;

    bool operator==(const Presence &) const = default;
};

inline size_t qHash(const Presence &p, size_t seed = 0)
{
    return hashFields(seed, p.isScreenLocked, p.idleSeconds);
}

struct RunOrigin {
    Initiator initiator = initiator::Person {};
    std::optional<Presence> presence; // absent when it was not recorded
    std::optional<QDateTime> due; // absent for work that was not scheduled

    // Started by the person, nothing more known: the origin every context starts with.
    static const RunOrigin &byPerson();
    static RunOrigin fromShortcut(QString name, std::optional<Presence> presence);

    bool isRoutine() const { return std::holds_alternative<initiator::Routine>(initiator); }
    bool isShortcut() const { return std::holds_alternative<initiator::Shortcut>(initiator); }
    // A routine or shortcut run while nobody was known to be at the computer.
    bool isUnattended() const;

    bool operator==(const RunOrigin &) const = default;
};

inline size_t qHash(const RunOrigin &o, size_t seed = 0)
{
    return hashFields(seed, o.initiator, o.presence, o.due);
}

} // namespace orvane

ORVANE_DECLARE_CODER(orvane::initiator::Routine)
ORVANE_DECLARE_CODER(orvane::initiator::Shortcut)
// Exactly one key that names a case; keys that name no case are not counted.
ORVANE_DECLARE_CODER(orvane::Initiator)
ORVANE_DECLARE_CODER(orvane::Presence)
// Dates as seconds since 2001, like the support folder's other files.
ORVANE_DECLARE_CODER(orvane::RunOrigin)

// How one change is put back, and what putting back a run's steps achieved.
#pragma once

#include "OrvaneSpec/Agent/DomainUndo.h"
#include "OrvaneSpec/Core/Hashing.h"
#include "OrvaneSpec/Json/CoderDeclaration.h"
#include "OrvaneSpec/Tools/Change.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <variant>

namespace orvane {

namespace undo {

// Moves the item now at `from` back to `to`.
struct Move {
    static constexpr const char *caseName = "move";
    QString from;
    QString to;
    bool operator==(const Move &) const = default;
};

// Takes away the item at `path`: the undo of a creation or a copy.
struct Remove {
    static constexpr const char *caseName = "remove";
    QString path;
    bool operator==(const Remove &) const = default;
};

// Moves the item set aside at `held` in the holding folder back to `original`.
struct Restore {
    static constexpr const char *caseName = "restore";
    QString held;
    QString original;
    bool operator==(const Restore &) const = default;
};

// Moves the item at `trashed` in the Trash back to `original`.
struct Untrash {
    static constexpr const char *caseName = "untrash";
    QString trashed;
    QString original;
    bool operator==(const Untrash &) const = default;
};

// Hands a domain's own undo record to that domain's handler.
struct Domain {
    static constexpr const char *caseName = "domain";
    DomainUndo record;
    bool operator==(const Domain &) const = default;
};

inline size_t qHash(const Move &step, size_t seed = 0)
{
    return hashFields(seed, step.from, step.to);
}
inline size_t qHash(const Remove &step, size_t seed = 0)
{
    return hashFields(seed, step.path);
}
inline size_t qHash(const Restore &step, size_t seed = 0)
{
    return hashFields(seed, step.held, step.original);
}
inline size_t qHash(const Untrash &step, size_t seed = 0)
{
    return hashFields(seed, step.trashed, step.original);
}
inline size_t qHash(const Domain &step, size_t seed = 0)
{
    return qHash(step.record, seed);
}

} // namespace undo

// JSON: one key, the case name, holding the case's values ({"untrash": {"trashed": …, "original": …}};
// the domain case's record under "_0"). Any other number of keys fails the read.
using UndoStep = std::variant<undo::Move, undo::Remove, undo::Restore, undo::Untrash, undo::Domain>;

namespace undo {
// The case number first, then the case's values. (Declared here so that lookup through the cases'
// namespace finds it for the union.)
inline size_t qHash(const UndoStep &step, size_t seed = 0)
{
    return hashValue(step, seed);
}
} // namespace undo

struct UndoReport {
    QList<Change> restored; // what was put back
    QList<UndoStep> remaining; // the steps not carried out
    QStringList failures; // one sentence for each step that failed

    bool isComplete() const { return remaining.isEmpty(); }

    bool operator==(const UndoReport &) const = default;
};

inline size_t qHash(const UndoReport &report, size_t seed = 0)
{
    return hashFields(seed, report.restored, report.remaining, report.failures);
}

} // namespace orvane

ORVANE_DECLARE_CODER(orvane::undo::Move)
ORVANE_DECLARE_CODER(orvane::undo::Remove)
ORVANE_DECLARE_CODER(orvane::undo::Restore)
ORVANE_DECLARE_CODER(orvane::undo::Untrash)
ORVANE_DECLARE_CODER(orvane::undo::Domain)

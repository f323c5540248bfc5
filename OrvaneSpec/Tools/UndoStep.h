// How one change is put back, and what putting back a run's steps achieved.
#pragma once

#include "OrvaneCore/Hashing.h"
#include "OrvaneSpec/Agent/DomainUndo.h"
#include "OrvaneSpec/Json/CoderDeclaration.h"
#include "OrvaneSpec/Tools/Change.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

namespace orvane {

namespace undo {

// An item or folder as the change saw it, by device and inode, so that undo acts only on the same one
// and never on another that took its name or place since.
struct Identity {
    qint64 device = 0;
    quint64 inode = 0;
    bool operator==(const Identity &) const = default;
};

// Moves the item now at `from` back to `to`. Records written since undo checked identities also keep
// the item the change left at `from` and the folder of `to` as the change saw it; older ones have none.
struct Move {
    static constexpr const char *caseName = "move";
    QString from;
    QString to;
    std::optional<Identity> item;
    std::optional<Identity> folder;
    bool operator==(const Move &) const = default;
};

// Takes away the item at `path`: the undo of a creation or a copy. `item`: the item the change made.
struct Remove {
    static constexpr const char *caseName = "remove";
    QString path;
    std::optional<Identity> item;
    bool operator==(const Remove &) const = default;
};

// Moves the item set aside at `held` in the holding folder back to `original`.
struct Restore {
    static constexpr const char *caseName = "restore";
    QString held;
    QString original;
    bool operator==(const Restore &) const = default;
};

// Moves the item at `trashed` in the Trash back to `original`. Newer records also keep what the Trash
// held as the change left it (the item, the folder of its info file and that file's text) and the
// folder of `original`, so that a different item that took the name in the Trash since is never taken.
struct Untrash {
    static constexpr const char *caseName = "untrash";
    QString trashed;
    QString original;
    std::optional<Identity> item;
    std::optional<QString> infoFolder;
    std::optional<QString> infoText;
    std::optional<Identity> folder;
    bool operator==(const Untrash &) const = default;
};

// Hands a domain's own undo record to that domain's handler.
struct Domain {
    static constexpr const char *caseName = "domain";
    DomainUndo record;
    bool operator==(const Domain &) const = default;
};

inline size_t qHash(const Identity &identity, size_t seed = 0)
{
    return hashFields(seed, identity.device, identity.inode);
}
inline size_t qHash(const Move &step, size_t seed = 0)
{
    return hashFields(seed, step.from, step.to, step.item, step.folder);
}
inline size_t qHash(const Remove &step, size_t seed = 0)
{
    return hashFields(seed, step.path, step.item);
}
inline size_t qHash(const Restore &step, size_t seed = 0)
{
    return hashFields(seed, step.held, step.original);
}
inline size_t qHash(const Untrash &step, size_t seed = 0)
{
    return hashFields(seed, step.trashed, step.original, step.item, step.infoFolder, step.infoText,
                      step.folder);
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

ORVANE_DECLARE_CODER(orvane::undo::Identity)
ORVANE_DECLARE_CODER(orvane::undo::Move)
ORVANE_DECLARE_CODER(orvane::undo::Remove)
ORVANE_DECLARE_CODER(orvane::undo::Restore)
ORVANE_DECLARE_CODER(orvane::undo::Untrash)
ORVANE_DECLARE_CODER(orvane::undo::Domain)

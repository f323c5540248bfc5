// Where a storage tool's preview leaves its plan for the run step of the same run to take, once. Keyed by
// the run and the sorted choice; at most 16 plans, the key kept first leaving first. An actor: keeping and
// taking never overlap, so two run steps of one preview cannot both take it. Memory only.
#pragma once

#include "OrvaneSpec/Concurrency/Isolated.h"
#include "StorageCleaning/CleanPlan.h"

#include <QCoroTask>
#include <QHash>

#include <optional>

namespace orvane::storage {

class PlanShelf {
public:
    static constexpr qsizetype capacity = 16;

    struct Key {
        QUuid run;
        QStringList chosen; // sorted
        bool operator==(const Key &) const = default;
    };
    static Key key(const QUuid &run, QStringList chosen);

    QCoro::Task<void> keep(CleanPlan plan, QUuid run, QStringList chosen);
    QCoro::Task<std::optional<CleanPlan>> take(QUuid run, QStringList chosen);
    // The kept keys in the order each was first kept.
    QCoro::Task<QList<Key>> keys();

private:
    struct State {
        QHash<Key, CleanPlan> plans;
        QList<Key> order;
    };
    Isolated<State> m_state;
};

size_t qHash(const PlanShelf::Key &key, size_t seed = 0);

} // namespace orvane::storage

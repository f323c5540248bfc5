/*
 * Keeps a small store of plans behind m_state, where each operation runs as one closure over the
 * plans and their order. Both keep and take build their key through key(), so a choice is found
 * again whatever order its entries come in. The hash table and the order list must hold the same
 * keys, so each closure changes both.
 */
#include "StorageCleaning/PlanShelf.h"

#include "OrvaneCore/Hashing.h"

namespace orvane::storage {

PlanShelf::Key PlanShelf::key(const QUuid &run, QStringList chosen)
{
    std::sort(chosen.begin(), chosen.end());
    return Key { run, std::move(chosen) };
}

size_t qHash(const PlanShelf::Key &key, size_t seed)
{
    size_t h = hashFields(seed, key.run, key.chosen.size());
    for (const QString &text : key.chosen)
        h = hashFields(h, text);
    return h;
}

QCoro::Task<void> PlanShelf::keep(CleanPlan plan, QUuid run, QStringList chosen)
{
    return m_state.run([plan = std::move(plan), k = key(run, std::move(chosen))](State &state) {
        if (!state.plans.contains(k))
            state.order << k;
        // Keeping a known key again replaces its plan but not its place in the order, so it does
        // not leave any later.
        state.plans.insert(k, plan);
        while (state.order.size() > capacity)
            state.plans.remove(state.order.takeFirst());
    });
}

QCoro::Task<std::optional<CleanPlan>> PlanShelf::take(QUuid run, QStringList chosen)
{
    return m_state.run([k = key(run, std::move(chosen))](State &state) -> std::optional<CleanPlan> {
        state.order.removeAll(k);
        const auto found = state.plans.constFind(k);
        if (found == state.plans.constEnd())
            return std::nullopt;
        // The plan is copied out before the erase, which invalidates the iterator.
        CleanPlan plan = *found;
        state.plans.erase(found);
        return plan;
    });
}

QCoro::Task<QList<PlanShelf::Key>> PlanShelf::keys()
{
    return m_state.run([](State &state) { return state.order; });
}

} // namespace orvane::storage

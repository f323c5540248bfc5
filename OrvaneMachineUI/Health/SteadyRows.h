// Keeps a live list of five rows so that rows do not come and go at every reading: which rows are shown
// is decided at most every 4 s, and even then a row pushes a shown one out only when it beats it by more
// than a margin; an emptied slot is refilled at once. The rows shown always stand in their order by the
// current figures (a list that ranks must read in order), so a row moves up or down as soon as it passes
// another.
//
// A reading may list the same key twice; only the first row of a key takes part (list views need
// unique ids). A measure that is not a number ranks after every number, so the order is a strict weak
// ordering whatever the figures.
#pragma once

#include "OrvaneSpec/Health/VitalsSnapshot.h"

#include <QHash>
#include <QList>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <optional>

namespace orvane::machineui {

inline qint32 steadyKey(const VitalsSnapshot::Process &row)
{
    return row.pid;
}

inline QString steadyKey(const VitalsSnapshot::AppUsage &row)
{
    return row.name;
}

template <typename Row> class SteadyRows {
public:
    using Key = std::decay_t<decltype(steadyKey(std::declval<const Row &>()))>;
    using Instant = std::chrono::steady_clock::time_point;
    using Measure = std::function<double(const Row &)>;
    using Tie = std::function<bool(const Row &, const Row &)>;

    static constexpr int slotCount = 5;
    static constexpr std::chrono::seconds hold { 4 };

    SteadyRows(Measure measure, double margin, Tie tie)
        : m_measure(std::move(measure))
        , m_margin(margin)
        , m_tie(std::move(tie))
        , m_slots(slotCount)
    {
    }

    const QList<std::optional<Key>> &places() const { return m_slots; }
    // When the rows shown last changed (not their order).
    const std::optional<Instant> &lastOrdered() const { return m_lastOrdered; }

    // Whether `a` goes before `b`: the larger measure, then the tie rule; a measure that is not a
    // number goes after every number.
    bool ranksBefore(const Row &a, const Row &b) const
    {
        const double x = m_measure(a);
        const double y = m_measure(b);
        const bool xNumber = !std::isnan(x);
        const bool yNumber = !std::isnan(y);
        if (xNumber != yNumber)
            return xNumber;
        if (xNumber && x != y)
            return x > y;
        return m_tie(a, b);
    }

    // The rows of one reading, in any order, placed in the slots at `now`: one entry per slot, none
    // for an empty slot.
    QList<std::optional<Row>> order(const QList<Row> &reading, Instant now)
    {
        QList<Row> rows;
        QHash<Key, qsizetype> index;
        for (const Row &row : reading) {
            const Key key = steadyKey(row);
            if (index.contains(key))
                continue;
            index.insert(key, rows.size());
            rows.append(row);
        }

        for (std::optional<Key> &slot : m_slots)
            if (slot && !index.contains(*slot))
                slot.reset();

        if (!m_lastOrdered || now - *m_lastOrdered >= hold) {
            QList<Row> current;
            for (const std::optional<Key> &slot : m_slots)
                if (slot)
                    current.append(rows.at(index.value(*slot)));
            const QList<Row> settled = settle(current, newcomers(rows));
            QList<std::optional<Key>> next;
            for (const Row &row : settled)
                next.append(steadyKey(row));
            while (next.size() < slotCount)
                next.append(std::nullopt);
            if (!sameRows(next, m_slots) || !m_lastOrdered)
                m_lastOrdered = now;
            m_slots = next;
        }

        const QList<Row> waiting = newcomers(rows);
        auto next = waiting.cbegin();
        for (std::optional<Key> &slot : m_slots)
            if (!slot && next != waiting.cend())
                slot = steadyKey(*next++);

        std::stable_sort(m_slots.begin(), m_slots.end(),
                         [&](const std::optional<Key> &a, const std::optional<Key> &b) {
                             if (!a || !b)
                                 return a.has_value() && !b.has_value();
                             return ranksBefore(rows.at(index.value(*a)), rows.at(index.value(*b)));
                         });

        QList<std::optional<Row>> shown;
        for (const std::optional<Key> &slot : m_slots)
            shown.append(slot ? std::optional<Row>(rows.at(index.value(*slot))) : std::nullopt);
        return shown;
    }

private:
    // Whether two slot lists show the same rows, in whatever order.
    static bool sameRows(QList<std::optional<Key>> a, QList<std::optional<Key>> b)
    {
        const auto before = [](const std::optional<Key> &x, const std::optional<Key> &y) { return x < y; };
        std::sort(a.begin(), a.end(), before);
        std::sort(b.begin(), b.end(), before);
        return a == b;
    }

    // The rows whose key is in no slot, by rank.
    QList<Row> newcomers(const QList<Row> &rows) const
    {
        QList<Row> out;
        for (const Row &row : rows)
            if (!m_slots.contains(std::optional<Key>(steadyKey(row))))
                out.append(row);
        std::stable_sort(out.begin(), out.end(),
                         [this](const Row &a, const Row &b) { return ranksBefore(a, b); });
        return out;
    }

    // Steps from the end towards the front while the row beats the one in front by more than the margin.
    void stickyInsert(QList<Row> &list, const Row &row) const
    {
        const double value = m_measure(row);
        qsizetype at = list.size();
        while (at > 0 && value > m_measure(list.at(at - 1)) + m_margin)
            --at;
        list.insert(at, row);
    }

    QList<Row> settle(const QList<Row> &current, const QList<Row> &arrivals) const
    {
        QList<Row> list;
        for (const Row &row : current)
            stickyInsert(list, row);
        for (const Row &row : arrivals) {
            if (list.size() < slotCount) {
                stickyInsert(list, row);
                continue;
            }
            if (!(m_measure(row) > m_measure(list.last()) + m_margin))
                break;
            list.removeLast();
            stickyInsert(list, row);
        }
        return list;
    }

    Measure m_measure;
    double m_margin;
    Tie m_tie;
    QList<std::optional<Key>> m_slots;
    std::optional<Instant> m_lastOrdered;
};

} // namespace orvane::machineui

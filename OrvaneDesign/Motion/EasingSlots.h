// QEasingCurve takes a plain function of progress, with no state of its own. A curve made from values
// (a spring, a curve held at steps) takes a slot of a small fixed table instead: each slot has its own
// function, which reads the values stored there. The curves in use are few, and a curve asked for
// again takes the slot its values already hold.
#pragma once

#include <QEasingCurve>
#include <QMutex>

#include <array>
#include <cstddef>
#include <utility>

namespace orvane::design {

// `Values` is compared with ==; `curve` gives a curve's value at a progress (0…1) from its values.
template <typename Values, qreal (*curve)(const Values &, qreal), int count = 16> class EasingSlots {
public:
    // The function of the slot holding values equal to `values`, taking a free slot for them (where
    // `complete` fills in what the curve needs besides, once); nullptr once every slot holds others.
    template <typename Complete>
    static QEasingCurve::EasingFunction functionFor(const Values &values, Complete complete)
    {
        Table &held = table();
        const QMutexLocker locker(&held.lock);
        int slot = 0;
        while (slot < held.used && !(held.values[slot] == values))
            ++slot;
        if (slot == held.used) {
            if (held.used == count)
                return nullptr;
            held.values[slot] = values;
            complete(held.values[slot]);
            ++held.used;
        }
        return functions[std::size_t(slot)];
    }

    static QEasingCurve::EasingFunction functionFor(const Values &values)
    {
        return functionFor(values, [](Values &) {});
    }

private:
    struct Table {
        QMutex lock;
        Values values[count] {};
        int used = 0;
    };

    static Table &table()
    {
        static Table held;
        return held;
    }

    // A slot's values are written once, before its function is handed out, and never again.
    template <int slot> static qreal function(qreal progress)
    {
        return curve(table().values[slot], progress);
    }

    template <int... indices> static constexpr auto made(std::integer_sequence<int, indices...>)
    {
        return std::array<QEasingCurve::EasingFunction, sizeof...(indices)> { &function<indices>... };
    }

    static constexpr auto functions = made(std::make_integer_sequence<int, count>());
};

} // namespace orvane::design

/*
 * Works out which optional columns a tab has to drop at a given width, and writes the answer into
 * a table of visibility by column id. fitColumns and applyColumnFit both walk hiddenColumnOrder,
 * so hiding and reporting follow one order. Nothing is kept between calls apart from that fixed
 * list.
 */
#include "OrvaneMachineUI/ActivityPanel/ColumnFit.h"

#include <QList>

#include <algorithm>
#include <utility>

namespace orvane::machineui {

namespace {

// The widths the fitting counts with, by tab; the Agents tab counts as the Network tab.
QList<std::pair<QString, double>> columnFitWidths(ActivityTab tab)
{
    switch (tab) {
    case ActivityTab::cpu:
        return { { "name", 220 },   { "cpu", 104 }, { "cputime", 90 }, { "threads", 64 },
                 { "wakeups", 96 }, { "kind", 90 }, { "pid", 60 },     { "user", 110 } };
    case ActivityTab::memory:
        return { { "name", 220 }, { "memory", 90 }, { "realmemory", 96 }, { "threads", 64 },
                 { "kind", 90 },  { "pid", 60 },    { "user", 110 } };
    case ActivityTab::energy:
        return { { "name", 220 },  { "impact", 100 }, { "watts", 70 },
                 { "sleep", 100 }, { "kind", 90 },    { "user", 110 } };
    case ActivityTab::disk:
        return { { "name", 220 },        { "read", 90 }, { "written", 90 }, { "readtotal", 90 },
                 { "writtentotal", 90 }, { "pid", 60 },  { "user", 110 } };
    case ActivityTab::network:
    case ActivityTab::agents:
        break;
    }
    return { { "name", 220 },         { "received", 96 },  { "sent", 90 },
             { "receivedtotal", 90 }, { "senttotal", 90 }, { "pid", 60 } };
}

} // namespace

const QStringList &hiddenColumnOrder()
{
    static const QStringList order { "pid",       "user",       "wakeups",      "threads",
                                     "cputime",   "readtotal",  "writtentotal", "receivedtotal",
                                     "senttotal", "realmemory", "watts",        "sleep" };
    return order;
}

std::optional<QSet<QString>> fitColumns(ActivityTab tab, double room)
{
    // Written as a negation so that a NaN room is refused along with 0 and less.
    if (!(room > 0))
        return std::nullopt;
    QList<std::pair<QString, double>> shown = columnFitWidths(tab);
    QSet<QString> hidden;
    for (const QString &key : hiddenColumnOrder()) {
        // Each column costs its width plus 32, and the table 32 more. The network tab needs 646 +
        // 6 × 32 + 32 = 870: at 870 all six stay, at 800 only pid goes, as 778 is then enough.
        double needed = 32;
        for (const auto &column : shown)
            needed += column.second + 32;
        const auto column
            = std::find_if(shown.begin(), shown.end(), [&](const auto &c) { return c.first == key; });
        // The need is counted anew for each key, so hiding ends once the rest fit. A key the tab
        // lacks is passed over.
        if (needed > room && column != shown.end()) {
            shown.erase(column);
            hidden.insert(key);
        }
    }
    return hidden;
}

QStringList applyColumnFit(const QSet<QString> &hidden, QHash<QString, bool> &visible)
{
    QStringList changed;
    for (const QString &key : hiddenColumnOrder()) {
        // A fresh column state shows every column.
        const bool wanted = !hidden.contains(key);
        // A column with no entry counts as shown, so it gets one only when it must be hidden.
        if (visible.value(key, true) != wanted) {
            visible.insert(key, wanted);
            changed.append(key);
        }
    }
    return changed;
}

} // namespace orvane::machineui

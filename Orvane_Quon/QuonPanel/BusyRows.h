// What keeps the computer busy right now, for the menu bar panel: at most two rows from the usage
// summary, this application ranked only by its own figure measured over the last minute; each row's
// words and the actions it offers, and the words of the question before quitting an app.
#pragma once

#include "OrvaneSpec/Health/VitalsSnapshot.h"

#include <QList>
#include <QLocale>
#include <QString>

#include <functional>
#include <optional>

namespace orvane::machineui {
struct UsageSummary;
}

namespace orvane::quon {

using BusyRow = VitalsSnapshot::AppUsage;

// What the rows ask of the machine about a process; tests give their own.
struct ProcessNaming {
    // The AI agent a process is, by process id and name, or none.
    std::function<std::optional<QString>(qint32, const QString &)> agentName;
    // Whether the process belongs to the system rather than to the user.
    std::function<bool(qint32)> isSystem;
};

struct BusyRows {
    BusyRows() = delete;

    // The two busiest rows, busiest first. This process (by `ownPid` or by its name) is taken out and
    // put back with `ownPercent` only when that beats the second row (or there is room).
    static QList<BusyRow> rows(const std::optional<machineui::UsageSummary> &usage, qint32 ownPid,
                               std::optional<double> ownPercent);

    // The name a row is shown by: an app's own; else the agent's, the friendly name or the name.
    static QString displayName(const BusyRow &row, const ProcessNaming &naming);
    // The sentence under the name.
    static QString kindLine(const BusyRow &row, const ProcessNaming &naming);

    enum class Action { quit, showInActivity };
    struct Entry {
        Action action = Action::showInActivity;
        QString title;
        bool operator==(const Entry &) const = default;
    };
    // The row's menu entries. "Quit …" only for an app that is running, is not in front, is not this
    // process, and only where the question can be asked (`canAsk`).
    static QList<Entry> actions(const BusyRow &row, std::optional<qint32> front, qint32 ownPid,
                                bool runningApp, bool canAsk);

    // The question before quitting, and the sentence under it, in `locale`.
    static QString quitQuestion(const BusyRow &row);
    static QString quitDetail(const BusyRow &row, const QLocale &locale);
};

} // namespace orvane::quon

// What keeps the machine or its display awake: every process's keep-awake assertions turned into one
// holder per name, with the reasons in plain words, and the sleep timers of "pmset -g".
//
// Linux: the assertions are logind's inhibitor locks in "block" mode (and the session's screen-saver
// inhibitors where GNOME lists them): "sleep" stands for macOS's system sleep and "idle" for display
// sleep; a lock's "why" is the assertion's name, so the application's own lock, taken with
// keepAwakeAssertionName() as its "why", is recognised. Locks carry no start time, and the sleep
// timers are not read (pmset does not exist), so `since` and the two timers stay absent.
#pragma once

#include "OrvaneSpec/Health/VitalsSnapshot.h"
#include "Platform/InhibitorLocks.h"

#include <QList>
#include <QMap>
#include <QSet>
#include <QVariantMap>

#include <functional>
#include <optional>
#include <utility>

namespace orvane::vitals {

// Assertion descriptions by process id, each with the power manager's keys ("AssertType",
// "AssertName", "Process Name", "AssertLevel", "AssertionOnBehalfOfPID", "AssertStartWhen").
using PowerAssertions = QMap<qint32, QList<QVariantMap>>;

const QSet<QString> &systemSleepAssertionTypes();
const QSet<QString> &displaySleepAssertionTypes();

// The assertions by process, or none when they cannot be read.
std::optional<PowerAssertions> powerAssertionsByProcess(const platform::InhibitorReader &reader);
// The locks as assertions: "block" locks only, one assertion per kind of sleep a lock holds off.
PowerAssertions assertionsFromInhibitors(const QList<platform::Inhibitor> &locks);

// A process's name and whether it is an app, or none.
using ProcessIdentify = std::function<std::optional<std::pair<QString, bool>>(qint32 pid)>;

QList<VitalsSnapshot::Awake::Holder> keepAwakeHolders(const PowerAssertions &assertions, qint32 ownPid,
                                                      const ProcessIdentify &identify);

QString reasonText(const QString &assertionName);

struct SleepSettings {
    std::optional<int> sleep;
    std::optional<int> display;
    bool operator==(const SleepSettings &) const = default;
};

// The system and display sleep minutes of the text "pmset -g" prints.
SleepSettings parseSleepSettings(const QString &text);

} // namespace orvane::vitals

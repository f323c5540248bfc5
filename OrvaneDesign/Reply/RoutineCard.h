// The routine card's words: when a routine runs next or what it watches, its symbol, and the line on
// whether it runs while Orvane is closed. `RoutineWords::dayAndTime` is also the Routines page's.
#pragma once

#include "OrvaneSpec/Agent/Routine.h"
#include "OrvaneSpec/Library/WhenWords.h"

#include <QDateTime>
#include <QString>
#include <QVariantMap>

namespace orvane::design {

struct RoutineWords {
    RoutineWords() = delete;

    // The weekday, day and month in the locale's order, ", " and the short time.
    static QString dayAndTime(const QDateTime &date, const WhenWords &words);
    // "Watching " and the folder, "Paused", or "Next: " and the day and time.
    static QString status(const RoutineSummary &routine, const WhenWords &words);
    static QString symbol(bool isArrival, bool isPaused);
    // The second promise: whether the routine runs while Orvane is closed.
    static QString closedLine(bool whileClosed);
    static QString closedSymbol(bool whileClosed);

    // { when, status, symbol, work, rule, closedLine, closedSymbol } for QML.
    static QVariantMap card(const RoutineSummary &routine, const WhenWords &words);
};

} // namespace orvane::design

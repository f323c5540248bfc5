// The words of the routines page: its fixed texts, and the lines that describe a routine, when it runs
// next and how its last run went. Dates are written by the WhenWords given (the user's zone, English
// with the user's region). Pure functions.
#pragma once

#include "OrvaneSpec/Agent/Routine.h"
#include "OrvaneSpec/Library/WhenWords.h"

#include <QList>
#include <QString>

#include <optional>

namespace orvane::agentui {

struct RoutinesWords {
    RoutinesWords() = delete;

    static QString placeholder();
    static QString hint();
    static QString notWhen();
    static QString empty();
    static QString runsWhileOpen();
    static QString runsWhileClosed();

    // Under the heading: how many routines, and when the soonest of those not paused runs next.
    static QString line(const QList<RoutineEntry> &entries, const WhenWords &words);
    // A routine's third line: paused, the folder watched, or when it runs next.
    static QString next(const RoutineEntry &entry, const WhenWords &words);
    // "Done Friday 5 December, 9:00: …", or for a waiting run what it waits on.
    static QString lastRun(const RoutineRun &run, const WhenWords &words);
    static QString resultWord(RoutineRun::Result result);
    static QString resultSymbol(RoutineRun::Result result);
    // A waiting text without "Left undone: " in front and " It waits for you." behind.
    static QString waitingText(QString text);
    static std::optional<QDateTime> soonest(const QList<QDateTime> &dates);
    // The last component of a path, a trailing slash aside.
    static QString lastComponent(QString path);
    // A weekday, day and month, then ", " and the time.
    static QString dayAndTime(const QDateTime &date, const WhenWords &words);
};

} // namespace orvane::agentui

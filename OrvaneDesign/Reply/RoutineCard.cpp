/*
 * Builds the texts and symbol names of a routine's card without holding any state. `card` gathers
 * them into one map for QML, calling `status`, `symbol`, `closedLine` and `closedSymbol`; the
 * dates go through `dayAndTime`, which leaves their wording to `WhenWords`.
 */
#include "OrvaneDesign/Reply/RoutineCard.h"

namespace orvane::design {

QString RoutineWords::dayAndTime(const QDateTime &date, const WhenWords &words)
{
    return words.day(date) + QStringLiteral(", ") + words.time(date);
}

QString RoutineWords::status(const RoutineSummary &routine, const WhenWords &words)
{
    // Tested before `next`, so an arrival routine without a next time reads "Watching …" and not
    // "Paused"; with no folder set it reads "Watching the folder".
    if (routine.isArrival)
        return QStringLiteral("Watching ") + routine.folder.value_or(QStringLiteral("the folder"));
    // A missing next time is what counts as paused here, and this return is what lets the last
    // line dereference `next`.
    if (!routine.next)
        return QStringLiteral("Paused");
    return QStringLiteral("Next: ") + dayAndTime(*routine.next, words);
}

QString RoutineWords::symbol(bool isArrival, bool isPaused)
{
    // Paused wins over the kind of routine, so a paused arrival routine gets the pause symbol too.
    if (isPaused)
        return QStringLiteral("pause.circle");
    return isArrival ? QStringLiteral("tray.and.arrow.down") : QStringLiteral("clock.arrow.circlepath");
}

QString RoutineWords::closedLine(bool whileClosed)
{
    return whileClosed
        ? QStringLiteral("Runs when Orvane is closed too.")
        : QStringLiteral(
            "Runs while Orvane is open, and catches up once when it opens after a time it missed.");
}

QString RoutineWords::closedSymbol(bool whileClosed)
{
    return whileClosed ? QStringLiteral("moon") : QStringLiteral("macwindow");
}

QVariantMap RoutineWords::card(const RoutineSummary &routine, const WhenWords &words)
{
    // The card never shows the paused symbol: a paused routine says "Paused" under its clock.
    return {
        { QStringLiteral("when"), routine.when },
        { QStringLiteral("status"), status(routine, words) },
        { QStringLiteral("symbol"), symbol(routine.isArrival, false) },
        { QStringLiteral("work"), routine.work },
        { QStringLiteral("rule"), RoutineSummary::awayNote() },
        { QStringLiteral("closedLine"), closedLine(routine.whileClosed) },
        { QStringLiteral("closedSymbol"), closedSymbol(routine.whileClosed) },
    };
}

} // namespace orvane::design

/*
 * Builds the wording of the routines page from routines and runs, without keeping any state. Fixed
 * sentences stand beside texts put together from an entry or a run; these share the small helpers
 * at the end for times, paths and waiting texts. Times are worded by the design library with the
 * caller's WhenWords, so zone and locale are the caller's choice.
 */
#include "OrvaneAgentUI/Routines/RoutinesWords.h"

#include "OrvaneDesign/Reply/RoutineCard.h"

#include <algorithm>

namespace orvane::agentui {

QString RoutinesWords::placeholder()
{
    return QStringLiteral("Every Friday at 5, put this week's receipts into an expense report");
}

QString RoutinesWords::hint()
{
    return QStringLiteral(
        "Say when, then what: a time (every weekday at 9) or a folder (when a PDF lands in Downloads).");
}

QString RoutinesWords::notWhen()
{
    return QStringLiteral(
        "That doesn't say when. Start with when it runs, for example: Every Friday at 5, …");
}

QString RoutinesWords::empty()
{
    return QStringLiteral("No routines yet. Type one above, or ask Orvane in your own words.");
}

QString RoutinesWords::runsWhileOpen()
{
    return QStringLiteral(
        "Routines run while Orvane is open, and catch up once when it opens after a time they "
        "missed. Settings can let them run when Orvane is closed too.");
}

QString RoutinesWords::runsWhileClosed()
{
    return QStringLiteral(
        "Routines run when Orvane is closed too, through Orvane's helper that starts when you log in.");
}

QString RoutinesWords::line(const QList<RoutineEntry> &entries, const WhenWords &words)
{
    if (entries.isEmpty())
        return QStringLiteral("Work Orvane does on a schedule, or when a file arrives");
    // One entry gives "1 routine", three give "3 routines"; paused ones are counted too.
    QString line = QString::number(entries.size()) + QStringLiteral(" routine")
        + (entries.size() == 1 ? QString() : QStringLiteral("s"));
    QList<QDateTime> dates;
    for (const RoutineEntry &entry : entries) {
        // Paused routines are left out here even if they hold a next time, so the line does not
        // promise a run that is on hold.
        if (!entry.routine.isPaused && entry.next)
            dates.append(*entry.next);
    }
    // Without a date the line ends after the count, as when all routines are paused.
    if (const std::optional<QDateTime> first = soonest(dates))
        line += QStringLiteral(" · next ") + dayAndTime(*first, words);
    return line;
}

QString RoutinesWords::next(const RoutineEntry &entry, const WhenWords &words)
{
    // The order matters: a paused folder routine reads "Paused", not "Watching", and an arrival is
    // handled before the test for a next time, so that lacking one does not make it "Not
    // scheduled".
    if (entry.routine.isPaused)
        return QStringLiteral("Paused");
    if (const auto *arrival = std::get_if<routineTrigger::Arrival>(&entry.routine.trigger.value))
        return QStringLiteral("Watching ") + lastComponent(arrival->arrival.folder);
    if (!entry.next)
        return QStringLiteral("Not scheduled");
    return QStringLiteral("Next: ") + dayAndTime(*entry.next, words);
}

QString RoutinesWords::lastRun(const RoutineRun &run, const WhenWords &words)
{
    const QString when = dayAndTime(run.started, words) + QStringLiteral(": ");
    // The result word for waiting ends in "since", so the time completes it: "Waiting for you
    // since", the time, a colon and the text. Other results read "Done", the time, a colon and
    // what the run said.
    if (run.result == RoutineRun::Result::waiting)
        return resultWord(run.result) + u' ' + when + waitingText(run.waiting.value_or(run.said));
    return resultWord(run.result) + u' ' + when + run.said;
}

QString RoutinesWords::resultWord(RoutineRun::Result result)
{
    using Result = RoutineRun::Result;
    // There is no default case, so a compiler can warn when a result is added without a word;
    // stopped leaves the switch for the return below it.
    switch (result) {
    case Result::done:
        return QStringLiteral("Done");
    case Result::answered:
        return QStringLiteral("Answered");
    case Result::waiting:
        return QStringLiteral("Waiting for you since");
    case Result::declined:
        return QStringLiteral("You said no");
    case Result::unable:
        return QStringLiteral("Could not do it");
    case Result::partial:
        return QStringLiteral("Partly done");
    case Result::failed:
        return QStringLiteral("Did not work");
    case Result::stopped:
        break;
    }
    return QStringLiteral("Stopped");
}

QString RoutinesWords::resultSymbol(RoutineRun::Result result)
{
    using Result = RoutineRun::Result;
    switch (result) {
    case Result::done:
    case Result::answered:
        return QStringLiteral("checkmark.circle");
    case Result::waiting:
        return QStringLiteral("hand.raised");
    case Result::declined:
    case Result::stopped:
        return QStringLiteral("xmark.circle");
    // These three share the exclamation mark after the switch: the work was not, or not wholly,
    // done.
    case Result::unable:
    case Result::partial:
    case Result::failed:
        break;
    }
    return QStringLiteral("exclamationmark.circle");
}

QString RoutinesWords::waitingText(QString text)
{
    const QLatin1String front("Left undone: ");
    const QLatin1String back(" It waits for you.");
    // The two ends are cut independently, since the result word already says both things. "Left
    // undone: Send the report. It waits for you." becomes "Send the report.", and a text with
    // neither end stays as it is.
    if (text.startsWith(front))
        text.remove(0, front.size());
    if (text.endsWith(back))
        text.chop(back.size());
    return text;
}

std::optional<QDateTime> RoutinesWords::soonest(const QList<QDateTime> &dates)
{
    // min_element() gives the end iterator for an empty list, which must not be dereferenced.
    if (dates.isEmpty())
        return std::nullopt;
    return *std::min_element(dates.begin(), dates.end());
}

QString RoutinesWords::lastComponent(QString path)
{
    // Closing slashes go first, or the name would come out empty: "/home/a/Downloads/" gives
    // "Downloads". A lone "/" is kept by the size test and yields an empty name.
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    // Without a slash lastIndexOf() gives -1, so the part starts at 0 and "x.pdf" is returned
    // whole.
    return path.mid(path.lastIndexOf(u'/') + 1);
}

QString RoutinesWords::dayAndTime(const QDateTime &date, const WhenWords &words)
{
    return design::RoutineWords::dayAndTime(date, words);
}

} // namespace orvane::agentui

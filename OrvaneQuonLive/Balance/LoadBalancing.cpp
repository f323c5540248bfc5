/*
 * Turns a load reading into a list of apps to quit and processes to slow, carries out the ones
 * picked, and words the result. A reading goes from `find` into `rules`, which lets LoadPlan judge
 * the apps and processes and has `quitCandidate` and `slowCandidate` write the reason and the tick
 * for each. `act` needs the picked candidates together with the earlier reading, because its
 * report compares that reading with a second one taken after a pause. The processes it managed to
 * slow travel in the outcome and are what `putBack` expects. No method changes a member, so
 * everything that links one step to the next is in the values passed along.
 */
#include "OrvaneQuonLive/Balance/LoadBalancing.h"

#include "OrvaneCore/LocaleSizes.h"
#include "OrvaneCore/Wording.h"
#include "OrvaneSpec/Concurrency/Clock.h"
#include "OrvaneSpec/Health/LoadPlan.h"
#include "OrvaneSpec/Health/ProcessAbout.h"
#include "OrvaneSpec/HealthServices/ProcessControl.h"
#include "Platform/ThreadScheduling.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace orvane::live {

namespace {

constexpr double readSeconds = 3;
constexpr double afterSeconds = 2;
constexpr std::chrono::milliseconds settle { 4000 };
constexpr double dayMinutes = 1440;
constexpr quint64 dayOldBytes = 150ULL * 1048576; // counts as much once unused for a day
constexpr double tickMinutes = 60;
// Limits the quit candidates only; the slow ones are not counted against it.
constexpr qsizetype maxQuitCandidates = 4;
constexpr double runawayPercent = 80;
constexpr double averageAge = 60; // seconds before a lifetime average counts
// Bytes in use that must be freed before the report speaks of a change.
constexpr quint64 memoryChange = 100'000'000;
// A fraction of the whole processor: 0.03 is three percentage points.
constexpr double processorChange = 0.03;

QString memoryText(quint64 bytes)
{
    return localeMemorySize(bytes, QLocale());
}

// Drops the fraction and gives 0 for negative, infinite or NaN input. The cap keeps the conversion
// defined, since a double too large for qint64 must not be cast to it.
qint64 wholeOf(double value)
{
    return std::isfinite(value) && value > 0 ? qint64(std::min(value, 1e15)) : 0;
}

// Names the plan's groups rather than the single processes, so the report and the undo speak of
// the same groups.
QStringList groupNames(const QList<LoadProcess> &processes)
{
    QStringList names;
    for (const LoadBalanced::Moved &group : LoadPlan::groupMoved(processes))
        names.append(group.name);
    return names;
}

} // namespace

// Both services are kept as references, so they must outlive this object, and the object must
// outlive any task it has started.
LoadBalancing::LoadBalancing(ProcessControl &processes, Clock &clock, QSet<qint32> standInApps)
    : m_processes(processes)
    , m_clock(clock)
    , m_standInApps(std::move(standInApps))
{
}

QCoro::Task<std::optional<BalanceFound>> LoadBalancing::find() const
{
    const std::optional<LoadReading> reading = co_await m_processes.readLoad(readSeconds);
    if (!reading)
        co_return std::nullopt;
    co_return rules(*reading);
}

BalanceFound LoadBalancing::rules(const LoadReading &reading) const
{
    QList<LoadApp> eligible;
    for (const LoadApp &app : reading.apps) {
        // A long-unused app counts with less memory, and a stand-in app always counts: the test copy
        // is raised to pass the plan's thresholds, the candidate keeps the app's own figures.
        LoadApp test = app;
        // Example: an app holding 200 MiB, unused for 1500 minutes, passes both limits (1440
        // minutes, 150 MiB) and is tested as if it held at least `quitBytes`. An app whose last
        // use is unknown gets no such help.
        if (app.unusedMinutes && *app.unusedMinutes >= dayMinutes && app.memoryBytes >= dayOldBytes)
            test.memoryBytes = std::max(app.memoryBytes, LoadPlan::quitBytes);
        if (m_standInApps.contains(app.pid)) {
            test.memoryBytes = std::max(app.memoryBytes, LoadPlan::quitBytes);
            test.unusedMinutes = std::max(tickMinutes, app.unusedMinutes.value_or(0));
        }
        if (LoadPlan::mayQuit(test, reading))
            eligible.append(app);
    }
    // Sorting comes before the cut, so the apps holding the most memory are the ones offered; the
    // name settles ties, which keeps the choice the same from one call to the next.
    std::stable_sort(eligible.begin(), eligible.end(), [](const LoadApp &a, const LoadApp &b) {
        if (a.memoryBytes != b.memoryBytes)
            return a.memoryBytes > b.memoryBytes;
        return a.name < b.name;
    });

    BalanceFound found;
    // QList::first must not be asked for more items than there are, hence the minimum.
    for (const LoadApp &app : eligible.first(std::min(eligible.size(), maxQuitCandidates)))
        found.candidates.append(quitCandidate(app));

    // A share "of the computer" is of every processor it has, however few this process may run on.
    qint64 cores = qint64(reading.performanceCores) + reading.efficiencyCores;
    // A reading that counts no cores would leave the share without a divisor, so the platform's
    // count stands in.
    if (cores <= 0)
        cores = platform::processorsOfTheComputer();
    // Quitting is switched off here because the quit candidates were already picked above by this
    // class's own rules; only the plan's moves are wanted.
    for (const LoadProcess &process : LoadPlan(reading, true, LoadPlan::Quitting::never).moves) {
        // Written as a negation so that a NaN percentage is skipped as well.
        if (!(process.cpuPercent >= runawayPercent))
            continue;
        // Work that belongs to an app keeping the computer awake is not offered. The bundle is
        // compared as well as the pid, so a helper process counts with its app.
        const bool keepsAwake
            = std::any_of(reading.apps.cbegin(), reading.apps.cend(), [&](const LoadApp &app) {
                  return app.keepsAwake
                      && (app.pid == process.pid || (process.app && app.bundle == *process.app));
              });
        if (!keepsAwake)
            found.candidates.append(slowCandidate(process, cores, reading.efficiencyCores > 0));
    }
    // Filled in even when there are candidates; it is up to the caller to show it or not.
    found.nothing = nothingToBalance(reading);
    found.reading = reading;
    return found;
}

BalanceCandidate LoadBalancing::quitCandidate(const LoadApp &app) const
{
    BalanceCandidate candidate { BalanceCandidate::Quit { app }, {}, false };
    if (m_standInApps.contains(app.pid)) {
        candidate.why = QStringLiteral("A stand-in app this check started, holding ")
            + memoryText(app.memoryBytes) + QStringLiteral(" of memory.");
        candidate.preferred = true;
        return candidate;
    }
    // An unknown last use counts as 0 minutes, so such an app is offered but not ticked.
    const double minutes = app.unusedMinutes.value_or(0);
    candidate.preferred = minutes >= tickMinutes;
    candidate.why = QStringLiteral("Not used for ") + durationWords(minutes) + QStringLiteral(", holding ")
        + memoryText(app.memoryBytes) + QStringLiteral(" of memory.");
    if (!candidate.preferred)
        candidate.why += QStringLiteral(" Used within the hour, so it is not ticked.");
    return candidate;
}

BalanceCandidate LoadBalancing::slowCandidate(const LoadProcess &process, qint64 cores, bool efficiencyCores)
{
    const QString share = formatProcessorPercent(process.cpuPercent, cores);
    // Both the age and the lifetime average must be known and high enough. A process at 200
    // percent that started 30 seconds ago is offered unticked, because its average says little
    // yet.
    const bool longBusy = process.age && *process.age >= averageAge && process.averageCpuPercent()
        && *process.averageCpuPercent() >= runawayPercent;
    BalanceCandidate candidate { BalanceCandidate::Slow { process }, {}, longBusy };
    if (longBusy)
        candidate.why = QStringLiteral("Using ") + share
            + QStringLiteral(" of the computer in the background, and busy like this since it started ")
            + durationWords(*process.age / 60)
            + (efficiencyCores
                   ? QStringLiteral(
                       " ago. On the efficiency cores it keeps working and leaves the fast ones to you.")
                   : QStringLiteral(
                       " ago. At a lower priority it keeps working and leaves the processor to you."));
    else
        candidate.why
            = QStringLiteral("Using ") + share
            + QStringLiteral(
                  " of the computer right now, but not for long: it may be a moment's work, so it is not "
                  "ticked.");
    return candidate;
}

// The parameters are taken by value because the coroutine suspends: references could dangle before
// it resumes.
QCoro::Task<BalanceOutcome> LoadBalancing::act(QList<BalanceCandidate> chosen, LoadReading before,
                                               CancellationFlag cancel) const
{
    QList<LoadApp> quit;
    QList<LoadProcess> moved;
    QStringList stillOpen;
    QStringList notMoved;
    for (const BalanceCandidate &candidate : chosen) {
        if (const auto *q = std::get_if<BalanceCandidate::Quit>(&candidate.action)) {
            const bool closed = co_await m_processes.quitApp(q->app);
            if (closed)
                quit.append(q->app);
            else
                stillOpen.append(q->app.name + QStringLiteral(" is still open, asking about unsaved work"));
        } else {
            const LoadProcess &process = std::get<BalanceCandidate::Slow>(candidate.action).process;
            // The start time goes with the pid, since the system can give an ended process's id to
            // a new one.
            const auto done = co_await m_processes.setBackground(process.pid, process.started, true);
            if (done)
                moved.append(process);
            else
                notMoved.append(process.name + QStringLiteral(" could not be moved"));
        }
    }
    co_await m_clock.sleep(settle, cancel);
    const std::optional<LoadReading> after = co_await m_processes.readLoad(afterSeconds);

    BalanceOutcome outcome;
    // Only the processes really moved are handed on, so an undo does not touch the ones that were
    // refused.
    outcome.slowed = moved;
    // True only if nothing was chosen, as a failed attempt leaves an entry in one of the last two
    // lists.
    if (quit.isEmpty() && moved.isEmpty() && stillOpen.isEmpty() && notMoved.isEmpty()) {
        outcome.sentence = QStringLiteral("Nothing was changed.");
        co_return outcome;
    }
    const bool efficiencyCores = before.efficiencyCores > 0;
    QStringList pieces;
    if (!quit.isEmpty()) {
        QStringList names;
        quint64 held = 0;
        for (const LoadApp &app : quit) {
            names.append(app.name);
            // Adds up what the apps held when they were found, not what was measured as freed.
            held += app.memoryBytes;
        }
        pieces.append(QStringLiteral("Quit ") + nameList(names) + QStringLiteral(", which held ")
                      + memoryText(held) + QStringLiteral("."));
    }
    if (!moved.isEmpty())
        pieces.append(QStringLiteral("Moved ") + nameList(groupNames(moved))
                      + (efficiencyCores ? QStringLiteral(" to the efficiency cores.")
                                         : QStringLiteral(" to a lower priority.")));
    // Without a second reading the comparisons are left out, and the report still tells what was
    // done.
    if (after) {
        // A rise in memory counts as no change: what was quit cannot have added to it.
        if (before.memoryUsed <= after->memoryUsed || before.memoryUsed - after->memoryUsed <= memoryChange)
            pieces.append(QStringLiteral("Memory in use stayed about the same, at ")
                          + memoryText(after->memoryUsed) + QStringLiteral("."));
        else
            pieces.append(QStringLiteral("Memory in use went from ") + memoryText(before.memoryUsed)
                          + QStringLiteral(" to ") + memoryText(after->memoryUsed) + QStringLiteral("."));
        // From 0.42 to 0.38 is a drop of 0.04, enough to be told as "42% to 38%".
        if (before.processor - after->processor >= processorChange)
            pieces.append(QStringLiteral("The processor went from ") + wholePercent(before.processor)
                          + QStringLiteral(" to ") + wholePercent(after->processor)
                          + QStringLiteral(" in use."));
        else
            pieces.append(
                QStringLiteral("The processor stayed about the same, at ") + wholePercent(after->processor)
                + (moved.isEmpty() ? QStringLiteral(".")
                       : efficiencyCores
                       ? QStringLiteral(", because what was moved still runs, only on the efficiency cores.")
                       : QStringLiteral(", because what was moved still runs, only at a lower priority.")));
    }
    for (const QString &sentence : stillOpen + notMoved)
        pieces.append(sentence + QStringLiteral("."));
    outcome.sentence = pieces.join(u' ');
    co_return outcome;
}

QCoro::Task<QString> LoadBalancing::putBack(QList<LoadProcess> slowed) const
{
    // Success is noted by name, and the list is then filtered from `slowed`, which keeps its order
    // for the grouping.
    QSet<QString> back;
    for (const LoadProcess &process : slowed) {
        const auto restored = co_await m_processes.setBackground(process.pid, process.started, false);
        if (restored)
            back.insert(process.name);
    }
    QList<LoadProcess> putBack;
    std::copy_if(slowed.cbegin(), slowed.cend(), std::back_inserter(putBack),
                 [&](const LoadProcess &process) { return back.contains(process.name); });
    if (putBack.isEmpty())
        co_return QStringLiteral("Nothing to put back: those processes have ended.");
    co_return QStringLiteral("Put ") + nameList(groupNames(putBack)) + QStringLiteral(" back on every core.");
}

// Tests run from the longest span down and round down: 2880 minutes is "2 days", 2879 "a day",
// 1439 "23 hours", 119 "an hour".
QString LoadBalancing::durationWords(double minutes)
{
    const qint64 whole = wholeOf(minutes);
    if (whole >= 2 * qint64(dayMinutes))
        return QString::number(whole / qint64(dayMinutes)) + QStringLiteral(" days");
    if (whole >= qint64(dayMinutes))
        return QStringLiteral("a day");
    if (whole >= 120)
        return QString::number(whole / 60) + QStringLiteral(" hours");
    if (whole >= 60)
        return QStringLiteral("an hour");
    return QString::number(whole) + QStringLiteral(" minutes");
}

QString LoadBalancing::wholePercent(double fraction)
{
    // A value that is not finite reads as 0%, and the clamp below keeps the cast to qint64
    // defined.
    const double percent = std::isfinite(fraction) ? std::round(fraction * 100) : 0;
    return QString::number(qint64(std::clamp(percent, -1e15, 1e15))) + QStringLiteral("%");
}

QString LoadBalancing::nothingToBalance(const LoadReading &reading)
{
    return QStringLiteral(
               "Nothing to balance: no idle app is holding much memory, no background work is running "
               "away, and the computer has ")
        + (reading.pressure == VitalsSnapshot::Pressure::normal
               ? QStringLiteral("memory to spare")
               : QStringLiteral("memory tight, but every app holding much is in use or at work"))
        + QStringLiteral(". The processor is ") + wholePercent(reading.processor) + QStringLiteral(" in use.")
        + leftAloneWords(reading);
}

// Each sentence starts with a space, so the result can be joined straight to the answer before it.
QString LoadBalancing::leftAloneWords(const LoadReading &reading)
{
    // The busy processes the sustained-load finding names, which the plan's own rule keeps out.
    QList<LoadProcess> busy;
    for (const LoadProcess &process : reading.processes)
        if (process.cpuPercent >= LoadPlan::movePercent && LoadPlan::leftAlone(process, reading))
            busy.append(process);
    std::stable_sort(busy.begin(), busy.end(),
                     [](const LoadProcess &a, const LoadProcess &b) { return a.cpuPercent > b.cpuPercent; });
    QString words;
    // `leftAlone` is asked again and dereferenced unchecked, which relies on the filter above
    // having found a reason for the same process and reading.
    for (const LoadProcess &process : busy.first(std::min<qsizetype>(busy.size(), 2)))
        words += u' ' + process.name + QStringLiteral(" is left alone: it ")
            + LoadPlan::leftAloneWords(*LoadPlan::leftAlone(process, reading)) + u'.';
    return words;
}

} // namespace orvane::live

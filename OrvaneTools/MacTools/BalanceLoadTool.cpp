/*
 * Moves heavy background processes into the background band and accounts for the load before and
 * after. A run reads the load, lets LoadPlan choose the processes, moves them one by one with a
 * read-back, pauses, reads again and builds the sentences, the change and the undo step from the
 * two readings. Apps quit earlier in the same run are taken from the context's records and merged
 * into the "before" figures. The process keys written into the change are what the recheck later
 * parses, so both ends must keep one format. The load assessments only read and plan; they move
 * nothing.
 */
#include "OrvaneTools/MacTools/BalanceLoadTool.h"

#include "OrvaneCore/Wording.h"
#include "OrvaneSpec/Concurrency/Clock.h"
#include "OrvaneSpec/Health/HealthScore.h"
#include "OrvaneSpec/Health/LoadPlan.h"
#include "OrvaneSpec/HealthServices/ProcessControl.h"
#include "OrvaneTools/Wording/Arguments.h"
#include "OrvaneTools/Wording/ToolWording.h"

#include <QHash>
#include <QUuid>

#include <algorithm>
#include <limits>

namespace orvane::tools {

namespace {

const QString balanceMoveParameter = QStringLiteral("move");

QString balanceTasks(qint64 count)
{
    return groupedNumber(count)
        + (count == 1 ? QStringLiteral(" background task") : QStringLiteral(" background tasks"));
}

// Counts above the largest qint64 are clamped to it, so the value still fits a signed number.
QString balanceMemory(quint64 bytes)
{
    return byteCountText(std::min<quint64>(bytes, quint64(std::numeric_limits<qint64>::max())),
                         ByteCountStyle::memory);
}

QString balancePressureWord(VitalsSnapshot::Pressure pressure)
{
    // A value outside the three enumerators gives an empty word, which would leave a gap in the
    // sentences built from it.
    switch (pressure) {
    case VitalsSnapshot::Pressure::normal:
        return QStringLiteral("normal");
    case VitalsSnapshot::Pressure::warning:
        return QStringLiteral("tight");
    case VitalsSnapshot::Pressure::critical:
        return QStringLiteral("short");
    }
    return {};
}

// The names once each, in ascending order.
QStringList balanceSortedNames(QStringList names)
{
    names.removeDuplicates();
    // QString compares by code unit, so the order is case-sensitive: "Beta" comes before "alpha".
    std::sort(names.begin(), names.end());
    return names;
}

// The names are listed once each, but the verb follows the number of processes: two kept processes
// with the same name show one name and still read "as they were".
QString balanceKeptSentence(const QStringList &kept)
{
    return QStringLiteral("The system kept ") + nameList(balanceSortedNames(kept), 12)
        + QStringLiteral(" as ") + (kept.size() == 1 ? QStringLiteral("it was") : QStringLiteral("they were"))
        + QLatin1Char('.');
}

QString balanceUpperFirst(const QString &text)
{
    return text.isEmpty() ? text : text.left(1).toUpper() + text.mid(1);
}

// Shared by planCall and runCall so both read the flag alike; a call that leaves it out counts as
// a request to move.
Expected<bool, ToolFailure> balanceMoving(const ToolCall &call, const ToolSpec &spec)
{
    const auto arguments = Arguments::make(call, spec);
    if (!arguments)
        return unexpected(arguments.error());
    const auto move = arguments->flag(balanceMoveParameter);
    if (!move)
        return unexpected(move.error());
    return move->value_or(true);
}

// The id is empty for a planned change, since the processes are not chosen yet. After a run it
// holds the keys of the moved processes, joined by commas.
Change balanceChange(QString summary, QString id)
{
    Change change;
    change.id = QUuid::createUuid();
    change.kind = Change::Kind::setting;
    change.path = BalanceLoadTool::changePath();
    change.summary = std::move(summary);
    change.item = ItemReference { QStringLiteral("system"), QStringLiteral("balance"), std::move(id) };
    return change;
}

} // namespace

// Without a clock, the member points at the system clock through an aliasing shared_ptr with no
// owner, so that clock is used but never deleted by this tool.
BalanceLoadTool::BalanceLoadTool(std::shared_ptr<ProcessControl> control, LoadTiming timing,
                                 std::shared_ptr<Clock> clock, CancellationFlag cancel)
    : m_spec(QStringLiteral("balance_load"), QStringLiteral("system"),
             QStringLiteral(
                 "Balance the load: for a slow computer, speed it up, free up memory. Moves heavy background "
                 "work onto the efficiency cores, read back."),
             QStringLiteral("Balance the load"),
             { ToolParameter { balanceMoveParameter,
                               QStringLiteral("True to move heavy background work, false only to measure"),
                               ParameterRole::flag,
                               true,
                               false,
                               false,
                               {} } },
             { Effect::controls }, RiskTier::reversibleWrite, Provenance::personal, false,
             { "balance", "speed up", "faster", "slow", "optimi*", "load" }, {}, {}, std::nullopt)
    , m_control(std::move(control))
    , m_timing(timing)
    , m_clock(clock ? std::move(clock) : std::shared_ptr<Clock>(std::shared_ptr<void>(), &Clock::system()))
    , m_cancel(std::move(cancel))
{
}

std::optional<QuitIdleAppsOutcome> BalanceLoadTool::earlierQuit(const ToolContext &context)
{
    // Steps and records are both walked from the newest back, and the first record of the right
    // kind ends the search. If that one is empty or unreadable the answer is none; an older record
    // is not tried.
    for (auto step = context.earlier.crbegin(); step != context.earlier.crend(); ++step)
        for (auto records = step->records.crbegin(); records != step->records.crend(); ++records)
            if (records->kind == QuitIdleAppsTool::recordKind())
                return records->items.isEmpty() ? std::nullopt
                                                : QuitIdleAppsOutcome::fromJSON(records->items.first());
    return std::nullopt;
}

QString BalanceLoadTool::movedSentence(const LoadBalanced &balanced)
{
    const QString tasks = balanceTasks(balanced.movedProcessCount());
    // A performance figure in the first reading is the sign that there are efficiency cores to
    // speak of; without one, the move is described as a lower priority.
    if (balanced.before.performance)
        return QStringLiteral("Moved ") + tasks + QStringLiteral(" to the efficiency cores");
    return QStringLiteral("Lowered the priority of ") + tasks;
}

QString BalanceLoadTool::putBackSentence(const LoadBalanced &balanced)
{
    return QStringLiteral("Put ") + balanceTasks(balanced.movedProcessCount())
        + QStringLiteral(" back at their usual priority");
}

QString BalanceLoadTool::nothingClosedSentence(const LoadReading &reading)
{
    return QStringLiteral("No app you haven't used in the last ")
        + LoadPlan::minutesText(LoadPlan::idleMinutes)
        + QStringLiteral(" is holding much memory, so nothing was closed. Memory pressure is ")
        + balancePressureWord(reading.pressure) + QStringLiteral(": ") + balanceMemory(reading.memoryUsed)
        + QStringLiteral(" of ") + balanceMemory(reading.memoryTotal) + QStringLiteral(" is in use.");
}

QString BalanceLoadTool::balancedSentence(const LoadReading &reading, const QList<LoadProcess> &already,
                                          bool moving, const QStringList &kept)
{
    // A call that only measures ends here, so neither the processes already in the background nor
    // the kept ones are mentioned.
    if (!moving)
        return nothingClosedSentence(reading);
    QStringList names;
    for (const LoadProcess &process : already)
        names << process.name;
    // Duplicates go before the count is taken, so two processes sharing one name read "is", not
    // "are".
    names = balanceSortedNames(names);
    QString sentence = QStringLiteral("Your computer is balanced: nothing in the background is using much.");
    if (!names.isEmpty())
        sentence = QStringLiteral("Your computer is balanced: ") + nameList(names, 3)
            + (names.size() == 1 ? QStringLiteral(" is") : QStringLiteral(" are"))
            + QStringLiteral(" in the background already, and nothing else there is using much.");
    if (!kept.isEmpty())
        sentence += QLatin1Char(' ') + balanceKeptSentence(kept);
    if (reading.pressure != VitalsSnapshot::Pressure::normal)
        sentence += QStringLiteral(" Memory is ") + balancePressureWord(reading.pressure)
            + QStringLiteral(" (") + balanceMemory(reading.memoryUsed) + QStringLiteral(" of ")
            + balanceMemory(reading.memoryTotal)
            + QStringLiteral(" in use), but every app holding much of it was used in the last ")
            + LoadPlan::minutesText(LoadPlan::idleMinutes) + QStringLiteral(", so they stay open.");
    return sentence;
}

QString BalanceLoadTool::resultSentence(const LoadBalanced &balanced, const QStringList &kept)
{
    // Sentences are kept in order of telling, while clauses collects the processor and memory
    // figures in lower case until they are capitalised and appended as sentences of their own.
    QStringList sentences;
    QStringList clauses;
    if (!balanced.moved.isEmpty()) {
        sentences << movedSentence(balanced) + QLatin1Char('.');
        const bool cores = balanced.before.performance.has_value();
        const QString subject = cores ? QStringLiteral("performance cores") : QStringLiteral("processor");
        // With no performance figure the figure for the whole processor is used, in line with the
        // subject chosen above.
        const double before = balanced.before.performance.value_or(balanced.before.processor);
        const double after = balanced.after.performance.value_or(balanced.after.processor);
        // Only a fall of at least 0.05 is told as "went from"; 40 to 39.97 is a fall of 0.03 and
        // takes the plain before-and-now wording, as does a rise from 30 to 35, where the
        // difference is negative.
        if (before - after >= 0.05)
            clauses << QStringLiteral("the ") + subject + QStringLiteral(" went from ") + percentText(before)
                    + QStringLiteral(" to ") + percentText(after) + QStringLiteral(" busy");
        else
            clauses << QStringLiteral("the ") + subject
                    + (cores ? QStringLiteral(" were ") : QStringLiteral(" was ")) + percentText(before)
                    + QStringLiteral(" busy before and ")
                    + (cores ? QStringLiteral("are ") : QStringLiteral("is ")) + percentText(after)
                    + QStringLiteral(" now");
    }
    if (!balanced.quit.isEmpty()) {
        QString clause;
        // Memory is mentioned only when apps were quit. A figure that did not fall is given as it
        // stands, with the reason, rather than as a drop.
        if (balanced.after.memoryUsed < balanced.before.memoryUsed)
            clause = QStringLiteral("memory went from ") + balanceMemory(balanced.before.memoryUsed)
                + QStringLiteral(" to ") + balanceMemory(balanced.after.memoryUsed)
                + QStringLiteral(" in use");
        else
            clause = QStringLiteral("memory is at ") + balanceMemory(balanced.after.memoryUsed)
                + QStringLiteral(" in use, as the system has not handed back what the apps held yet");
        if (balanced.before.pressure != balanced.after.pressure)
            clause += QStringLiteral(", and its pressure from ")
                + balancePressureWord(balanced.before.pressure) + QStringLiteral(" to ")
                + balancePressureWord(balanced.after.pressure);
        clauses << clause;
    }
    for (const QString &clause : clauses)
        sentences << balanceUpperFirst(clause) + QLatin1Char('.');
    if (balanced.score) {
        // Only a rise is told as a change: 70 to 82 names both numbers, while 82 to 80 or an equal
        // score gives just the later one.
        if (balanced.score->before < balanced.score->after)
            sentences << QStringLiteral("Your computer's health score went from ")
                    + QString::number(balanced.score->before) + QStringLiteral(" to ")
                    + QString::number(balanced.score->after) + QLatin1Char('.');
        else
            sentences << QStringLiteral("Your computer's health score is ")
                    + QString::number(balanced.score->after) + QLatin1Char('.');
    }
    if (!balanced.moved.isEmpty())
        sentences << QStringLiteral("The tasks stay there until you undo it or they end.");
    if (!kept.isEmpty())
        sentences << balanceKeptSentence(kept);
    return sentences.join(QLatin1Char(' '));
}

QCoro::Task<Expected<QList<Change>, ToolError>> BalanceLoadTool::planCall(ToolCall call, ToolContext)
{
    const auto moving = balanceMoving(call, m_spec);
    if (!moving)
        co_return unexpected(moving.error());
    // Measuring changes nothing, so the plan is empty. For a move, the load is not read yet and
    // the planned change stays general.
    if (!*moving)
        co_return QList<Change> {};
    co_return QList<Change> { balanceChange(
        QStringLiteral("Move heavy background work onto the efficiency cores"), QString()) };
}

// The members are used again after each suspension, so the tool must outlive the task it returned.
QCoro::Task<Expected<ToolResult, ToolError>> BalanceLoadTool::runCall(ToolCall call, ToolContext context)
{
    const auto moving = balanceMoving(call, m_spec);
    if (!moving)
        co_return unexpected(moving.error());
    const std::optional<QuitIdleAppsOutcome> earlier = earlierQuit(context);
    // This reading is both the basis of the plan and the "before" figures, so it has to precede
    // the first move. If it is missing, the call fails with nothing touched.
    const std::optional<LoadReading> first = co_await m_control->readLoad(m_timing.before);
    if (!first)
        co_return unexpected(
            ToolFailure { ToolFailure::Kind::transient,
                          QStringLiteral("The system didn't say what is running just now, so nothing was "
                                         "moved. Try again in a moment.") });
    // Quitting is switched off in this plan, as a run only moves processes;
    // assessLoad(VitalsSnapshot) is where quitting is considered.
    const LoadPlan plan(*first, *moving, LoadPlan::Quitting::never);
    QList<LoadProcess> moved;
    QStringList kept;
    for (const LoadProcess &process : plan.moves) {
        // The start time goes along with the pid because the system reuses pids, and a pid alone
        // could come to mean another process.
        const auto done = co_await m_control->setBackground(process.pid, process.started, true);
        if (!done) {
            // A process that ended in the meantime is neither moved nor kept. Any other failure
            // puts its name among those the system kept.
            if (!std::holds_alternative<ProcessControlFailure::Gone>(done.error().value))
                kept << process.name;
            continue;
        }
        // A move counts only once it is read back: true means moved, false means kept, and no
        // answer leaves the process out of both lists.
        const std::optional<bool> there = co_await m_control->isInBackground(process.pid, process.started);
        if (!there)
            continue;
        if (*there)
            moved << process;
        else
            kept << process.name;
    }

    ToolResult result;
    // Quit apps, or apps that stayed open when asked to quit, are enough to go on to the full
    // account even if no process moved. Otherwise the run ends here without a pause, a second
    // reading, a change or an undo step.
    if (moved.isEmpty() && (!earlier || (earlier->quit.isEmpty() && earlier->stillOpen.isEmpty()))) {
        result.digest = balancedSentence(*first, plan.already, *moving, kept);
        co_return result;
    }
    // Seconds become whole milliseconds, so 0.5 waits 500 ms.
    if (m_timing.settle > 0)
        co_await m_clock->sleep(std::chrono::milliseconds(qint64(m_timing.settle * 1000)), m_cancel);
    // If the second reading fails, the first stands in for it. The processor figures are then
    // equal, and resultSentence() uses its wording for no fall.
    const std::optional<LoadReading> after = co_await m_control->readLoad(m_timing.after);
    const LoadReading second = after.value_or(*first);

    LoadBalanced balanced;
    balanced.before = LoadBalanced::Figures::fromReading(*first);
    // The apps were quit before this run's first reading, which therefore already lacks their
    // memory. The memory figures from before the quitting replace it: with 14 GB then, 12 GB at
    // the first reading and 11 GB at the end, the account says 14 to 11. The processor figures
    // stay those of the first reading.
    if (earlier) {
        balanced.before.memoryUsed = earlier->before.memoryUsed;
        balanced.before.memoryTotal = earlier->before.memoryTotal;
        balanced.before.pressure = earlier->before.pressure;
        balanced.quit = earlier->quit;
        balanced.stillOpen = earlier->stillOpen;
    }
    balanced.after = LoadBalanced::Figures::fromReading(second);
    balanced.moved = LoadPlan::groupMoved(moved);
    // Both readings need a thermal state for a score; if either lacks it, there is none and
    // resultSentence() leaves that sentence out.
    if (first->thermal && second.thermal) {
        HealthScore::Reading before = HealthScore::Reading::fromLoad(*first);
        // The memory side of the earlier score is set back to before the quitting, as with the
        // figures above, so that the score covers both steps.
        if (earlier && earlier->health) {
            before.pressure = earlier->health->pressure;
            before.memoryUsed = earlier->health->memoryUsed;
            before.memoryTotal = earlier->health->memoryTotal;
            before.swapUsed = earlier->health->swapUsed;
        }
        balanced.score
            = LoadBalanced::Scores { HealthScore::fromReading(before).value,
                                     HealthScore::fromReading(HealthScore::Reading::fromLoad(second)).value };
    }
    // Only moved processes produce a change and an undo step here. When apps were quit but nothing
    // moved, the result has a digest and a card alone.
    if (!moved.isEmpty()) {
        QStringList keys;
        JSONValue::Array entries;
        // The same key goes into the change, for recheck(), and into the undo entries, where the
        // name goes with it.
        for (const LoadProcess &process : moved) {
            keys << processKey(process.pid, process.started);
            entries.push_back(JSONValue::fromPairs(
                { { "key", processKey(process.pid, process.started) }, { "name", process.name } }));
        }
        JSONValue::Array quitNames;
        for (const LoadBalanced::Closed &app : balanced.quit)
            quitNames.push_back(JSONValue(app.name));
        result.changes = { balanceChange(movedSentence(balanced), keys.join(QLatin1Char(','))) };
        result.undo
            = { undo::Domain { DomainUndo { QStringLiteral("system"), putBackSentence(balanced),
                                            JSONValue::fromPairs({ { "balance", JSONValue(entries) },
                                                                   { "quit", JSONValue(quitNames) } }) } } };
    }
    result.digest = resultSentence(balanced, kept);
    result.rich = RichResult::balance(balanced);
    co_return result;
}

QCoro::Task<QStringList> BalanceLoadTool::recheck(QList<Change> changes)
{
    QStringList sentences;
    for (const Change &change : changes) {
        // Changes without an item or of another kind are passed over. A planned change with an
        // empty id splits into no pieces and so yields no sentence.
        if (!change.item || change.item->kind != QStringLiteral("balance"))
            continue;
        for (const QString &piece : change.item->id.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const auto key = parseProcessKey(piece);
            if (!key)
                continue;
            const std::optional<bool> there = co_await m_control->isInBackground(key->first, key->second);
            // Only a definite "no" is reported. A missing answer says nothing about the move, so
            // it adds no sentence.
            if (there == std::optional(false))
                sentences << QStringLiteral("The process ") + QString::number(key->first)
                        + QStringLiteral(" is not in the background when read again.");
        }
    }
    co_return sentences;
}

QCoro::Task<LoadReading> BalanceLoadTool::assessLoad()
{
    // The same window as the first reading of a run, so the figures are gathered the same way.
    const std::optional<LoadReading> reading = co_await m_control->readLoad(m_timing.before);
    co_return reading.value_or(LoadReading {});
}

QCoro::Task<bool> BalanceLoadTool::assessLoad(VitalsSnapshot snapshot)
{
    // A window of 0 is asked for because the processor shares are brought in from the snapshot; a
    // failed reading answers false.
    std::optional<LoadReading> reading = co_await m_control->readLoad(0);
    if (!reading)
        co_return false;
    QHash<qint32, double> shares;
    const auto note = [&](const VitalsSnapshot::Process &process) {
        // A process may be in both lists of the snapshot, and the larger share wins: 40 in one and
        // 55 in the other gives 55.
        shares[process.pid] = std::max(shares.value(process.pid, 0.0), process.cpuPercent);
    };
    for (const VitalsSnapshot::Process &process : snapshot.topProcesses)
        note(process);
    if (snapshot.heaviestProcesses)
        for (const VitalsSnapshot::Process &process : *snapshot.heaviestProcesses)
            note(process);
    // The snapshot can only raise a share. A process it does not list is looked up as 0 and keeps
    // the figure from the reading.
    for (LoadProcess &process : reading->processes)
        process.cpuPercent = std::max(process.cpuPercent, shares.value(process.pid, 0.0));
    // Unlike the plan of a run, this one may also pick apps to quit when memory is under pressure,
    // so the answer can be true with no process to move.
    const LoadPlan plan(*reading, true, LoadPlan::Quitting::underPressure);
    co_return !plan.moves.isEmpty() || !plan.quits.isEmpty();
}

} // namespace orvane::tools

/*
 * Serves the routines page from copies of the keeper's lists and passes the user's actions on to
 * the keeper. The invokable methods start coroutines and drop the tasks; those coroutines await
 * the keeper, then reload() swaps in both lists and announces them. follow() does the same for
 * changes the keeper announces, for as long as its stream lasts. Since the page can be destroyed
 * while a coroutine waits, they hold a weak pointer to it and check that before touching members
 * again.
 */
#include "OrvaneAgentUI/Routines/RoutinesPageState.h"

#include "OrvaneAgentUI/Routines/RoutinesWords.h"

#include <QPointer>
#include <QTimeZone>

namespace orvane::agentui {

namespace {

// More runs are read than the page shows: log() gives up to 30, runRows() the first 12.
constexpr int routinesPageRunsAsked = 30;
constexpr int routinesPageRunsShown = 12;

} // namespace

// The members after m_options are filled from it, not from the moved-from parameter; this relies
// on m_options being declared before them.
RoutinesPageState::RoutinesPageState(RoutineKeeping &keeper, Options options, QObject *parent)
    : QObject(parent)
    , m_keeper(keeper)
    , m_options(std::move(options))
    , m_words(m_options.words.value_or(WhenWords(QTimeZone::systemTimeZone(), QLocale())))
    , m_entries(m_options.entries)
    , m_log(m_options.runs)
{
}

RoutinesPageState::~RoutinesPageState()
{
    // Cancels the stream that follow() may still be waiting on, so that it is not left listening
    // for a page that is gone.
    disappear();
}

QString RoutinesPageState::whenText(const RoutineTrigger &trigger) const
{
    return trigger.sentence(m_words);
}

QString RoutinesPageState::headingLine() const
{
    return RoutinesWords::line(m_entries, m_words);
}

void RoutinesPageState::setSentence(const QString &sentence)
{
    // Without this check, a text field bound both ways would set off a signal for a value it
    // already has.
    if (m_sentence == sentence)
        return;
    m_sentence = sentence;
    emit typingChanged();
}

QString RoutinesPageState::placeholder() const
{
    return RoutinesWords::placeholder();
}

std::optional<RoutineReading> RoutinesPageState::reading() const
{
    const QString trimmed = m_sentence.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    // Nothing is cached: the hint, its symbol, canMake() and makeRoutine() each have the sentence
    // read afresh, so they go by the text as it is at that moment.
    return m_keeper.read(trimmed);
}

QString RoutinesPageState::hintText() const
{
    if (m_said)
        return *m_said;
    const std::optional<RoutineReading> read = reading();
    if (!read)
        return RoutinesWords::hint();
    // A trigger worded "Every Friday at 5" with the work "tidy Downloads" shows as "Every Friday
    // at 5: tidy Downloads".
    if (const auto *made = std::get_if<routineReading::Made>(&*read))
        return whenText(made->trigger) + QStringLiteral(": ") + made->work;
    // The full stop is added where it is lacking, so the hint does not end in two.
    if (const auto *unclear = std::get_if<routineReading::Unclear>(&*read))
        return unclear->text.endsWith(u'.') ? unclear->text : unclear->text + u'.';
    return RoutinesWords::notWhen();
}

QString RoutinesPageState::hintSymbol() const
{
    const std::optional<RoutineReading> read = reading();
    if (!read)
        return QStringLiteral("text.bubble");
    return std::holds_alternative<routineReading::Made>(*read) ? QStringLiteral("checkmark.circle")
                                                               : QStringLiteral("questionmark.circle");
}

bool RoutinesPageState::canMake() const
{
    const std::optional<RoutineReading> read = reading();
    return read && std::holds_alternative<routineReading::Made>(*read);
}

QVariantList RoutinesPageState::routineRows() const
{
    QVariantList rows;
    for (const RoutineEntry &entry : m_entries) {
        // The three last-run keys get empty values here, so a row has the same keys whether or not
        // the routine has run.
        QVariantMap row {
            { QStringLiteral("id"), entry.routine.id.toString(QUuid::WithoutBraces) },
            { QStringLiteral("when"), whenText(entry.routine.trigger) },
            { QStringLiteral("work"), entry.routine.workTitle() },
            { QStringLiteral("next"), RoutinesWords::next(entry, m_words) },
            { QStringLiteral("paused"), entry.routine.isPaused },
            { QStringLiteral("isArrival"), entry.routine.trigger.isArrival() },
            { QStringLiteral("lastRun"), QString() },
            { QStringLiteral("lastSymbol"), QString() },
            { QStringLiteral("waiting"), false },
        };
        if (entry.lastRun) {
            row.insert(QStringLiteral("lastRun"), RoutinesWords::lastRun(*entry.lastRun, m_words));
            row.insert(QStringLiteral("lastSymbol"), RoutinesWords::resultSymbol(entry.lastRun->result));
            row.insert(QStringLiteral("waiting"), entry.lastRun->result == RoutineRun::Result::waiting);
        }
        rows.append(row);
    }
    return rows;
}

QVariantList RoutinesPageState::runRows() const
{
    QVariantList rows;
    // mid() stops at the end of the list, so fewer than twelve runs are no special case.
    for (const RoutineRun &run : m_log.mid(0, routinesPageRunsShown)) {
        // Runs outlive their routine, so the search may find nothing; the end iterator is tested
        // before it is used for the title.
        const auto entry = std::find_if(m_entries.cbegin(), m_entries.cend(), [&run](const RoutineEntry &e) {
            return e.routine.id == run.routine;
        });
        QString title = entry == m_entries.cend() ? QStringLiteral("A routine since deleted")
                                                  : whenText(entry->routine.trigger);
        title += QStringLiteral(" · ") + RoutinesWords::dayAndTime(run.started, m_words);
        if (run.item)
            title += QStringLiteral(" · ") + RoutinesWords::lastComponent(*run.item);
        // A run that has a waiting text shows that, otherwise what it said.
        rows.append(QVariantMap {
            { QStringLiteral("id"), run.id.toString(QUuid::WithoutBraces) },
            { QStringLiteral("symbol"), RoutinesWords::resultSymbol(run.result) },
            { QStringLiteral("title"), title },
            { QStringLiteral("text"), run.waiting.value_or(run.said) },
        });
    }
    return rows;
}

QString RoutinesPageState::emptyText() const
{
    return RoutinesWords::empty();
}

QString RoutinesPageState::note() const
{
    return m_options.whileClosed ? RoutinesWords::runsWhileClosed() : RoutinesWords::runsWhileOpen();
}

QString RoutinesPageState::noteSymbol() const
{
    return m_options.whileClosed ? QStringLiteral("moon") : QStringLiteral("macwindow");
}

QString RoutinesPageState::deleteTitle() const
{
    if (!m_deleting)
        return {};
    return QStringLiteral("Delete “") + whenText(m_deleting->routine.trigger) + QStringLiteral("”?");
}

QString RoutinesPageState::deleteMessage() const
{
    return QStringLiteral("It stops running. What it did stays done, and its runs stay listed.");
}

QCoro::Task<> RoutinesPageState::reload()
{
    // The page may be destroyed during either wait below, so the pointer is tested after each of
    // them, before a member is read or written.
    const QPointer<RoutinesPageState> guard(this);
    RoutineKeeping &keeper = m_keeper;
    QList<RoutineEntry> entries = co_await keeper.entries();
    if (!guard)
        co_return;
    QList<RoutineRun> runs = co_await keeper.runs(routinesPageRunsAsked);
    if (!guard)
        co_return;
    // Both at once; a reading that finishes later replaces this one whole.
    m_entries = std::move(entries);
    m_log = std::move(runs);
    emit listsChanged();
}

QCoro::Task<> RoutinesPageState::makeRoutine()
{
    const QPointer<RoutinesPageState> guard(this);
    const std::optional<RoutineReading> read = reading();
    // Points into read, which lives in the coroutine's frame and so stays valid across the wait
    // for the keeper.
    const auto *made = read ? std::get_if<routineReading::Made>(&*read) : nullptr;
    if (!made)
        co_return;
    const Expected<Routine, RoutineFailure> result
        = co_await m_keeper.make(made->trigger, made->work, m_sentence);
    if (!guard)
        co_return;
    if (result) {
        // Cleared directly, not through setSentence(), so the emptied field and the new message
        // are announced together by the one signal below.
        m_sentence.clear();
        m_said = QStringLiteral("Made: ") + whenText(result->trigger) + QStringLiteral(", ") + result->work
            + u'.';
    } else {
        // The sentence stays as typed, so that it can be put right.
        m_said = result.error().message;
    }
    emit typingChanged();
    // Runs after a failure as well, so the lists match the keeper either way.
    co_await reload();
}

QCoro::Task<> RoutinesPageState::setPaused(int row, bool paused)
{
    if (row < 0 || row >= m_entries.size())
        co_return;
    const QPointer<RoutinesPageState> guard(this);
    // A copy, because a reload during the wait can replace m_entries and leave a reference into it
    // dangling.
    const Routine routine = m_entries.at(row).routine;
    co_await m_keeper.setPaused(routine, paused);
    if (guard)
        co_await reload();
}

QCoro::Task<> RoutinesPageState::deleteAsked()
{
    if (!m_deleting)
        co_return;
    const QPointer<RoutinesPageState> guard(this);
    // A copy, because cancelDelete() can empty m_deleting while the keeper is still at work.
    const Routine routine = m_deleting->routine;
    // A refusal is not reported: the lists read next show what the keeper holds.
    [[maybe_unused]] const Expected<Done, RoutineFailure> removed = co_await m_keeper.remove(routine);
    if (!guard)
        co_return;
    // Closes the question once the keeper has answered, so deleteTitle() keeps its text until
    // then; if the user has cancelled meanwhile, this does nothing.
    cancelDelete();
    co_await reload();
}

QCoro::Task<> RoutinesPageState::follow()
{
    const QPointer<RoutinesPageState> guard(this);
    // Asked for before the first reading, so that a change made meanwhile still leads to another.
    auto changes = std::make_shared<EveryValueStream<QUuid>>(m_keeper.changes());
    // The page and this coroutine share the stream: disappear() can let go of its share while the
    // loop still waits on the other.
    m_changes = changes;
    co_await reload();
    while (guard) {
        // No value means that the stream has ended, and following ends with it.
        const std::optional<QUuid> change = co_await changes->next();
        if (!change || !guard)
            co_return;
        co_await reload();
    }
}

void RoutinesPageState::appear()
{
    // A held stream marks that the page is already following, so a repeated appear() does not
    // start a second loop. A QCoro task runs at once up to its first wait, so follow() has set
    // m_changes before this method returns.
    if (m_changes)
        return;
    [[maybe_unused]] QCoro::Task<> following = follow();
}

void RoutinesPageState::disappear()
{
    // The member is emptied before the cancel, so a second call finds nothing to do and a later
    // appear() can start afresh.
    if (const std::shared_ptr<EveryValueStream<QUuid>> changes = std::exchange(m_changes, nullptr))
        changes->cancel();
}

void RoutinesPageState::make()
{
    [[maybe_unused]] QCoro::Task<> making = makeRoutine();
}

void RoutinesPageState::togglePause(int row)
{
    // Checked here too, because the entry is read for its present state before setPaused() makes
    // its own check.
    if (row < 0 || row >= m_entries.size())
        return;
    [[maybe_unused]] QCoro::Task<> pausing = setPaused(row, !m_entries.at(row).routine.isPaused);
}

void RoutinesPageState::askToDelete(int row)
{
    if (row < 0 || row >= m_entries.size())
        return;
    // The whole entry is kept rather than the row number, so a reload that moves the rows does not
    // change which routine the question is about.
    m_deleting = m_entries.at(row);
    emit deletingChanged();
}

void RoutinesPageState::confirmDelete()
{
    [[maybe_unused]] QCoro::Task<> deleting = deleteAsked();
}

void RoutinesPageState::cancelDelete()
{
    if (!m_deleting)
        return;
    m_deleting.reset();
    emit deletingChanged();
}

void RoutinesPageState::doItNow(int row)
{
    if (row < 0 || row >= m_entries.size() || !m_options.onAsk)
        return;
    const RoutineEntry &entry = m_entries.at(row);
    QString request = entry.routine.work;
    // The item goes on a line of its own: the work "File this" and the item "/home/a/x.pdf" give
    // "File this", a line break and the path.
    if (entry.lastRun && entry.lastRun->item)
        request += u'\n' + *entry.lastRun->item;
    m_options.onAsk(request);
}

} // namespace orvane::agentui

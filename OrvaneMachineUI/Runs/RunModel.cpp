/*
 * Keeps the runs' states in step with the engine and tells the view what changed. Events reach it
 * through coroutines, one on the engine's own stream and one for each run started or adopted here,
 * and gather in one pending list that `flush` folds into the runs in a single pass. Runs are held
 * newest first, while the thread holds ids oldest first. Stopping, answering and putting back
 * flush before they look at a run, so they judge it with the waiting events counted in. After a
 * change to the runs, `recompute` derives the working, asking, count and activity values again.
 */
#include "OrvaneMachineUI/Runs/RunModel.h"

#include "OrvaneDesign/Chrome/Chrome.h"
#include "OrvaneDesign/Prompt/RequestListing.h"
#include "OrvaneSpec/Concurrency/Clock.h"
#include "OrvaneSpec/Concurrency/ThreadMailbox.h"

#include <algorithm>

namespace orvane::machineui {

namespace {

QString runModelTrimmed(const QString &text)
{
    return text.trimmed();
}

// Resumes the task on a later turn of this thread's event loop, as a task started now would begin.
struct RunModelLater {
    // The coroutine body runs at once up to its first suspension, so suspending here lets the
    // constructor or `watchRun` finish before the stream is read.
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> task) const
    {
        ThreadMailbox::current().post([task] { task.resume(); });
    }
    void await_resume() const noexcept { }
};

// Tells whether the value really changed, so callers signal real changes alone; the field already
// holds the new value when the signal goes out.
template <typename T> bool runModelSet(T &field, const T &value)
{
    if (field == value)
        return false;
    field = value;
    return true;
}

} // namespace

RunModel::RunModel(Engine &engine, Clock &clock, QObject *parent)
    : QObject(parent)
    , m_engine(engine)
    , m_clock(clock)
{
    // Shared with the coroutine, which keeps the stream and its flag alive even after the model is
    // gone.
    m_listener = std::make_shared<Following>(Following { m_engine.events(), CancellationFlag() });
    [[maybe_unused]] QCoro::Task<> listening = listen(QPointer<RunModel>(this), m_listener);
}

RunModel::~RunModel()
{
    const auto end = [](const std::shared_ptr<Following> &following) {
        // The flag is set before the stream is cancelled: a watcher woken by the cancelled stream
        // then returns, instead of taking it for the run's end and calling `runEnded` on a model
        // being destroyed.
        following->cancel.cancel();
        following->stream.cancel();
    };
    if (m_listener)
        end(m_listener);
    for (const std::shared_ptr<Following> &watcher : std::as_const(m_watchers))
        end(watcher);
}

void RunModel::setHeld(bool held)
{
    if (runModelSet(m_isHeld, held))
        emit isHeldChanged();
}

void RunModel::setAgentUnavailable(std::optional<AgentAvailability> availability)
{
    if (runModelSet(m_agentUnavailable, availability))
        emit agentUnavailableChanged();
}

// Does not derive the working and asking values again; callers follow it with `recompute`.
void RunModel::setCurrentID(std::optional<QUuid> id)
{
    if (runModelSet(m_currentID, id))
        emit currentIDChanged();
}

// The pointer leads into `m_runs`, so it holds good until that list next changes; null for an
// unknown id.
const RunState *RunModel::run(QUuid id) const
{
    const auto found
        = std::find_if(m_runs.cbegin(), m_runs.cend(), [&](const RunState &r) { return r.id == id; });
    return found == m_runs.cend() ? nullptr : &*found;
}

RunState *RunModel::mutableRun(QUuid id)
{
    const auto found
        = std::find_if(m_runs.begin(), m_runs.end(), [&](const RunState &r) { return r.id == id; });
    return found == m_runs.end() ? nullptr : &*found;
}

const RunState *RunModel::current() const
{
    return m_currentID ? run(*m_currentID) : nullptr;
}

std::optional<qsizetype> RunModel::indexOfRun(QUuid id) const
{
    for (qsizetype i = 0; i < m_runs.size(); ++i)
        if (m_runs[i].id == id)
            return i;
    return std::nullopt;
}

QList<RunState> RunModel::threadRuns() const
{
    QList<RunState> shown;
    for (const QUuid &id : m_thread)
        if (const RunState *state = run(id))
            shown.append(*state);
    return shown;
}

// The first ended run in a newest-first list: the latest started among those that ended, not
// necessarily the last to end.
const RunState *RunModel::latestEnded() const
{
    const auto found
        = std::find_if(m_runs.cbegin(), m_runs.cend(), [](const RunState &r) { return r.hasEnded(); });
    return found == m_runs.cend() ? nullptr : &*found;
}

// Looks at the thread's last run alone. If that one is still going or ended without a receipt,
// there is no context, even when an earlier run has one.
std::optional<TurnContext> RunModel::followUpContext() const
{
    if (m_thread.isEmpty())
        return std::nullopt;
    const RunState *last = run(m_thread.last());
    if (!last || !last->hasEnded() || !last->receipt)
        return std::nullopt;
    return last->receipt->context;
}

std::optional<FollowUp> RunModel::pendingFollowUp() const
{
    const std::optional<TurnContext> context = followUpContext();
    return context ? context->followUp : std::nullopt;
}

void RunModel::recompute()
{
    // Everything is read from the run before the first signal, since a slot may change `m_runs`
    // and leave `now` dangling.
    const RunState *now = current();
    const bool working = now && !now->hasEnded();
    const bool asking = now && now->waitingQuestion();
    const int held = int(m_runs.size());
    const design::OrbActivity activity = now ? now->orbActivity() : design::OrbActivity::idle;
    if (runModelSet(m_isWorking, working))
        emit isWorkingChanged();
    if (runModelSet(m_isAsking, asking))
        emit isAskingChanged();
    if (runModelSet(m_count, held))
        emit countChanged();
    if (runModelSet(m_activity, activity))
        emit activityChanged();
    design::OrvaneActivity &shared = design::OrvaneActivity::shared();
    if (shared.isWorking() != m_isWorking)
        shared.setWorking(m_isWorking);
}

// Returns nothing when the trimmed request is empty, a run is working or the model is held.
std::optional<QUuid> RunModel::ask(const QString &request, const QList<DuplicateGroup> &duplicates,
                                   const std::optional<AttachedText> &attached, bool followUp,
                                   const std::optional<QString> &page)
{
    const QString trimmed = runModelTrimmed(request);
    if (trimmed.isEmpty() || m_isWorking || m_isHeld)
        return std::nullopt;
    // A request that brings duplicate groups starts without the earlier context, as does one with
    // attached text, whose start call takes none.
    const std::optional<TurnContext> context
        = followUp && duplicates.isEmpty() ? followUpContext() : std::nullopt;
    Run started
        = attached ? m_engine.startWithAttachedText(trimmed, *attached) : m_engine.start(trimmed, context);
    const QUuid id = started.id;
    // The run is listed before `watchRun` begins, because `flush` folds no event whose run it
    // cannot find.
    m_runs.prepend(
        RunState(id, started.request, m_clock.wallNow(), duplicates, std::nullopt, std::nullopt, page));
    m_thread.append(id);
    emit runsChanged();
    emit threadChanged();
    setCurrentID(id);
    recompute();
    watchRun(std::move(started));
    return id;
}

std::optional<QUuid> RunModel::askWithFiles(const QString &text, const QList<QUrl> &files,
                                            const std::optional<AttachedText> &attached)
{
    // Text alone continues the conversation; files or attached text make it a fresh request.
    return ask(design::RequestListing::prompt(text, files), {}, attached, files.isEmpty() && !attached);
}

// A run already held is left as it is, so following it twice adds no second entry or watcher.
// Unlike `ask`, this takes a run while another works, and the adopted one becomes current.
void RunModel::adopt(RunState state, Run run)
{
    if (this->run(state.id))
        return;
    const QUuid id = state.id;
    m_runs.prepend(std::move(state));
    m_thread.append(id);
    emit runsChanged();
    emit threadChanged();
    setCurrentID(id);
    recompute();
    watchRun(std::move(run));
}

void RunModel::followRoutineRun(Run run, const std::optional<QString> &routine)
{
    RunState state(run.id, run.request, m_clock.wallNow(), {}, routine);
    adopt(std::move(state), std::move(run));
}

void RunModel::followShortcutRun(Run run, const std::optional<QString> &shortcut)
{
    RunState state(run.id, run.request, m_clock.wallNow(), {}, std::nullopt, shortcut);
    adopt(std::move(state), std::move(run));
}

void RunModel::stop()
{
    // The waiting events may already have ended the run, which the check below must see.
    flush();
    if (!m_currentID)
        return;
    RunState *state = mutableRun(*m_currentID);
    if (!state || state->hasEnded())
        return;
    state->markStopping();
    emit runsChanged();
    recompute();
    [[maybe_unused]] QCoro::Task<> stopping = m_engine.stop(state->id);
}

void RunModel::answer(QUuid request, bool granted)
{
    flush();
    // Searches all runs, not just the current one; an answer to a request that no run is waiting
    // on is dropped.
    const auto found = std::find_if(m_runs.begin(), m_runs.end(), [&](const RunState &r) {
        const RunState::Question *waiting = r.waitingQuestion();
        return waiting && waiting->request.id == request;
    });
    if (found == m_runs.end())
        return;
    found->recordAnswer(request, granted);
    emit runsChanged();
    recompute();
    [[maybe_unused]] QCoro::Task<> answering = m_engine.answer(request, granted);
}

void RunModel::newConversation()
{
    flush();
    if (m_isWorking || m_thread.isEmpty())
        return;
    // The runs themselves stay in `m_runs`, so `reveal` can bring one back into the thread.
    m_thread.clear();
    emit threadChanged();
    setCurrentID(std::nullopt);
    if (runModelSet(m_revealed, std::optional<Reveal>()))
        emit revealedChanged();
    recompute();
}

void RunModel::reveal(QUuid id)
{
    if (!run(id))
        return;
    if (!m_thread.contains(id)) {
        QList<QUuid> widened;
        // Walks from oldest to newest, so the thread's last id stays its newest run, as
        // `followUpContext` expects. With runs C, B, A and the thread holding C, revealing A gives
        // A, C; B stays out.
        for (auto it = m_runs.crbegin(); it != m_runs.crend(); ++it)
            if (it->id == id || m_thread.contains(it->id))
                widened.append(it->id);
        m_thread = widened;
        emit threadChanged();
    }
    // The serial grows so that revealing the same run twice gives two different values, 1 and then
    // 2.
    m_revealed = Reveal { id, m_revealed ? m_revealed->serial + 1 : 1 };
    emit revealedChanged();
}

void RunModel::attach(const QList<QUrl> &files)
{
    if (files.isEmpty())
        return;
    m_waitingAttachments.append(files);
    ++m_attachRequests;
    emit attachRequestsChanged();
    requestAskFocus();
}

void RunModel::requestAskFocus()
{
    ++m_askFocusRequests;
    emit askFocusRequestsChanged();
}

QList<QUrl> RunModel::takeWaitingAttachments()
{
    // Empties the list as it hands it over, so a second call gets none of the same files.
    return std::exchange(m_waitingAttachments, {});
}

QString RunModel::undoFailureMessage(const UndoError &error)
{
    const QString sentence = error.errorDescription().trimmed();
    if (!sentence.isEmpty())
        return sentence;
    return QStringLiteral("Nothing was put back. Try again in a moment.");
}

QCoro::Task<> RunModel::putBack(QUuid id)
{
    flush();
    RunState *state = mutableRun(id);
    if (!state || !state->canPutBack())
        co_return;
    state->beginPutBack();
    emit runsChanged();
    recompute();

    QPointer<RunModel> guard(this);
    Engine &engine = m_engine;
    Expected<QList<Change>, UndoError> outcome = co_await engine.putBack(id);
    if (!guard)
        co_return;
    // Looked up again because the list may have changed during the wait, which makes the earlier
    // pointer unusable.
    state = mutableRun(id);
    if (outcome) {
        const QList<Change> restored = *outcome;
        if (state)
            state->putBackSucceeded(restored);
        emit runsChanged();
        recompute();
        if (onPutBack)
            onPutBack(id, restored);
        if (!restored.isEmpty() && onFilesBack)
            onFilesBack(restored);
        co_return;
    }
    const UndoError &error = outcome.error();
    const QString sentence = undoFailureMessage(error);
    // Part of the changes came back, so the hooks hear of those just as after a full success; for
    // other failures neither hook is called.
    if (error.reason == UndoError::Reason::incomplete) {
        if (state)
            state->putBackIncomplete(error.restored, sentence);
        emit runsChanged();
        recompute();
        if (onPutBack)
            onPutBack(id, error.restored);
        if (!error.restored.isEmpty() && onFilesBack)
            onFilesBack(error.restored);
        co_return;
    }
    if (state)
        state->putBackFailed(sentence);
    emit runsChanged();
    recompute();
}

QCoro::Task<> RunModel::listen(QPointer<RunModel> model, std::shared_ptr<Following> following)
{
    co_await RunModelLater {};
    while (!following->cancel.isCancelled()) {
        const std::optional<EngineEvent> event = co_await following->stream.next();
        if (!event || following->cancel.isCancelled())
            co_return;
        if (model)
            model->enqueue(*event);
    }
}

QCoro::Task<> RunModel::watch(QPointer<RunModel> model, QUuid run, std::shared_ptr<Following> following,
                              PicturePreloader preload)
{
    co_await RunModelLater {};
    while (!following->cancel.isCancelled()) {
        const std::optional<EngineEvent> event = co_await following->stream.next();
        if (following->cancel.isCancelled())
            co_return;
        if (!event)
            break;
        if (const auto *card = std::get_if<engineEvent::ResultCard>(&event->kind); card && preload) {
            // Awaited before the card's event is queued, so its pictures are loaded first. Later
            // events of this stream wait behind it and keep their order.
            co_await preload(card->card);
            if (following->cancel.isCancelled())
                co_return;
        }
        if (model)
            model->enqueue(*event);
    }
    // Reached when the stream ends by itself; a cancelled watcher has returned above.
    if (model)
        model->runEnded(run);
}

void RunModel::watchRun(Run run)
{
    auto following = std::make_shared<Following>(Following { std::move(run.events), CancellationFlag() });
    m_watchers.insert(run.id, following);
    [[maybe_unused]] QCoro::Task<> watching
        = watch(QPointer<RunModel>(this), run.id, following, m_preloadPictures);
}

void RunModel::enqueue(const EngineEvent &event)
{
    m_pending.append(event);
    // The window counts from the first event of a batch; later ones join it without extending it,
    // so a steady flow cannot put the flush off.
    if (!m_flushing)
        startFlushWait();
}

void RunModel::startFlushWait()
{
    CancellationFlag cancel;
    // Set before the wait starts: were it set after a wait that finished at once, it would stay
    // set with no wait behind it, and `enqueue` would start no other.
    m_flushing = cancel;
    [[maybe_unused]] QCoro::Task<> waiting = waitAndFlush(QPointer<RunModel>(this), m_clock, cancel);
}

QCoro::Task<> RunModel::waitAndFlush(QPointer<RunModel> model, Clock &clock, CancellationFlag cancel)
{
    co_await clock.sleep(batchWindow, cancel);
    if (model)
        model->flush();
}

void RunModel::flush()
{
    // A cancelled wait may resume at once and flush in turn: the flag is let go first.
    if (const std::optional<CancellationFlag> waiting = std::exchange(m_flushing, std::nullopt))
        waiting->cancel();
    if (m_pending.isEmpty())
        return;
    QList<EngineEvent> batch;
    // Slots and hooks called below may queue new events; those land in `m_pending`, not in the
    // list being walked.
    batch.swap(m_pending);
    bool folded = false;
    for (const EngineEvent &event : batch) {
        RunState *state = mutableRun(event.run);
        if (!state)
            continue;
        const int before = state->lastSeq;
        state->apply(event);
        // An event that leaves `lastSeq` as it was does not count as a change, so a batch of such
        // events sends no `runsChanged`.
        folded = folded || state->lastSeq != before;
    }
    if (folded)
        emit runsChanged();
    recompute();
    // The hook gets the whole batch, events of unknown runs included, once the states and derived
    // values are up to date.
    if (onEvent)
        for (const EngineEvent &event : batch)
            onEvent(event);
    // The next batch reuses the room of this one.
    if (m_pending.isEmpty()) {
        // Done with nothing newly queued, since the swap would otherwise discard those events.
        batch.clear();
        m_pending.swap(batch);
    }
}

void RunModel::runEnded(QUuid id)
{
    // A receipt may still wait in the batch; it must be folded before the run is closed as one
    // without a receipt.
    flush();
    m_watchers.remove(id);
    if (RunState *state = mutableRun(id)) {
        const bool had = state->hasEnded();
        state->endWithoutReceipt();
        if (!had)
            emit runsChanged();
    }
    recompute();
}

} // namespace orvane::machineui

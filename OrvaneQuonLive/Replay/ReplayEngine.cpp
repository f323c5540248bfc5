/*
 * Plays recorded runs in place of a live engine, one for each start, whatever the request says.
 * Events go to the run's own channel and to the engine-wide one, in one of three ways: all at
 * once, with their recorded gaps, or held until the person answers or stops. Held runs stay in
 * m_playing, where answer and stop find them and call playOn to go on. The calls received are
 * noted in m_calls.
 */
#include "OrvaneQuonLive/Replay/ReplayEngine.h"

#include "OrvaneSpec/Concurrency/Clock.h"

namespace orvane::live {

// One run being played: its own channel and the engine's, shared with the playing coroutine so that either
// may end first.
struct ReplayEngine::Playing {
    EveryValueChannel<EngineEvent> channel;
    std::shared_ptr<EveryValueChannel<EngineEvent>> all;
    CancellationFlag cancel;
    // Set only for a run that holds for the person; stop finds the run by it.
    QUuid run;
    QList<EngineEvent> held; // what waits for the person
    bool finishes = true; // the stream ends once everything held is played
    std::optional<QUuid> question; // the question the held events wait for
    // Set when a cancelled ending is next; it stays set, so that the next playOn lets the ending
    // through.
    bool waitsForStop = false;

    void publish(const EngineEvent &event)
    {
        channel.publish(event);
        all->publish(event);
    }
};

namespace {

QCoro::Task<> replayWithGaps(std::shared_ptr<ReplayEngine::Playing> playing, QList<EngineEvent> events,
                             bool finish, Clock &clock)
{
    for (qsizetype i = 0; i < events.size(); ++i) {
        if (i > 0) {
            // The wait is the difference between the recorded times: events at 0, 40 and 100 ms
            // wait 40 ms, then 60 ms. The first is published without a wait.
            const auto gap = std::chrono::milliseconds(events[i - 1].at.msecsTo(events[i].at));
            // A sleep cut short by the cancel flag ends the playing here, with the remaining
            // events unpublished and the channel not finished.
            const bool slept = co_await clock.sleep(gap, playing->cancel);
            if (!slept)
                co_return;
        }
        playing->publish(events[i]);
    }
    if (finish)
        playing->channel.finish();
}

} // namespace

ReplayEngine::ReplayEngine(QList<RecordedRun> runs, Options options, Clock &clock)
    : m_runs(std::move(runs))
    , m_options(options)
    , m_clock(clock)
    , m_all(std::make_shared<EveryValueChannel<EngineEvent>>())
{
}

// Cancels the sleeps of runs played with gaps. Their coroutines share ownership of the Playing and
// both channels, so what they hold stays valid until they end.
ReplayEngine::~ReplayEngine()
{
    for (const auto &playing : m_playing)
        playing->cancel.cancel();
}

QString ReplayEngine::nothingLeftAnswer()
{
    return QStringLiteral("No recorded run is left to play.");
}

Run ReplayEngine::play(const QString &request)
{
    m_calls.requests.append(request);
    // With the recordings used up, a start still gets a complete run: a start event and a receipt
    // with the outcome `unable`.
    if (m_next >= m_runs.size()) {
        Run run { QUuid::createUuid(), request, {} };
        EveryValueChannel<EngineEvent> channel;
        run.events = channel.subscribe();
        const Receipt receipt(Outcome::unable, nothingLeftAnswer(), {}, false, std::nullopt, 0, 0, {}, 0, 0,
                              {}, std::nullopt);
        const QDateTime now = m_clock.wallNow();
        for (const EngineEvent &event :
             { EngineEvent { run.id, 0, now, Lane::intake, engineEvent::RunStarted { request } },
               EngineEvent { run.id, 1, now, Lane::composer, engineEvent::RunFinished { receipt } } }) {
            channel.publish(event);
            m_all->publish(event);
        }
        return run;
    }

    const RecordedRun &recorded = m_runs[m_next++];
    QList<EngineEvent> events = recorded.events;
    // stopAfter is the index of the last event to play: 2 plays three events. If the recording has
    // just those three, nothing is cut and the stream finishes as usual.
    const bool cut = m_options.stopAfter && *m_options.stopAfter + 1 < events.size();
    if (cut)
        events = events.mid(0, *m_options.stopAfter + 1);

    auto playing = std::make_shared<Playing>();
    playing->all = m_all;
    // Subscribed before anything is published, since without gaps the events may all be out before
    // this method returns.
    Run run { recorded.id, recorded.request(), playing->channel.subscribe() };
    // Left working, its stream stays open for as long as the engine; played with gaps, the engine's end
    // stops it.
    if (cut || m_options.withGaps)
        m_playing.append(playing);
    if (m_options.withGaps) {
        // Not awaited, so play returns while the coroutine goes on by itself.
        replayWithGaps(playing, std::move(events), !cut, m_clock);
    } else if (m_options.holdsForPerson) {
        m_playing.append(playing);
        playing->run = recorded.id;
        playing->held = std::move(events);
        playing->finishes = !cut;
        playOn(*playing);
    } else {
        for (const EngineEvent &event : events)
            playing->publish(event);
        if (!cut)
            playing->channel.finish();
    }
    return run;
}

// Publishes held events until one needs the person: just after a question, or just before a
// cancelled ending. The rest stay held for the next call from answer or stop.
void ReplayEngine::playOn(Playing &playing)
{
    // Cleared first, so a second answer to the same question finds no run and plays nothing.
    playing.question.reset();
    while (!playing.held.isEmpty()) {
        const EngineEvent &next = playing.held.first();
        const auto *finished = std::get_if<engineEvent::RunFinished>(&next.kind);
        if (finished && finished->receipt.outcome == Outcome::cancelled && !playing.waitsForStop) {
            playing.waitsForStop = true;
            return;
        }
        const EngineEvent event = playing.held.takeFirst();
        playing.publish(event);
        if (const auto *asked = std::get_if<engineEvent::ApprovalRequested>(&event.kind)) {
            playing.question = asked->request.id;
            return;
        }
    }
    // A run cut by stopAfter gets here too, but its stream stays open as if the run were still
    // working.
    if (playing.finishes)
        playing.channel.finish();
}

Run ReplayEngine::startAlone(const QString &request)
{
    return play(request);
}

Run ReplayEngine::start(const QString &request, std::optional<TurnContext>)
{
    return play(request);
}

Run ReplayEngine::startWithAttachedText(const QString &request, const AttachedText &)
{
    return play(request);
}

void ReplayEngine::fourthSync()
{
    ++m_calls.fourth;
}

// The yes or no is only noted; what follows is what was recorded, whichever was given. An answer
// to an unknown question plays nothing.
QCoro::Task<> ReplayEngine::answer(QUuid question, bool yes)
{
    m_calls.answers.append({ question, yes });
    for (const auto &playing : m_playing)
        if (playing->question == question) {
            playOn(*playing);
            break;
        }
    co_return;
}

QCoro::Task<> ReplayEngine::stop(QUuid run)
{
    m_calls.stops.append(run);
    // A stop moves only a run that has reached its recorded cancelled ending; an earlier one is
    // noted and has no other effect.
    for (const auto &playing : m_playing)
        if (playing->run == run && playing->waitsForStop && !playing->question) {
            playOn(*playing);
            break;
        }
    co_return;
}

QCoro::Task<Expected<QList<Change>, UndoError>> ReplayEngine::putBack(QUuid run)
{
    m_calls.putBacks.append(run);
    const auto recorded
        = std::find_if(m_runs.cbegin(), m_runs.cend(), [&](const RecordedRun &r) { return r.id == run; });
    // An unknown run and one with no undone events get the same answer, that there is no record.
    if (recorded == m_runs.cend() || recorded->undone.isEmpty())
        co_return unexpected(UndoError { UndoError::Reason::noRecord, {}, {} });

    QList<Change> restored;
    // The numbering goes on from the run's last event: after 41 come 42, 43 and so on.
    int seq = recorded->events.isEmpty() ? 0 : recorded->events.last().seq + 1;
    for (const engineEvent::Undone &undone : recorded->undone) {
        restored.append(undone.changes);
        m_all->publish(EngineEvent { run, seq++, m_clock.wallNow(), Lane::binder, undone });
    }
    // The undone events are already published by now, so the failure carries the changes they
    // restored.
    if (recorded->putBackFailure) {
        UndoError failure = *recorded->putBackFailure;
        failure.restored = restored;
        co_return unexpected(failure);
    }
    co_return restored;
}

EveryValueStream<EngineEvent> ReplayEngine::events()
{
    return m_all->subscribe();
}

} // namespace orvane::live

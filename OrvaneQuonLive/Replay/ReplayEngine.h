// An engine for tests and pictures that plays recorded runs: each start plays the next recorded run on the
// run's stream and on the stream of all runs, at once or with the gaps between its recorded times, and
// can stop after a given event so that a view shows a run still working. Answers, stops and put-backs are
// recorded; putting a run back gives what the recording put back, or its failure.
#pragma once

#include "OrvaneQuonLive/Replay/RecordedRuns.h"
#include "OrvaneSpec/Agent/Engine.h"

#include <memory>

namespace orvane {
class Clock;
}

namespace orvane::live {

class ReplayEngine final : public Engine {
public:
    struct Options {
        bool withGaps = false; // wait the recorded time between events (on the given clock)
        std::optional<int> stopAfter; // play events up to this seq, then leave the run working
        // Played at once, a run holds what follows a question until the question is answered, and a
        // run that ended cancelled holds its end until it is stopped.
        bool holdsForPerson = false;
    };

    struct Calls {
        QStringList requests; // every start, in order
        int fourth = 0;
        QList<std::pair<QUuid, bool>> answers;
        QList<QUuid> stops;
        QList<QUuid> putBacks;
    };

    ReplayEngine(QList<RecordedRun> runs, Options options, Clock &clock);
    ~ReplayEngine() override;

    Run startAlone(const QString &request) override;
    Run start(const QString &request, std::optional<TurnContext> context) override;
    Run startWithAttachedText(const QString &request, const AttachedText &attached) override;
    void fourthSync() override;
    QCoro::Task<> answer(QUuid question, bool yes) override;
    QCoro::Task<> stop(QUuid run) override;
    QCoro::Task<Expected<QList<Change>, UndoError>> putBack(QUuid run) override;
    EveryValueStream<EngineEvent> events() override;

    const Calls &calls() const { return m_calls; }
    // The sentence of a start with no recorded run left to play.
    static QString nothingLeftAnswer();

    // One run being played (internal).
    struct Playing;

private:
    Run play(const QString &request);
    // Plays a held run on to its next question or its held end.
    static void playOn(Playing &playing);

    QList<RecordedRun> m_runs;
    qsizetype m_next = 0;
    Options m_options;
    Clock &m_clock;
    Calls m_calls;
    std::shared_ptr<EveryValueChannel<EngineEvent>> m_all;
    QList<std::shared_ptr<Playing>> m_playing; // runs left working or played with gaps
};

} // namespace orvane::live

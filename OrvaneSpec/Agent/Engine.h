// The agent engine's interface and the handle of one run. Everything that shows runs is written against
// Engine; an engine reports each request as a run whose events arrive on the run's own stream and on the
// engine's stream of all runs.
#pragma once

#include "OrvaneCore/Expected.h"
#include "OrvaneSpec/Agent/EngineEvent.h"
#include "OrvaneSpec/Concurrency/Channel.h"

#include <QCoroTask>

#include <optional>

namespace orvane {

struct RunOrigin;

// One request's run. Move-only: its stream has one reader at a time. No equality, no JSON form.
struct Run {
    QUuid id;
    QString request; // as the engine took it
    EveryValueStream<EngineEvent> events; // ends when the engine has nothing more to say of the run

    // The run for text that another app hands over, which this application cannot read: it starts and
    // finishes at once, unable, and leaves nothing to put back.
    static Run unableToReadHandedText(const QString &request);
};

// The engine. The role names stand for the system's slots: startAlone is its first synchronous
// requirement, start the second, startWithAttachedText the third, fourthSync the fourth (its role is the
// engine's own; nothing here calls it), answer the fifth, stop the sixth, putBack the seventh, events the
// eighth.
class Engine {
public:
    virtual ~Engine() = default;

    // The request text alone; reached only through startFrom().
    virtual Run startAlone(const QString &request) = 0;
    // The trimmed request, with the context of the conversation's latest run when it continues it.
    virtual Run start(const QString &request, std::optional<TurnContext> context) = 0;
    // The trimmed request with the text attached to it; no context passes here.
    virtual Run startWithAttachedText(const QString &request, const AttachedText &attached) = 0;
    virtual void fourthSync() = 0;
    // The person's yes (true) or no (false) to the question with this id.
    virtual QCoro::Task<> answer(QUuid question, bool yes) = 0;
    // Stops the current run.
    virtual QCoro::Task<> stop(QUuid run) = 0;
    // Puts a finished run back: the changes put back, or why not everything was.
    virtual QCoro::Task<Expected<QList<Change>, UndoError>> putBack(QUuid run) = 0;
    // Every event of every run, for as long as the engine lives; asked for once by the run model.
    virtual EveryValueStream<EngineEvent> events() = 0;
};

// Starts a run for a routine, a shortcut or the person. A routine run, and a shortcut run while nobody is at
// the computer (presence not known, screen locked, or idle for 300 seconds or more), is refused without
// calling the engine: the run finishes at once, unable, with the sentence that routines cannot run here.
Run startFrom(Engine &engine, const QString &request, const RunOrigin &origin);

} // namespace orvane

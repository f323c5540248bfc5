// An engine whose runs a test feeds by hand, for the tests of the run model and the run card, and the
// turns of the event loop and of the batch window that let its events reach a run.
#pragma once

#include "OrvaneMachineUI/Runs/RunModel.h"
#include "OrvaneSpec/Agent/Engine.h"
#include "OrvaneSpec/Concurrency/ManualClock.h"

#include <QCoreApplication>
#include <QHash>

#include <memory>

namespace orvane::test {

// An engine whose runs the test feeds by hand.
class RunTestEngine final : public Engine {
public:
    struct Started {
        QString request;
        std::optional<TurnContext> context;
        std::optional<AttachedText> attached;
    };

    Run startAlone(const QString &request) override { return make(request, std::nullopt, std::nullopt); }
    Run start(const QString &request, std::optional<TurnContext> context) override
    {
        return make(request, std::move(context), std::nullopt);
    }
    Run startWithAttachedText(const QString &request, const AttachedText &attached) override
    {
        return make(request, std::nullopt, attached);
    }
    void fourthSync() override { }
    QCoro::Task<> answer(QUuid question, bool yes) override
    {
        answers.append({ question, yes });
        co_return;
    }
    QCoro::Task<> stop(QUuid run) override
    {
        stops.append(run);
        co_return;
    }
    QCoro::Task<Expected<QList<Change>, UndoError>> putBack(QUuid run) override
    {
        putBacks.append(run);
        co_return std::as_const(nextPutBack);
    }
    EveryValueStream<EngineEvent> events() override { return all.subscribe(); }

    // Publishes on the run's own stream, the stream of all runs, or both.
    void send(QUuid run, int seq, EngineEvent::Kind kind, bool own = true, bool everyRun = true)
    {
        const EngineEvent event { run, seq, QDateTime::fromSecsSinceEpoch(1700000000 + seq, Qt::UTC),
                                  Lane::binder, std::move(kind) };
        if (own)
            channels[run]->publish(event);
        if (everyRun)
            all.publish(event);
    }
    void end(QUuid run) { channels[run]->finish(); }
    Run make(const QString &request, std::optional<TurnContext> context, std::optional<AttachedText> attached)
    {
        started.append({ request, std::move(context), std::move(attached) });
        auto channel = std::make_shared<EveryValueChannel<EngineEvent>>();
        const QUuid id = QUuid::createUuid();
        channels.insert(id, channel);
        return Run { id, takenAs + request, channel->subscribe() };
    }

    // What the engine puts before a request it takes.
    QString takenAs = QStringLiteral("as taken: ");
    QList<Started> started;
    QList<std::pair<QUuid, bool>> answers;
    QList<QUuid> stops;
    QList<QUuid> putBacks;
    Expected<QList<Change>, UndoError> nextPutBack = QList<Change>();
    EveryValueChannel<EngineEvent> all;
    QHash<QUuid, std::shared_ptr<EveryValueChannel<EngineEvent>>> channels;
};

inline void runTestSettle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// Lets the streams deliver, then lets the batch window pass.
inline void runTestFold(ManualClock &clock)
{
    runTestSettle();
    clock.advance(machineui::RunModel::batchWindow);
    runTestSettle();
}

} // namespace orvane::test

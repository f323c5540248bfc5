// How long the stage picture takes to fold in one event: the stage view applies every live event of a run
// on the main thread, so each must take well under a microsecond.
#include "OrvaneSpec/Agent/StageState.h"

#include <QTimeZone>

#include <benchmark/benchmark.h>

using namespace orvane;

namespace {

// A long run of 10,000 events: phases, model calls, approvals, and many tool steps with progress,
// results and requests that leave the computer, ending with the receipt.
QList<EngineEvent> longRun()
{
    const QUuid run = QUuid::createUuid();
    const QDateTime start = QDateTime::fromSecsSinceEpoch(1'765'000'000, Qt::UTC);
    QList<EngineEvent> events;
    const auto add = [&](Lane lane, EngineEvent::Kind kind) {
        const int seq = int(events.size());
        events.append(EngineEvent { run, seq, start.addMSecs(seq * 10), lane, std::move(kind) });
    };
    const QStringList tools { "move_files", "open_app", "look_up", "quit_idle_apps", "read_file" };
    add(Lane::intake, engineEvent::RunStarted { "tidy everything" });
    add(Lane::planner, engineEvent::PhaseEntered { Phase::plan });
    for (int step = 0; events.size() < 9'999; ++step) {
        add(Lane::planner, engineEvent::ModelCallStarted { "plan", 400 });
        add(Lane::planner, engineEvent::ModelCallFinished { "plan", 80, 900 });
        add(Lane::gate, engineEvent::ApprovalRequested {});
        add(Lane::gate, engineEvent::ApprovalResolved { QUuid(), true });
        add(Lane::binder, engineEvent::PhaseEntered { Phase::act });
        add(Lane::binder,
            engineEvent::StepStarted { step, tools[step % tools.size()], "step", RiskTier::reversibleWrite });
        for (int done = 1; done <= 3; ++done)
            add(Lane::binder, engineEvent::StepProgress { step, done, 3 });
        add(Lane::binder, engineEvent::Egress {});
        add(Lane::binder, engineEvent::StepFinished { step, true, "done", {}, 12 });
        add(Lane::verifier, engineEvent::Verified { "moved", true });
    }
    events = events.mid(0, 9'999);
    Receipt receipt;
    receipt.outcome = Outcome::completed;
    add(Lane::composer, engineEvent::RunFinished { receipt });
    return events;
}

void applyLongRun(benchmark::State &state)
{
    const QList<EngineEvent> events = longRun();
    const QHash<QString, QString> docks {
        { "move_files", "files" }, { "open_app", "apps" }, { "look_up", "web" }, { "read_file", "files" }
    };
    for (auto _ : state) {
        StageState picture;
        for (const EngineEvent &event : events)
            picture.apply(event, docks);
        benchmark::DoNotOptimize(picture);
    }
    state.SetItemsProcessed(state.iterations() * events.size());
}
BENCHMARK(applyLongRun)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

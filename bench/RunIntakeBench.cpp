// How long the run model's flush takes: the model folds the engine's events in 16 ms batches on the main
// thread, so folding a batch, recomputing the watched values and telling the observers must take a small
// part of that window. The target: a 200-event batch under 1 ms, a sixteenth of the window. Plays the
// recorded 20,000-event answer (tests/fixtures/runs/long-answer.jsonl).
#include "OrvaneMachineUI/Runs/RunModel.h"
#include "OrvaneQuonLive/Replay/ReplayEngine.h"
#include "OrvaneSpec/Concurrency/ManualClock.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>
#include <cstdio>

using namespace orvane;
using namespace orvane::machineui;

namespace {

live::RecordedRun recordedLongAnswer()
{
    const auto runs = live::readRecordedRunFile(QStringLiteral(ORVANE_RUN_FIXTURES "/long-answer.jsonl"));
    if (!runs || runs->isEmpty()) {
        std::fprintf(stderr, "%s\n", runs ? "no recorded run" : qPrintable(runs.error()));
        std::exit(1);
    }
    return runs->first();
}

// A model holding the recorded run, started but given none of its events yet.
struct IntakeBench {
    ManualClock clock;
    live::ReplayEngine engine;
    RunModel model;
    int told = 0;

    explicit IntakeBench(const live::RecordedRun &run)
        : engine({ run }, { false, -1, false }, clock)
        , model(engine, clock)
    {
        model.onEvent = [this](const EngineEvent &) { ++told; };
        model.ask(QStringLiteral("tell me the story"));
    }
};

// Folds the run in batches of `range(0)` events. One iteration is the flush of one batch; queueing the
// batch is left out of the time.
void flushBatches(benchmark::State &state)
{
    const live::RecordedRun run = recordedLongAnswer();
    const qsizetype batch = state.range(0);
    std::unique_ptr<IntakeBench> bench = std::make_unique<IntakeBench>(run);
    qsizetype next = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (next + batch > run.events.size()) {
            bench = std::make_unique<IntakeBench>(run);
            next = 0;
        }
        for (qsizetype i = next; i < next + batch; ++i)
            bench->model.enqueue(run.events[i]);
        state.ResumeTiming();
        bench->model.flush();
        next += batch;
    }
    state.SetItemsProcessed(state.iterations() * batch);
}
BENCHMARK(flushBatches)->Arg(200)->Unit(benchmark::kMicrosecond);

// The whole run as it arrives: its events grouped into the 16 ms windows their recorded times fall in,
// each window one flush.
void replayInWindows(benchmark::State &state)
{
    const live::RecordedRun run = recordedLongAnswer();
    QList<QList<EngineEvent>> windows;
    for (const EngineEvent &event : run.events) {
        if (windows.isEmpty() || windows.last().first().at.msecsTo(event.at) >= RunModel::batchWindow.count())
            windows.append(QList<EngineEvent>());
        windows.last().append(event);
    }
    for (auto _ : state) {
        state.PauseTiming();
        IntakeBench bench(run);
        state.ResumeTiming();
        for (const QList<EngineEvent> &window : windows) {
            for (const EngineEvent &event : window)
                bench.model.enqueue(event);
            bench.model.flush();
        }
        benchmark::DoNotOptimize(bench.model.runs().first().answer.size());
    }
    state.SetItemsProcessed(state.iterations() * run.events.size());
    state.counters["windows"] = double(windows.size());
}
BENCHMARK(replayInWindows)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

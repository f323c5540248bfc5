// A run model over recorded runs of tests/fixtures/runs, played by the replay engine on a manual clock:
// each request plays the next recording at once; with `holds`, a run waits at its question until it is
// answered. The test programs that use it define ORVANE_RUN_FIXTURES.
#pragma once

#include "OrvaneMachineUI/Runs/RunModel.h"
#include "OrvaneQuonLive/Replay/ReplayEngine.h"
#include "OrvaneSpec/Concurrency/ManualClock.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace orvane::test {

struct ReplayedRuns {
    ReplayedRuns(const QStringList &names, bool holds)
        : engine(recorded(names), { false, std::nullopt, holds }, clock)
        , model(engine, clock)
    {
    }

    // The recordings of these file names, in order.
    static QList<live::RecordedRun> recorded(const QStringList &names)
    {
        QList<live::RecordedRun> all;
        for (const QString &name : names) {
            const auto runs = live::readRecordedRunFile(QStringLiteral(ORVANE_RUN_FIXTURES "/") + name);
            EXPECT_TRUE(runs) << qPrintable(name);
            all.append(runs.valueOr(QList<live::RecordedRun>()));
        }
        return all;
    }

    // Lets the streams deliver and the batches fold, 16 ms of the clock at a time.
    void fold(int turns = 20)
    {
        for (int turn = 0; turn < turns; ++turn) {
            QCoreApplication::processEvents();
            clock.advance(machineui::RunModel::batchWindow);
            QCoreApplication::processEvents();
        }
    }

    // Destroyed last: lets the tasks that the model's teardown ended finish.
    struct Settle {
        ~Settle()
        {
            for (int i = 0; i < 10; ++i)
                QCoreApplication::processEvents();
        }
    } settle;
    ManualClock clock;
    live::ReplayEngine engine;
    machineui::RunModel model;
};

} // namespace orvane::test

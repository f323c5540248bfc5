/*
 * Bridges a coroutine and a blocking caller: the put-back runs on the event loop, which is spun
 * here until a local flag is set or the deadline passes.
 */
#include "tools/OrvaneShot/RunShots.h"

#include "OrvaneMachineUI/Runs/RunModel.h"

#include <QCoreApplication>

namespace orvane::shot {

namespace {

QCoro::Task<> runShotsPutBack(machineui::RunModel *model, QUuid run, bool *done)
{
    co_await model->putBack(run);
    *done = true;
}

} // namespace

bool putBackAndWait(machineui::RunModel &model, QUuid run, const QDeadlineTimer &deadline)
{
    bool done = false;
    [[maybe_unused]] QCoro::Task<> puttingBack = runShotsPutBack(&model, run, &done);
    while (!done && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        model.flush();
    }
    model.flush();
    return done;
}

} // namespace orvane::shot

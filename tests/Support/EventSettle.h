// Runs posted events (coroutine resumptions, queued signals) until a condition holds or a generous
// bound passes; the bound only keeps a broken test from hanging.
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>

namespace orvane::test {

template <typename Done> bool settleUntil(Done done)
{
    QElapsedTimer waited;
    waited.start();
    while (!done()) {
        if (waited.elapsed() > 20000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

} // namespace orvane::test

#pragma once

#include <QCoreApplication>
#include <QThread>

namespace orvane {

// True on the application's main thread, and before any application object exists (start-up and
// tests that make their objects first).
inline bool onMainThread()
{
    return !QCoreApplication::instance()
        || QThread::currentThread() == QCoreApplication::instance()->thread();
}

} // namespace orvane

#pragma once

// Which thread is the main one: main-thread-only objects (the thumbnail cache, a page's context) check it
// before they touch Qt objects that live there.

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

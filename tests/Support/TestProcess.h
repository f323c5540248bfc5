// What every test program sets up before Qt starts.
#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace orvane::test {

// The media framework finds a sound output by trying each audio sink in turn. On a machine with no
// sound device the search reaches OpenAL, and the leak checker's walk over the threads at exit
// crashes on the thread-local storage OpenAL leaves behind (the run aborts instead of reporting).
// No test plays sound, so that one sink is left out of the search; the others fail cleanly.
inline void leaveOutOpenAlSink()
{
    if (qEnvironmentVariableIsEmpty("GST_PLUGIN_FEATURE_RANK"))
        qputenv("GST_PLUGIN_FEATURE_RANK", QByteArrayLiteral("openalsink:NONE"));
}

} // namespace orvane::test

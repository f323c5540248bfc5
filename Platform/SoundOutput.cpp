/*
 * Reads and changes the volume and mute switch of the sound server's default sink through
 * libpulse. Each public call opens its own PulseConnection, looks up the default sink, does its
 * work and closes the connection again, so nothing about the server is kept between calls.
 * libpulse answers through callbacks, which write into locals of the waiting function while
 * PulseConnection::wait turns the loop. One deadline, set when the connection is made, covers
 * connecting and all the operations that follow.
 */
#include "Platform/SoundOutput.h"

#include "OrvaneCore/ApplicationName.h"
#include "Platform/SystemLibrary.h"

#include <QByteArray>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>
#include <pulse/pulseaudio.h>

namespace orvane::platform {

namespace {

// The sound server's client library, with the codecs' libraries it brings, is loaded the first time the
// sound output is read or changed, not with the application: a start that never touches the volume
// spends nothing on it.
#define ORVANE_PULSE_FUNCTIONS(F)                                                                            \
    F(mainloopNew, pa_mainloop_new)                                                                          \
    F(mainloopFree, pa_mainloop_free)                                                                        \
    F(mainloopGetApi, pa_mainloop_get_api)                                                                   \
    F(mainloopPrepare, pa_mainloop_prepare)                                                                  \
    F(mainloopPoll, pa_mainloop_poll)                                                                        \
    F(mainloopDispatch, pa_mainloop_dispatch)                                                                \
    F(contextNew, pa_context_new)                                                                            \
    F(contextConnect, pa_context_connect)                                                                    \
    F(contextDisconnect, pa_context_disconnect)                                                              \
    F(contextUnref, pa_context_unref)                                                                        \
    F(contextGetState, pa_context_get_state)                                                                 \
    F(contextGetServerInfo, pa_context_get_server_info)                                                      \
    F(contextGetSinkInfoByName, pa_context_get_sink_info_by_name)                                            \
    F(contextSetSinkVolumeByName, pa_context_set_sink_volume_by_name)                                        \
    F(contextSetSinkMuteByName, pa_context_set_sink_mute_by_name)                                            \
    F(operationGetState, pa_operation_get_state)                                                             \
    F(operationCancel, pa_operation_cancel)                                                                  \
    F(operationUnref, pa_operation_unref)                                                                    \
    F(cvolumeAvg, pa_cvolume_avg)                                                                            \
    F(cvolumeSet, pa_cvolume_set)                                                                            \
    F(cvolumeValid, pa_cvolume_valid)
// Function pointers looked up at run time, one member per entry of the list above. A newly used
// libpulse function has to be added to that list first.
struct PulseLibrary {
    ORVANE_LIBRARY_FUNCTIONS(takeFrom, ORVANE_PULSE_FUNCTIONS)
};

// None when the library or one of its functions is missing: then there is no sound output to change.
const PulseLibrary *pulseLibrary()
{
    // Runs once per process, and a failure is remembered too: a library that was missing on the
    // first call is not looked for again.
    static const std::optional<PulseLibrary> loaded = []() -> std::optional<PulseLibrary> {
        platform::SystemLibrary library("libpulse.so.0");
        PulseLibrary found;
        found.takeFrom(library);
        if (!library.complete())
            return std::nullopt;
        return found;
    }();
    return loaded ? &*loaded : nullptr;
}

// One connection to the sound server on a main loop of its own, driven only while a call waits.
class PulseConnection {
public:
    // Connects and blocks until the context is ready, has failed or the deadline passes. Each
    // early return leaves m_ready false, and the destructor copes with whatever was created up to
    // that point.
    explicit PulseConnection(int timeoutMs)
        : m_pulse(pulseLibrary())
        , m_deadline(std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs))
    {
        if (!m_pulse)
            return;
        m_loop = m_pulse->mainloopNew();
        if (!m_loop)
            return;
        m_context
            = m_pulse->contextNew(m_pulse->mainloopGetApi(m_loop), applicationName.toUtf8().constData());
        // No server is started for us: without one there is no sound output to change.
        if (!m_context || m_pulse->contextConnect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
            return;
        while (true) {
            const pa_context_state_t state = m_pulse->contextGetState(m_context);
            if (state == PA_CONTEXT_READY) {
                m_ready = true;
                return;
            }
            // The good states include the steps on the way to ready, so the loop goes on through
            // those and stops once the context has failed or terminated.
            if (!PA_CONTEXT_IS_GOOD(state) || !iterate())
                return;
        }
    }
    ~PulseConnection()
    {
        // The context was created on the loop's API, so it is disconnected and released before the
        // loop is freed.
        if (m_context) {
            m_pulse->contextDisconnect(m_context);
            m_pulse->contextUnref(m_context);
        }
        if (m_loop)
            m_pulse->mainloopFree(m_loop);
    }
    // A copy would release the same context and loop a second time.
    PulseConnection(const PulseConnection &) = delete;
    PulseConnection &operator=(const PulseConnection &) = delete;

    bool ready() const { return m_ready; }
    // Set whenever the connection is ready.
    const PulseLibrary &pulse() const { return *m_pulse; }
    pa_context *context() const { return m_context; }

    // Runs the loop until the operation has ended; false when it was cut short by the deadline.
    bool wait(pa_operation *operation)
    {
        // libpulse returns a null operation when a request could not be issued; there is then
        // nothing to wait for or release.
        if (!operation)
            return false;
        bool ended = true;
        while (m_pulse->operationGetState(operation) == PA_OPERATION_RUNNING)
            if (!iterate()) {
                // Cancelling keeps the callback from running later. Its data pointer refers to a
                // local of the caller, which may be gone by then.
                m_pulse->operationCancel(operation);
                ended = false;
                break;
            }
        // The reference returned with the operation is owned here, so callers must not use the
        // operation after wait().
        m_pulse->operationUnref(operation);
        return ended;
    }

private:
    // One turn of the loop, waiting at most until the deadline.
    bool iterate()
    {
        const auto left = std::chrono::duration_cast<std::chrono::microseconds>(
            m_deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        // The wait is in microseconds and capped at 100 ms per turn: with 5 s left it is 100,000,
        // with 30 ms left 30,000. Prepare, poll and dispatch must run in this order.
        if (m_pulse->mainloopPrepare(m_loop, int(std::min<qint64>(left.count(), 100'000))) < 0)
            return false;
        if (m_pulse->mainloopPoll(m_loop) < 0)
            return false;
        // The result is the number of events handled; 0 is a normal turn, and a negative value is
        // an error.
        return m_pulse->mainloopDispatch(m_loop) >= 0;
    }

    const PulseLibrary *m_pulse;
    std::chrono::steady_clock::time_point m_deadline;
    pa_mainloop *m_loop = nullptr;
    pa_context *m_context = nullptr;
    bool m_ready = false;
};

// Filled in by the two callbacks of defaultSink. found tells a sink that was reported from fields
// still at their initial values.
struct SinkFacts {
    QByteArray name;
    pa_cvolume volume {};
    bool muted = false;
    bool found = false;
};

// The default sink's name, then its volume and mute switch.
std::optional<SinkFacts> defaultSink(PulseConnection &connection)
{
    SinkFacts facts;
    // The lambdas capture nothing, as libpulse takes plain function pointers; the facts travel
    // through data. The name is copied into the QByteArray because the server info is valid only
    // during the callback.
    auto onServer = [](pa_context *, const pa_server_info *info, void *data) {
        if (info && info->default_sink_name)
            static_cast<SinkFacts *>(data)->name = info->default_sink_name;
    };
    const PulseLibrary &pulse = connection.pulse();
    if (!connection.wait(pulse.contextGetServerInfo(connection.context(), onServer, &facts))
        || facts.name.isEmpty())
        return std::nullopt;
    auto onSink = [](pa_context *, const pa_sink_info *info, int eol, void *data) {
        // The callback runs for the sink and then once more with eol set to close the list; that
        // last call, like an error, carries no sink.
        if (eol || !info)
            return;
        auto *sink = static_cast<SinkFacts *>(data);
        sink->volume = info->volume;
        sink->muted = info->mute != 0;
        sink->found = true;
    };
    // A completed operation does not prove that the sink exists, for instance when it vanished
    // after its name was read, hence the check of found.
    if (!connection.wait(
            pulse.contextGetSinkInfoByName(connection.context(), facts.name.constData(), onSink, &facts))
        || !facts.found || !pulse.cvolumeValid(&facts.volume))
        return std::nullopt;
    return facts;
}

// Waits for a change's answer: whether the server took it.
SoundOutput::Change changed(PulseConnection &connection, pa_operation *operation, const int &success)
{
    // success is a reference because the callback sets it during this wait. Passed by value, it
    // would still hold the initial 0 from before the answer.
    if (!connection.wait(operation))
        return SoundOutput::Change::failed;
    return success ? SoundOutput::Change::done : SoundOutput::Change::failed;
}

// Matches libpulse's success callback; data must point to an int that outlives the operation.
void noteSuccess(pa_context *, int success, void *data)
{
    *static_cast<int *>(data) = success;
}

} // namespace

PulseSoundOutput::PulseSoundOutput(int timeoutMs)
    : m_timeoutMs(timeoutMs)
{
}

std::optional<SoundOutput::Reading> PulseSoundOutput::read()
{
    PulseConnection connection(m_timeoutMs);
    if (!connection.ready())
        return std::nullopt;
    const auto sink = defaultSink(connection);
    if (!sink)
        return std::nullopt;
    // Averages the channels against the 100% level. An average of half PA_VOLUME_NORM reads as
    // 0.5, and a sink amplified to 150% reads as 1.0.
    const double share = double(connection.pulse().cvolumeAvg(&sink->volume)) / double(PA_VOLUME_NORM);
    return Reading { std::clamp(share, 0.0, 1.0), sink->muted };
}

// noOutput covers whatever goes wrong before the change is sent, a timeout included; failed means
// that the change itself was refused or not confirmed in time.
SoundOutput::Change PulseSoundOutput::setVolume(double volume)
{
    PulseConnection connection(m_timeoutMs);
    if (!connection.ready())
        return Change::noOutput;
    auto sink = defaultSink(connection);
    if (!sink)
        return Change::noOutput;
    // clamp cannot put a NaN in range, so NaN and the infinities become silence.
    const double share = std::isfinite(volume) ? std::clamp(volume, 0.0, 1.0) : 0.0;
    // Keeps the sink's own channel count and gives every channel the same level: 0.25 becomes a
    // quarter of PA_VOLUME_NORM.
    connection.pulse().cvolumeSet(&sink->volume, sink->volume.channels,
                                  pa_volume_t(std::lround(share * PA_VOLUME_NORM)));
    int success = 0;
    return changed(connection,
                   connection.pulse().contextSetSinkVolumeByName(connection.context(), sink->name.constData(),
                                                                 &sink->volume, noteSuccess, &success),
                   success);
}

SoundOutput::Change PulseSoundOutput::setMuted(bool muted)
{
    PulseConnection connection(m_timeoutMs);
    if (!connection.ready())
        return Change::noOutput;
    const auto sink = defaultSink(connection);
    if (!sink)
        return Change::noOutput;
    // Starts as 0, so an operation that ends without its callback having run counts as failed.
    int success = 0;
    return changed(connection,
                   connection.pulse().contextSetSinkMuteByName(connection.context(), sink->name.constData(),
                                                               muted ? 1 : 0, noteSuccess, &success),
                   success);
}

} // namespace orvane::platform

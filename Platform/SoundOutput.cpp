#include "Platform/SoundOutput.h"

#include <QByteArray>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <pulse/pulseaudio.h>

namespace orvane::platform {

namespace {

// One connection to the sound server on a main loop of its own, driven only while a call waits.
class PulseConnection {
public:
    explicit PulseConnection(int timeoutMs)
        : m_deadline(std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs))
        , m_loop(pa_mainloop_new())
    {
        if (!m_loop)
            return;
        m_context = pa_context_new(pa_mainloop_get_api(m_loop), "Orvane Quon");
        // No server is started for us: without one there is no sound output to change.
        if (!m_context || pa_context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
            return;
        while (true) {
            const pa_context_state_t state = pa_context_get_state(m_context);
            if (state == PA_CONTEXT_READY) {
                m_ready = true;
                return;
            }
            if (!PA_CONTEXT_IS_GOOD(state) || !iterate())
                return;
        }
    }
    ~PulseConnection()
    {
        if (m_context) {
            pa_context_disconnect(m_context);
            pa_context_unref(m_context);
        }
        if (m_loop)
            pa_mainloop_free(m_loop);
    }
    PulseConnection(const PulseConnection &) = delete;
    PulseConnection &operator=(const PulseConnection &) = delete;

    bool ready() const { return m_ready; }
    pa_context *context() const { return m_context; }

    // Runs the loop until the operation has ended; false when it was cut short by the deadline.
    bool wait(pa_operation *operation)
    {
        if (!operation)
            return false;
        bool ended = true;
        while (pa_operation_get_state(operation) == PA_OPERATION_RUNNING)
            if (!iterate()) {
                pa_operation_cancel(operation);
                ended = false;
                break;
            }
        pa_operation_unref(operation);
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
        if (pa_mainloop_prepare(m_loop, int(std::min<qint64>(left.count(), 100'000))) < 0)
            return false;
        if (pa_mainloop_poll(m_loop) < 0)
            return false;
        return pa_mainloop_dispatch(m_loop) >= 0;
    }

    std::chrono::steady_clock::time_point m_deadline;
    pa_mainloop *m_loop = nullptr;
    pa_context *m_context = nullptr;
    bool m_ready = false;
};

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
    auto onServer = [](pa_context *, const pa_server_info *info, void *data) {
        if (info && info->default_sink_name)
            static_cast<SinkFacts *>(data)->name = info->default_sink_name;
    };
    if (!connection.wait(pa_context_get_server_info(connection.context(), onServer, &facts))
        || facts.name.isEmpty())
        return std::nullopt;
    auto onSink = [](pa_context *, const pa_sink_info *info, int eol, void *data) {
        if (eol || !info)
            return;
        auto *sink = static_cast<SinkFacts *>(data);
        sink->volume = info->volume;
        sink->muted = info->mute != 0;
        sink->found = true;
    };
    if (!connection.wait(
            pa_context_get_sink_info_by_name(connection.context(), facts.name.constData(), onSink, &facts))
        || !facts.found || !pa_cvolume_valid(&facts.volume))
        return std::nullopt;
    return facts;
}

// Waits for a change's answer: whether the server took it.
SoundOutput::Change changed(PulseConnection &connection, pa_operation *operation, const int &success)
{
    if (!connection.wait(operation))
        return SoundOutput::Change::failed;
    return success ? SoundOutput::Change::done : SoundOutput::Change::failed;
}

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
    const double share = double(pa_cvolume_avg(&sink->volume)) / double(PA_VOLUME_NORM);
    return Reading { std::clamp(share, 0.0, 1.0), sink->muted };
}

SoundOutput::Change PulseSoundOutput::setVolume(double volume)
{
    PulseConnection connection(m_timeoutMs);
    if (!connection.ready())
        return Change::noOutput;
    auto sink = defaultSink(connection);
    if (!sink)
        return Change::noOutput;
    const double share = std::isfinite(volume) ? std::clamp(volume, 0.0, 1.0) : 0.0;
    pa_cvolume_set(&sink->volume, sink->volume.channels, pa_volume_t(std::lround(share * PA_VOLUME_NORM)));
    int success = 0;
    return changed(connection,
                   pa_context_set_sink_volume_by_name(connection.context(), sink->name.constData(),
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
    int success = 0;
    return changed(connection,
                   pa_context_set_sink_mute_by_name(connection.context(), sink->name.constData(),
                                                    muted ? 1 : 0, noteSuccess, &success),
                   success);
}

} // namespace orvane::platform

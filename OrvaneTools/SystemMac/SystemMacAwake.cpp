#include "OrvaneCore/Mutex.h"
#include "OrvaneSpec/Concurrency/Clock.h"
#include "OrvaneSpec/Concurrency/Offload.h"
#include "OrvaneSpec/HealthServices/VitalsProviding.h"
#include "OrvaneTools/SystemMac/SystemMac.h"
#include "Platform/AwakeHolds.h"
#include "Platform/DesktopSettings.h"

#include <QFileInfo>

#include <cmath>

namespace orvane::tools {

// The one hold this process keeps, and those who follow it. A hold has a serial number, so that an end
// watcher of an earlier hold never ends a later one.
struct SystemMac::Awake {
    struct Held {
        std::shared_ptr<platform::AwakeHold> hold;
        AwakeState state;
        quint64 serial = 0;
        CancellationFlag ending;
    };
    struct State {
        std::optional<Held> held;
        quint64 serial = 0;
    };

    std::shared_ptr<platform::AwakeHolds> holds;
    std::shared_ptr<Clock> clock;
    Mutex<State> state;
    LatestValueChannel<std::optional<AwakeState>> followers;

    // Takes the hold away (the serial given: only that one), its end watcher stopped, and tells every
    // follower none when `tell`. The lock itself is released on a worker.
    QCoro::Task<void> release(std::optional<quint64> serial, bool tell)
    {
        std::shared_ptr<platform::AwakeHold> hold = state.withLock([&](State &s) {
            std::shared_ptr<platform::AwakeHold> taken;
            if (s.held && (!serial || s.held->serial == *serial)) {
                s.held->ending.cancel();
                taken = std::move(s.held->hold);
                s.held.reset();
            }
            if (tell)
                followers.publish(std::nullopt);
            return taken;
        });
        if (hold) {
            // (A future made before the wait: g++ 12 destroys a lambda handed to a coroutine twice.)
            QFuture<void> released = letGo(std::move(hold));
            co_await released;
        }
    }

    // Releases a lock on a worker: the session manager is asked over the bus.
    static QFuture<void> letGo(std::shared_ptr<platform::AwakeHold> hold)
    {
        return offload(Quality::userInitiated, [hold = std::move(hold)]() mutable { hold.reset(); });
    }
};

namespace {

QCoro::Task<void> watchAwakeEnd(std::weak_ptr<SystemMac::Awake> weak, std::shared_ptr<Clock> clock,
                                quint64 serial, std::optional<double> minutes,
                                std::optional<QString> download, CancellationFlag ending)
{
    if (download) {
        // A download is watched by a look every 5 seconds; its minutes, if any, do not end the hold.
        while (QFileInfo::exists(*download) && !ending.isCancelled())
            co_await clock->sleep(std::chrono::seconds(5), ending);
    } else if (minutes) {
        co_await clock->sleep(std::chrono::milliseconds(std::llround(*minutes * 60'000)), ending);
    } else {
        co_return; // held until stopped
    }
    if (ending.isCancelled())
        co_return;
    if (const auto awake = weak.lock())
        co_await awake->release(serial, true);
}

} // namespace

SystemMac::SystemMac(QString home, Desktop desktop)
    : m_home(std::move(home))
    , m_desktop(std::move(desktop))
    , m_awake(std::make_shared<Awake>())
{
    m_awake->holds = m_desktop.holds;
    m_awake->clock = m_desktop.clock;
}

// A hold ends with the process: the lock's descriptor closes with it.
SystemMac::~SystemMac() = default;

QCoro::Task<Expected<AwakeState, MacControlFailure>> SystemMac::keepAwake(AwakeRequest request)
{
    // An earlier hold ends before the new one is taken; followers hear only of the outcome.
    co_await m_awake->release(std::nullopt, false);
    const auto holds = m_awake->holds;
    // The hold comes back in a box that is emptied at once: a future keeps its result for as long as
    // anyone holds the future, and a lock must end exactly when it is released.
    using Box = std::shared_ptr<std::shared_ptr<platform::AwakeHold>>;
    QFuture<Box> taking = offload(Quality::userInitiated, [holds, display = request.display] {
        return std::make_shared<std::shared_ptr<platform::AwakeHold>>(
            holds->take(display, keepAwakeAssertionName()));
    });
    const Box box = co_await taking;
    std::shared_ptr<platform::AwakeHold> hold = std::move(*box);
    if (!hold) {
        // The earlier hold is gone too, so every follower learns that nothing holds the computer awake.
        m_awake->followers.publish(std::nullopt);
        co_return unexpected(
            MacControlFailure { MacControlFailure::Kind::failed,
                                QStringLiteral("the system wouldn't hold the computer awake.") });
    }

    AwakeState state;
    state.since = m_desktop.clock->wallNow();
    if (request.minutes)
        state.until = state.since.addMSecs(std::llround(*request.minutes * 60'000));
    state.display = request.display;
    if (request.download)
        state.download = downloadDisplayName(*request.download);

    Awake::Held held { std::move(hold), state, 0, CancellationFlag() };
    const CancellationFlag ending = held.ending;
    std::shared_ptr<platform::AwakeHold> replaced;
    const quint64 serial = m_awake->state.withLock([&](Awake::State &s) {
        if (s.held) { // another request came in meanwhile: this one replaces it
            s.held->ending.cancel();
            replaced = std::move(s.held->hold);
        }
        held.serial = ++s.serial;
        s.held = std::move(held);
        m_awake->followers.publish(state);
        return s.serial;
    });
    if (replaced) {
        QFuture<void> released = Awake::letGo(std::move(replaced));
        co_await released;
    }
    // A download path given relative to nothing is taken in the home folder.
    std::optional<QString> download;
    if (request.download)
        download = pathFromHome(*request.download);
    watchAwakeEnd(m_awake, m_desktop.clock, serial, request.minutes, download, ending); // runs on by itself
    co_return state;
}

QCoro::Task<std::optional<AwakeState>> SystemMac::awakeState()
{
    const auto held
        = m_awake->state.withLock([](const Awake::State &s) -> std::optional<std::pair<AwakeState, quint64>> {
              if (!s.held)
                  return std::nullopt;
              return std::pair(s.held->state, s.held->serial);
          });
    if (!held)
        co_return std::nullopt;
    const auto holds = m_awake->holds;
    QFuture<std::optional<bool>> asked
        = offload(Quality::userInitiated, [holds] { return holds->isListed(keepAwakeAssertionName()); });
    const std::optional<bool> listed = co_await asked;
    // A list that cannot be read says nothing against the hold; a list without it means it is gone.
    if (listed == std::optional(false)) {
        co_await m_awake->release(held->second, true);
        co_return std::nullopt;
    }
    co_return held->first;
}

QCoro::Task<void> SystemMac::stopKeepingAwake()
{
    co_await m_awake->release(std::nullopt, true);
}

LatestValueStream<std::optional<AwakeState>> SystemMac::awakeStates()
{
    // Under the lock, so that no change comes between the first value and those after it.
    return m_awake->state.withLock([this](const Awake::State &s) {
        return m_awake->followers.subscribe(s.held ? std::optional(s.held->state) : std::nullopt);
    });
}

} // namespace orvane::tools

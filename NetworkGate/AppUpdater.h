// The updater: reads the update feed through a gate of its own, picks the newest build that is newer
// than the running one and that this computer can run, downloads its archive through a second gate, has
// it verified and staged in the "Updates" folder, and tells its followers every change of status. Where
// an update's code signature cannot be checked (on Linux), nothing is downloaded: the check ends by
// saying which version is available and why it is not fetched.
#pragma once

#include "NetworkGate/AppUpdating.h"
#include "NetworkGate/EgressBroker.h"
#include "NetworkGate/UpdateVerifier.h"
#include "OrvaneSpec/Concurrency/Isolated.h"

#include <memory>
#include <optional>

namespace orvane {
class Clock;
}

namespace orvane::gate {

// What an updater is made with besides its source: tests put their own in.
struct AppUpdaterOptions {
    // Carries both gates' hops; none for a libcurl transport of each gate's own.
    std::shared_ptr<Transport> transport;
    const platform::UpdateInstalling *platform = nullptr; // none for the running platform's
    const Clock *clock = nullptr; // none for SystemClock
};

class AppUpdater final : public AppUpdating {
public:
    using Options = AppUpdaterOptions;

    // The limits of the feed's gate and of the archive's gate.
    static const EgressLimits feedLimits;
    static const EgressLimits downloadLimits;

    // `ledger` is none when the network ledger could not be opened: like `online` false, the updater
    // then makes no gates and stays offline. `folder` is the support folder's "Updates"; `build` the
    // running build number.
    AppUpdater(UpdateSource source, std::shared_ptr<EgressLedger> ledger, QString folder, QString build,
               bool online, Options options = {});
    ~AppUpdater() override;
    AppUpdater(const AppUpdater &) = delete;
    AppUpdater &operator=(const AppUpdater &) = delete;

    QCoro::Task<UpdateStatus> status() override;
    bool isSetUp() const override;
    QCoro::Task<UpdateStatus> check(CancellationFlag cancel = CancellationFlag::never()) override;
    QCoro::Task<EveryValueStream<UpdateStatus>> statusUpdates() override;
    bool isUpdateReady(const QString &runningApp) const override;
    bool install(const QString &runningApp) const override;

private:
    struct State;
    struct StagedApp {
        QString path;
        QString build;
    };

    std::optional<StagedApp> readyUpdate(const QString &runningApp) const;
    UpdateStatus firstStatus() const;
    QCoro::Task<UpdateStatus> setStatus(const UpdateStatus &status);
    // What the feed's answer leads to: the status that ends the check, or the update to fetch.
    std::variant<UpdateStatus, UpdateItem> offerOf(const SendResult &feed) const;

    const UpdateSource m_source;
    const std::optional<UpdateVerifier> m_verifier;
    const QString m_folder;
    const QString m_build;
    const platform::UpdateInstalling &m_platform;
    const Clock &m_clock;
    std::unique_ptr<EgressBroker> m_feedBroker;
    std::unique_ptr<EgressBroker> m_downloadBroker;
    std::unique_ptr<Isolated<State>> m_state; // destroyed first
};

} // namespace orvane::gate

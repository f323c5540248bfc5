// The sandbox's stand-in for controlling the computer and keeping it awake: a made-up Mac with sixteen
// settings, a Trash of 3 items, two browsers, a screen whose locking it plays out and a keep-awake
// state. It changes that Mac in memory only and writes every change and act to "stand-in-mac.json",
// first when it is made; the real computer is never touched.
#pragma once

#include "OrvaneCore/Mutex.h"
#include "OrvaneQuonLive/StandIn/RecordFile.h"
#include "OrvaneSpec/Concurrency/Clock.h"
#include "OrvaneSpec/HealthServices/MacControl.h"

#include <QMap>

#include <memory>

namespace orvane::live {

class StandInMac final : public MacControl {
public:
    struct Record {
        QMap<QString, SettingValue> initial; // the settings as the double was made
        QMap<QString, SettingValue> settings; // the settings now
        QStringList changes; // "volume=30"
        QStringList acts; // act names, and "emptyTrash"
        std::optional<AwakeState> awake;
        QList<AwakeRequest> keptAwake; // every request, as asked
        TrashContents trash;

        bool operator==(const Record &) const = default;
    };

    // `sandbox`: the sandbox folder, whose "Desktop" is the screenshot folder. `locksAtOnce`: sleeping
    // the displays locks the screen at once.
    StandInMac(const QString &sandbox, RecordFile file, bool locksAtOnce,
               std::shared_ptr<Clock> clock = nullptr);

    Record record() const;

    QCoro::Task<std::optional<AwakeState>> awakeState() override;
    QCoro::Task<void> stopKeepingAwake() override;
    LatestValueStream<std::optional<AwakeState>> awakeStates() override;

    QCoro::Task<std::optional<SettingValue>> setting(MacSetting setting) override;
    QCoro::Task<Outcome> change(MacSetting setting, SettingValue value) override;
    QCoro::Task<Outcome> perform(MacAct act) override;
    QCoro::Task<Expected<AwakeState, MacControlFailure>> keepAwake(AwakeRequest request) override;
    QCoro::Task<std::optional<TrashContents>> trashContents() override;
    QCoro::Task<Outcome> emptyTrash() override;
    QCoro::Task<QStringList> browsers() override;
    QCoro::Task<std::optional<bool>> screenLockSettings() override;
    QCoro::Task<std::optional<bool>> screenState(MacAct act) override;

private:
    // The state now, an expired one ended (and written) first.
    std::optional<AwakeState> currentState(Record &record) const;

    RecordFile m_file;
    bool m_locksAtOnce;
    std::shared_ptr<Clock> m_clock;
    Mutex<Record> m_record;
    LatestValueChannel<std::optional<AwakeState>> m_watchers;
};

} // namespace orvane::live

// Keeping the computer awake and controlling it: its settings, the screen and power acts, the Trash, the
// browsers and the screen lock. The live service acts on this computer; a sandbox's stand-in acts on a
// made-up one. Users hold only these interfaces.
#pragma once

#include "OrvaneCore/Expected.h"
#include "OrvaneSpec/Concurrency/Channel.h"
#include "OrvaneSpec/Health/AwakeState.h"
#include "OrvaneSpec/Health/MacControlRecords.h"
#include "OrvaneSpec/Health/MacSetting.h"

#include <QStringList>
#include <qcoro/qcorotask.h>

#include <optional>

namespace orvane {

class KeepingAwake {
public:
    virtual ~KeepingAwake() = default;

    // What keeps the computer awake now; none when nothing does.
    virtual QCoro::Task<std::optional<AwakeState>> awakeState() = 0;
    // Lets the computer sleep as it usually does; every follower is told none.
    virtual QCoro::Task<void> stopKeepingAwake() = 0;
    // The current state first, then each change; a follower that falls behind gets the newest.
    virtual LatestValueStream<std::optional<AwakeState>> awakeStates() = 0;
};

class MacControl : public KeepingAwake {
public:
    using Outcome = Expected<Done, MacControlFailure>;

    // The setting's value now; none when it cannot be read.
    virtual QCoro::Task<std::optional<SettingValue>> setting(MacSetting setting) = 0;
    virtual QCoro::Task<Outcome> change(MacSetting setting, SettingValue value) = 0;
    virtual QCoro::Task<Outcome> perform(MacAct act) = 0;
    // The state now held.
    virtual QCoro::Task<Expected<AwakeState, MacControlFailure>> keepAwake(AwakeRequest request) = 0;
    // None when the Trash cannot be read.
    virtual QCoro::Task<std::optional<TrashContents>> trashContents() = 0;
    virtual QCoro::Task<Outcome> emptyTrash() = 0;
    // The apps that open web pages, each once, in code-point order.
    virtual QCoro::Task<QStringList> browsers() = 0;
    // Whether sleeping the displays locks the screen at once; none when it cannot be read.
    virtual QCoro::Task<std::optional<bool>> screenLockSettings() = 0;
    // Whether the act's effect is in place now; none for the power acts or when it cannot be told.
    virtual QCoro::Task<std::optional<bool>> screenState(MacAct act) = 0;
};

} // namespace orvane

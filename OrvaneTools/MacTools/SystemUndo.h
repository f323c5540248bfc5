// Puts back what a run changed on the computer itself: a setting, the keep-awake state, and the
// background tasks it moved (the apps it quit stay closed). Each "system" step is put back through the
// computer control and the process control, then read again, so that only what really reads back as
// before is reported back; every step ends with one sentence.
//
// The steps' payloads, by shape: {"balance": [{"key": "pid:start", "name": …}], "quit": [names]};
// {"awake": state or null}; {"setting": raw name, "value": flag, number or text}.
#pragma once

#include "OrvaneCore/Expected.h"
#include "OrvaneSpec/Health/AwakeState.h"
#include "OrvaneSpec/Json/JSONValue.h"
#include "OrvaneSpec/Tools/UndoReplaying.h"

#include <memory>
#include <optional>

namespace orvane {
class Clock;
class MacControl;
class ProcessControl;
} // namespace orvane

namespace orvane::tools {

// The keep-awake state as an undo payload keeps it: "since" and "until" in seconds since 1970 and
// "display"; no download. JSON null for none.
JSONValue awakeStateJSON(const std::optional<AwakeState> &state);
// A state only when "since" is a number; "until" when a number; "display" when a Boolean, else false.
std::optional<AwakeState> awakeStateFromJSON(const JSONValue &value);

// The payload of a setting's put-back: {"setting": raw name, "value": the value before}.
JSONValue settingUndoPayload(MacSetting setting, const SettingValue &before);
// What the keep-awake tools and the put-back say once the computer sleeps as usual again.
QString sleepsAgainSentence();

class SystemUndo final : public UndoReplaying {
public:
    struct Back {
        QString path; // the change path of what was put back
        QString said;
        bool operator==(const Back &) const = default;
    };
    struct NotBack {
        QString reason;
        bool operator==(const NotBack &) const = default;
    };

    // `processes`: none where this copy cannot reach the processes. `clock`: the pauses between readings
    // and the time a keep-awake state has left.
    SystemUndo(std::shared_ptr<MacControl> control, std::shared_ptr<ProcessControl> processes,
               std::shared_ptr<Clock> clock = nullptr);

    QCoro::Task<UndoReport> replay(QList<UndoStep> steps, Scope scope) override;
    // One "system" payload put back.
    QCoro::Task<Expected<Back, NotBack>> putBack(JSONValue payload);

private:
    QCoro::Task<Expected<Back, NotBack>> putBackSetting(MacSetting setting, SettingValue value);
    QCoro::Task<Expected<Back, NotBack>> putBackAwake(std::optional<AwakeState> state);
    QCoro::Task<Expected<Back, NotBack>> putBackMoves(JSONValue::Array entries, QStringList quit);

    std::shared_ptr<MacControl> m_control;
    std::shared_ptr<ProcessControl> m_processes;
    std::shared_ptr<Clock> m_clock;
};

} // namespace orvane::tools

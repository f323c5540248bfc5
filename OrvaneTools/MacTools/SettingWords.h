// How the application speaks of the computer's settings, in one place so that the change-setting tool and
// the put-back of a change speak alike: the check that turns a requested text into a value of the right
// kind (or refuses it with a sentence that says what is allowed), and the sentences of a change, of the
// state after it, of nothing to change, of a put-back's summary and of a put-back, and the settings
// card's row.
#pragma once

#include "OrvaneCore/Expected.h"
#include "OrvaneSpec/Health/AwakeState.h"
#include "OrvaneSpec/Health/MacSetting.h"
#include "OrvaneSpec/Tools/ToolFailure.h"

#include <qcoro/qcorotask.h>

#include <optional>

namespace orvane {
class MacControl;
}

namespace orvane::tools {

// The value to set for the text asked (trimmed by the caller). `current` is the value now, for a change
// by so much ("+10"); `home` resolves "~" and relative paths; the browsers are asked of `control`.
// Numbers are plain decimals only: digits with an optional sign and point, never "nan" or "1e3".
QCoro::Task<Expected<SettingValue, ToolFailure>> requestedSettingValue(MacSetting setting, QString text,
                                                                       std::optional<SettingValue> current,
                                                                       MacControl &control, QString home);

// "Mute the sound" (a request) or "Muted the sound" (done).
QString settingChangeSentence(MacSetting setting, const SettingValue &value, bool done);
// "Turn on Wi-Fi", "Turned off Dock magnification".
QString turnSentence(bool on, const QString &name, bool done);
QString settingNowSentence(MacSetting setting, const SettingValue &now,
                           const std::optional<SettingValue> &before);
QString settingAlreadySentence(MacSetting setting, const SettingValue &value);
// The summary an undo step carries, named by the value before the change (no full stop).
QString settingPutBackSummary(MacSetting setting, const SettingValue &before);
QString settingBackSentence(MacSetting setting, const SettingValue &value);
SettingsChanged::Row settingsRow(MacSetting setting, const SettingValue &now,
                                 const std::optional<SettingValue> &before);

// The first character lower-cased, the rest unchanged ("Dock size" → "dock size").
QString lowerFirst(const QString &text);

// A path as typed: "~" is the home folder and a relative path lies in it.
QString pathFromHome(const QString &text, const QString &home);

} // namespace orvane::tools

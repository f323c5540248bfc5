/*
 * Lists the JSON keys of the keep-awake state, the changed-settings rows and the card that holds
 * both.
 */
#include "OrvaneSpec/Health/AwakeStateJson.h"

namespace orvane::json {

auto Coder<AwakeState>::fields()
{
    // Both dates name Since2001 explicitly; the optional until uses the same form as since and has
    // no key while the period is open-ended.
    return std::tuple {
        field<Since2001>("since", &AwakeState::since),
        field<Since2001>("until", &AwakeState::until),
        field("display", &AwakeState::display),
        field("download", &AwakeState::download),
    };
}
ORVANE_RECORD_CODER_BODY(AwakeState)

auto Coder<SettingsChanged::Row>::fields()
{
    using R = SettingsChanged::Row;
    return std::tuple {
        field("setting", &R::setting),       field("now", &R::now),   field("before", &R::before),
        field("level", &R::level),           field("file", &R::file), field("beforeLevel", &R::beforeLevel),
        field("beforeFile", &R::beforeFile),
    };
}
ORVANE_RECORD_CODER_BODY(SettingsChanged::Row)

auto Coder<SettingsChanged>::fields()
{
    // The card nests the two records above: a list of rows and at most one awake period.
    return std::tuple {
        field("rows", &SettingsChanged::rows),
        field("awake", &SettingsChanged::awake),
        field("sleepsAgain", &SettingsChanged::sleepsAgain),
    };
}
ORVANE_RECORD_CODER_BODY(SettingsChanged)

} // namespace orvane::json

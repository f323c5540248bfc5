// The words that every part of controlling the computer shares: the screen and power acts, what the
// Trash holds, a request to keep the computer awake, why an act did not happen (with the tool failure
// it turns into), and the name under which a download being waited for is shown.
// JSON in MacControlRecordsJson.h: keys are the field names, absent optionals left out.
#pragma once

#include "OrvaneCore/Enumeration.h"
#include "OrvaneCore/Hashing.h"
#include "OrvaneSpec/Tools/ToolFailure.h"

#include <QString>

#include <optional>

namespace orvane {

// Written as its case name; only an exact match of a case name reads back.
ORVANE_ENUM(MacAct, sleepDisplays, lockScreen, startScreenSaver, sleep, restart, shutDown, logOut)

// "Put the displays to sleep", "Lock the screen", …, "Log out of this Mac".
QString title(MacAct act);
// Sleep, restart, shut down and log out; the other three are screen acts.
bool isPower(MacAct act);

struct TrashContents {
    qint64 items = 0;
    std::optional<qint64> bytes; // none when the size was not measured

    bool operator==(const TrashContents &) const = default;
};

struct AwakeRequest {
    std::optional<double> minutes; // none: until stopped
    bool display = false; // the display stays awake too
    std::optional<QString> download; // the path of a download to wait for

    bool operator==(const AwakeRequest &) const = default;
};

struct MacControlFailure {
    ORVANE_MEMBER_ENUM(Kind,
                       notAllowed, // a permission is missing; `text` names what must be allowed
                       notHere, // it cannot be done on this computer; `text` is the whole sentence
                       failed, // asked, and it did not work; `text` ends "… didn't <doing>: "
                       declined) // the user said no; `text` is the whole sentence

    Kind kind = Kind::failed;
    QString text;

    // The tool failure for the user, given what was being done as a lower-case verb phrase.
    ToolFailure toolFailure(const QString &doing) const;

    bool operator==(const MacControlFailure &) const = default;
};

// The last part of the path, without a partial-download ending ("crdownload", "part", …): the name
// under which a download being waited for is shown.
QString downloadDisplayName(const QString &path);

inline size_t qHash(const TrashContents &v, size_t seed = 0)
{
    return hashFields(seed, v.items, v.bytes);
}
inline size_t qHash(const AwakeRequest &v, size_t seed = 0)
{
    return hashFields(seed, v.minutes, v.display, v.download);
}
inline size_t qHash(const MacControlFailure &v, size_t seed = 0)
{
    return hashFields(seed, v.kind, v.text);
}

} // namespace orvane

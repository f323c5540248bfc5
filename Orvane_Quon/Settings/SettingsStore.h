// The user's choices that outlive a run, kept by key. Two kinds of value exist: a boolean and a list of
// strings. A normal run keeps them in the user's own settings file (DefaultsSettingsStore); a sandbox run
// keeps them in "settings.plist" in the sandbox's support folder (FileSettingsStore), so that it never
// reads or changes the real user's settings.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace orvane {

// Used on the main thread only. Writes never fail loudly: a store that cannot save keeps the value in
// memory and the running application goes on as if it had been stored.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;

    // The boolean stored under the key; none when the key is absent or holds anything else.
    // (The system calls this operation `bool`, a keyword here.)
    virtual std::optional<bool> boolValue(const QString &key) const = 0;
    virtual void setBool(bool value, const QString &key) = 0;

    // The list of strings stored under the key; none when the key is absent or holds anything else. An
    // empty list stays an empty list: storing one is not a removal.
    virtual std::optional<QStringList> strings(const QString &key) const = 0;
    virtual void setStrings(const QStringList &value, const QString &key) = 0;
};

// The keys the application stores.
namespace settingsKey {
inline const QString welcomed = QStringLiteral("welcomed");
inline const QString panelShortcut = QStringLiteral("panelShortcut");
inline const QString pinnedFolders = QStringLiteral("pinnedFolders");
inline const QString savedSearches = QStringLiteral("savedSearches");
} // namespace settingsKey

} // namespace orvane

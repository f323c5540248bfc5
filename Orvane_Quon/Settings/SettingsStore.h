// The user's choices that outlive a run, kept by key. Three kinds of value exist: a boolean, a list of
// strings and a date. A normal run keeps them in the user's own settings file (DefaultsSettingsStore); a
// sandbox run keeps them in "settings.plist" in the sandbox's support folder (FileSettingsStore), so that it
// never reads or changes the real user's settings.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvane::quon {

// Used on the main thread only. Writes never fail loudly: a store that cannot save keeps the value in
// memory and the running application goes on as if it had been stored. A file that is there but cannot
// be read is moved aside, never overwritten, and the store starts anew (said once, in notice()).
class SettingsStore {
public:
    virtual ~SettingsStore() = default;

    // The boolean stored under the key; none when the key is absent or holds anything else.
    // (macOS's settings store calls this operation `bool`, a keyword here.)
    virtual std::optional<bool> boolValue(const QString &key) const = 0;
    virtual void setBool(bool value, const QString &key) = 0;

    // The list of strings stored under the key; none when the key is absent or holds anything else. An
    // empty list stays an empty list: storing one is not a removal.
    virtual std::optional<QStringList> strings(const QString &key) const = 0;
    // False, storing nothing, when a string holds a character the store's file cannot carry as it is
    // (a control character other than tab, line feed and carriage return; a lone surrogate). A value is
    // stored as given or not at all, never changed.
    [[nodiscard]] virtual bool setStrings(const QStringList &value, const QString &key) = 0;

    // The moment stored under the key, in UTC; none when the key is absent or holds anything else. A
    // date is kept to the millisecond, as ISO 8601 text in UTC in a JSON file and as a property list's
    // own date in a property list.
    virtual std::optional<QDateTime> date(const QString &key) const = 0;
    // False, storing nothing, for a date that is not valid.
    [[nodiscard]] virtual bool setDate(const QDateTime &value, const QString &key) = 0;

    // Takes the key and its value, of whatever kind, out of the store; nothing is written when the key
    // is absent.
    virtual void remove(const QString &key) = 0;

    // The sentence about a settings file that was damaged when the store started; none when it was not.
    virtual std::optional<QString> notice() const = 0;
    // Whether the settings file was there when the store started but could not be read for the moment
    // (descriptors used up, a read error, no permission): the store's values are then unknown, not absent.
    virtual bool isUnread() const = 0;
};

// The keys the application stores.
namespace settingsKey {
inline const QString welcomed = QStringLiteral("welcomed");
inline const QString panelShortcut = QStringLiteral("panelShortcut");
inline const QString pinnedFolders = QStringLiteral("pinnedFolders");
inline const QString savedSearches = QStringLiteral("savedSearches");
// The main window's frame of normal launches, under the window's name.
inline const QString windowFrame = QStringLiteral("NSWindow Frame Orvane Quon");
} // namespace settingsKey

} // namespace orvane::quon

// The settings of a normal run against the real home folder, kept typed in a JSON file in the XDG
// configuration folder ("$XDG_CONFIG_HOME/Orvane Quon/settings.json"), written whole and atomically
// after every change. JSON keeps a one-string list apart from a string, which QSettings does not. A date
// is ISO 8601 text in UTC with milliseconds ("2026-12-18T02:57:55.120Z").
#pragma once

#include "Orvane_Quon/Settings/SettingsStore.h"

#include <memory>

namespace orvane::quon {

class DefaultsFile;

// Every store made for the same file shares one set of values in the process, as the platform's user
// defaults are shared: what one store writes, another reads at once.
class DefaultsSettingsStore final : public SettingsStore {
public:
    // The user's own settings file.
    DefaultsSettingsStore();
    // The settings kept in `file` (tests use a temporary one).
    explicit DefaultsSettingsStore(const QString &file);
    ~DefaultsSettingsStore() override;

    // "$XDG_CONFIG_HOME/Orvane Quon/settings.json" (honours QStandardPaths' test mode).
    static QString userFile();

    QString file() const;

    std::optional<bool> boolValue(const QString &key) const override;
    void setBool(bool value, const QString &key) override;
    std::optional<QStringList> strings(const QString &key) const override;
    bool setStrings(const QStringList &value, const QString &key) override;
    std::optional<QDateTime> date(const QString &key) const override;
    bool setDate(const QDateTime &value, const QString &key) override;
    void remove(const QString &key) override;
    std::optional<QString> notice() const override;
    bool isUnread() const override;

private:
    std::shared_ptr<DefaultsFile> m_shared;
};

} // namespace orvane::quon

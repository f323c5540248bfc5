// The settings of a sandbox run: an XML property list whose root is a dictionary of the settings keys,
// read once when the store is made and rewritten whole and atomically after every change.
#pragma once

#include "Orvane_Quon/Settings/PropertyList.h"
#include "Orvane_Quon/Settings/SettingsStore.h"

namespace orvane {

class FileSettingsStore final : public SettingsStore {
public:
    // Reads the file. A missing, unreadable or malformed file, or one whose root is not a dictionary,
    // gives an empty store; the first write then replaces it.
    explicit FileSettingsStore(QString file);

    // "settings.plist" in the given support folder.
    static QString fileIn(const QString &supportFolder);

    QString file() const { return m_file; }

    std::optional<bool> boolValue(const QString &key) const override;
    void setBool(bool value, const QString &key) override;
    std::optional<QStringList> strings(const QString &key) const override;
    void setStrings(const QStringList &value, const QString &key) override;

private:
    // Makes the file's folder and writes every value. Failures are ignored: the values stay in memory
    // and the next successful save stores them all.
    void save() const;

    QString m_file;
    PlistValue m_values; // a dictionary; entries of kinds the store does not use are kept as read
};

} // namespace orvane

// The settings of a sandbox run: a property list whose root is a dictionary of the settings keys, read
// once when the store is made (XML or binary) and rewritten whole and atomically, as XML, after every
// change. Dates are the property list's own dates.
#pragma once

#include "Orvane_Quon/Settings/SettingsStore.h"
#include "Platform/PropertyList.h"

namespace orvane::quon {

class FileSettingsStore final : public SettingsStore {
public:
    // Reads the file. A missing file gives an empty store. An unreadable or malformed file, one whose
    // root is not a dictionary, or a binary one holding text XML cannot carry is moved aside and the
    // store starts empty.
    explicit FileSettingsStore(QString file);

    // "settings.plist" in the given support folder.
    static QString fileIn(const QString &supportFolder);

    QString file() const { return m_file; }

    std::optional<bool> boolValue(const QString &key) const override;
    void setBool(bool value, const QString &key) override;
    std::optional<QStringList> strings(const QString &key) const override;
    bool setStrings(const QStringList &value, const QString &key) override;
    std::optional<QDateTime> date(const QString &key) const override;
    bool setDate(const QDateTime &value, const QString &key) override;
    void remove(const QString &key) override;
    std::optional<QString> notice() const override { return m_notice; }
    bool isUnread() const override { return m_unread; }

private:
    // Stores the value under the key and saves the whole list.
    void put(const QString &key, platform::PlistValue value);
    void saveAll() const;
    // Makes the file's folder and writes the document. Failures are ignored: the values stay in memory
    // and the next successful save stores them all.
    void save(const QByteArray &document) const;

    QString m_file;
    platform::PlistValue m_values; // a dictionary; entries of kinds the store does not use are kept as read
    bool m_writable = true;
    bool m_unread = false;
    std::optional<QString> m_notice;
};

} // namespace orvane::quon

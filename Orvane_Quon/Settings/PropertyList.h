// XML property lists (version 1.0), the form of a sandbox's "settings.plist". Every kind of value is
// read, so that entries this system does not use (numbers, dates, data, dictionaries) survive a rewrite
// exactly: numbers, dates and data keep the text they were written with.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace orvane {

struct PlistEntry;

struct PlistValue {
    enum class Kind { boolean, string, integer, real, date, data, array, dictionary };

    Kind kind = Kind::string;
    bool flag = false; // boolean
    QString text; // string; the written text of integer, real, date and data
    std::vector<PlistValue> items; // array
    std::vector<PlistEntry> entries; // dictionary, in the order read

    static PlistValue boolean(bool value);
    static PlistValue string(const QString &value);
    static PlistValue array(std::vector<PlistValue> items);

    // The entry's value, or null when the dictionary has no such key.
    const PlistValue *find(const QString &key) const;
    // Replaces the value of the key, or appends a new entry.
    void put(const QString &key, PlistValue value);

    bool operator==(const PlistValue &other) const;
};

struct PlistEntry {
    QString key;
    PlistValue value;

    bool operator==(const PlistEntry &) const = default;
};

// The value of the document's one root element; none when the bytes are not a well-formed property list.
std::optional<PlistValue> readPropertyList(const QByteArray &bytes);

// The whole document: XML declaration, the property list's document type, and the value, tab-indented.
QByteArray writePropertyList(const PlistValue &root);

} // namespace orvane

// Property lists: a sandbox's "settings.plist", an app's "Info.plist", Xcode's build "info.plist", a
// staged update's facts. Both forms are read, XML and binary; what is written is the XML form. Every
// kind of value is read, so that entries a caller does not use (numbers, dates, data, dictionaries)
// survive a rewrite: numbers, dates and data keep the text of their XML form.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

using plist_t = void *;

namespace orvane::platform {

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
    // The text of a string entry; none when the key is absent or holds anything else.
    std::optional<QString> stringAt(const QString &key) const;
    // The moment of a date entry (UTC); none when the key is absent, holds anything else or is no date.
    std::optional<QDateTime> dateAt(const QString &key) const;
    // Replaces the value of the key, or appends a new entry.
    void put(const QString &key, PlistValue value);

    bool operator==(const PlistValue &other) const;
};

struct PlistEntry {
    QString key;
    PlistValue value;

    bool operator==(const PlistEntry &) const = default;
};

// The one root value of an XML or binary property list; none when the bytes are neither, or not well
// formed.
std::optional<PlistValue> readPropertyList(const QByteArray &bytes);

// The whole XML document: XML declaration, the property list's document type, and the value,
// tab-indented. A carriage return is written as a character reference so that it reads back as itself.
// None when a key or a string holds a character XML cannot carry (a control character other than tab,
// line feed and carriage return, a lone surrogate, U+FFFE or U+FFFF): such a value is refused, never
// changed.
std::optional<QByteArray> writePropertyList(const PlistValue &root);

// Whether XML can carry every character of the text.
bool fitsXml(QStringView text);

// Owns a libplist tree, for callers that build one to hand to libplist's writers.
struct PlistFree {
    void operator()(plist_t node) const;
};
using PlistHandle = std::unique_ptr<void, PlistFree>;

} // namespace orvane::platform

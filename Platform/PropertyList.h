// Property lists: a sandbox's "settings.plist", an app's "Info.plist", Xcode's build "info.plist", a
// staged update's facts, the health record's points. Both forms are read, XML and binary, and both can
// be written. Every kind of value is read, so that entries a caller does not use (numbers, dates, data,
// dictionaries) survive a rewrite: numbers, dates and data keep the text of their XML form (a binary
// list's reals in their shortest exact form, its dates with milliseconds when they have any).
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
    static PlistValue dictionary();
    static PlistValue integer(qint64 value);
    static PlistValue real(double value);
    static PlistValue date(const QDateTime &moment);

    // The entry's value, or null when the dictionary has no such key.
    const PlistValue *find(const QString &key) const;
    // The text of a string entry; none when the key is absent or holds anything else.
    std::optional<QString> stringAt(const QString &key) const;
    // The moment of a date entry (UTC); none when the key is absent, holds anything else or is no date.
    std::optional<QDateTime> dateAt(const QString &key) const;
    // The number an integer or real value holds; none for any other kind or a text that is no number.
    std::optional<double> number() const;
    // The whole number an integer value holds; none for any other kind or a text that is no integer.
    std::optional<qint64> wholeNumber() const;
    // The moment a date value holds (UTC); none for any other kind or a text that is no date.
    std::optional<QDateTime> moment() const;
    // Replaces the value of the key, or appends a new entry.
    void put(const QString &key, PlistValue value);
    // Takes the key's entries out of a dictionary; false when it had none.
    bool remove(const QString &key);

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

// The binary form ("bplist00"); none when a number or date of the value cannot be read from its text.
std::optional<QByteArray> writeBinaryPropertyList(const PlistValue &root);

// Whether XML can carry every character of the text.
bool fitsXml(QStringView text);

// Owns a libplist tree, for callers that build one to hand to libplist's writers.
struct PlistFree {
    void operator()(plist_t node) const;
};
using PlistHandle = std::unique_ptr<void, PlistFree>;

} // namespace orvane::platform

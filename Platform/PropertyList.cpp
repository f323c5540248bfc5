/*
 * Converts property lists between bytes and a PlistValue tree. Reading picks the form by its first
 * bytes: binary goes through libplist and valueOfNode(), anything else through a stream reader and
 * readValue(). Writing XML walks the tree with writeValue() once its texts are known to fit, while
 * writing binary first builds a libplist tree with nodeOfValue(). Numbers, dates and data stay as
 * text in the tree, so a malformed number or date read from XML is noticed only when number(),
 * wholeNumber(), moment() or the binary writer parses it.
 */
#include "Platform/PropertyList.h"

#include "OrvaneCore/ReferenceDate.h"
#include "OrvaneCore/Wording.h"

#include <QTimeZone>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <plist/plist.h>

namespace orvane::platform {

namespace {

// The element names of the value kinds, in the order of PlistValue::Kind.
struct KindName {
    PlistValue::Kind kind;
    QLatin1StringView name;
};
// Shared by readValue() and writeValue(), which search it by name and by kind. Booleans, arrays
// and dictionaries are missing because their elements are not plain text, and both functions
// handle them separately.
constexpr KindName textKinds[] = {
    { PlistValue::Kind::string, QLatin1StringView("string") },
    { PlistValue::Kind::integer, QLatin1StringView("integer") },
    { PlistValue::Kind::real, QLatin1StringView("real") },
    { PlistValue::Kind::date, QLatin1StringView("date") },
    { PlistValue::Kind::data, QLatin1StringView("data") },
};

// Nesting deeper than this is refused rather than followed, so a hostile file cannot exhaust the stack.
constexpr int deepestNesting = 512;

std::optional<PlistValue> readValue(QXmlStreamReader &reader, int depth);

// Reads the start elements inside the current element until its end, handing each to `each`.
template <typename Each> bool readChildren(QXmlStreamReader &reader, Each &&each)
{
    // The call returns false both at the parent's end tag and on an error, hence the hasError()
    // check afterwards. The callback must consume its element up to the end tag, or the next call
    // would descend into it instead of moving to the next sibling.
    while (reader.readNextStartElement()) {
        if (!each())
            return false;
    }
    return !reader.hasError();
}

std::optional<PlistValue> readValue(QXmlStreamReader &reader, int depth)
{
    // The root has depth 0, so depths 0 to 512 are read and a value at 513 makes the whole list
    // unreadable.
    if (depth > deepestNesting)
        return std::nullopt;
    const QStringView name = reader.name();
    if (name == u"true" || name == u"false") {
        // The name is a view into the reader's own data, so the flag is taken before the reader
        // moves on.
        const bool flag = name == u"true";
        reader.skipCurrentElement();
        if (reader.hasError())
            return std::nullopt;
        return PlistValue::boolean(flag);
    }
    for (const KindName &kind : textKinds) {
        if (name == kind.name) {
            PlistValue value;
            value.kind = kind.kind;
            // A child element inside a text value raises a reader error and so refuses the list.
            // The text is kept as written, white space included; the accessors trim it when they
            // parse.
            value.text = reader.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
            if (reader.hasError())
                return std::nullopt;
            return value;
        }
    }
    if (name == u"array") {
        PlistValue array = PlistValue::array({});
        const bool read = readChildren(reader, [&] {
            auto item = readValue(reader, depth + 1);
            if (!item)
                return false;
            array.items.push_back(std::move(*item));
            return true;
        });
        return read ? std::optional(std::move(array)) : std::nullopt;
    }
    if (name == u"dict") {
        PlistValue dictionary;
        dictionary.kind = PlistValue::Kind::dictionary;
        // Each pass starts on a key element and ends after the value that follows it. A value
        // without a key fails on the name check, and a key without a value fails because no
        // further start element is found before the dictionary ends.
        const bool read = readChildren(reader, [&] {
            if (reader.name() != u"key")
                return false;
            const QString key = reader.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
            if (reader.hasError() || !reader.readNextStartElement())
                return false;
            auto value = readValue(reader, depth + 1);
            if (!value)
                return false;
            // A repeated key overwrites the earlier value but keeps the position of its first
            // appearance.
            dictionary.put(key, std::move(*value));
            return true;
        });
        return read ? std::optional(std::move(dictionary)) : std::nullopt;
    }
    return std::nullopt;
}

// Text as XML character data. QXmlStreamWriter writes a carriage return as it is, and every reader
// turns it into a line feed, so it goes out as a character reference instead.
void writeText(QXmlStreamWriter &writer, const QString &element, const QString &text)
{
    writer.writeStartElement(element);
    qsizetype from = 0;
    // Writes the stretches between carriage returns one at a time: "a\rb" goes out as "a", the
    // reference &#13; and then "b". Passing the reference through writeCharacters() would escape
    // its ampersand.
    for (qsizetype at = text.indexOf(u'\r'); at >= 0; at = text.indexOf(u'\r', from)) {
        if (at > from)
            writer.writeCharacters(text.mid(from, at - from));
        writer.writeEntityReference(QStringLiteral("#13"));
        from = at + 1;
    }
    // Writes what follows the last carriage return. A text ending in one has nothing left, while
    // an empty text still has from == 0 and gets an empty write.
    if (from < text.size() || from == 0)
        writer.writeCharacters(text.mid(from));
    writer.writeEndElement();
}

// Looks at keys as well as texts, at every level, before the XML writer produces its first byte.
// Recursion stops at the first text that does not fit.
bool carriesEveryText(const PlistValue &value)
{
    if (!fitsXml(value.text))
        return false;
    for (const PlistValue &item : value.items) {
        if (!carriesEveryText(item))
            return false;
    }
    for (const PlistEntry &entry : value.entries) {
        if (!fitsXml(entry.key) || !carriesEveryText(entry.value))
            return false;
    }
    return true;
}

// The moment of a property-list date, as libplist gives it: the whole seconds since the reference
// date cut towards zero, and the size of the fraction without its sign. (Within the one second before
// the reference date the sign is lost; no file this application reads has such a date.)
QDateTime momentOfDate(int32_t seconds, int32_t microseconds)
{
    // The fraction is rounded to milliseconds and given the sign of the seconds. For example, -2
    // seconds with 500000 microseconds gives -2000 - 500 = -2500 ms from the reference date.
    const qint64 fraction = std::llround(std::abs(double(microseconds)) / 1000.0);
    const qint64 ms = qint64(seconds) * 1000 + (seconds < 0 ? -fraction : fraction);
    return QDateTime::fromMSecsSinceEpoch(referenceDateUnixSeconds * 1000 + ms, QTimeZone::utc());
}

// The text of a date: the XML form's, with milliseconds only when the moment has some.
QString textOfMoment(const QDateTime &moment)
{
    // Converting to UTC first makes the text end in "Z" whatever zone the moment was given in.
    const QDateTime utc = moment.toUTC();
    return utc.toString(utc.time().msec() != 0 ? Qt::ISODateWithMs : Qt::ISODate);
}

QString textOfInteger(qint64 value)
{
    // The longest 64-bit value takes 20 characters with its sign, so the conversion cannot run out
    // of room.
    char buffer[24];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    return QString::fromLatin1(buffer, written.ptr - buffer);
}

// A binary list's node as a value, read from libplist's tree (never through its XML writer, whose
// reals follow the C library's locale and lose digits).
std::optional<PlistValue> valueOfNode(plist_t node, int depth)
{
    if (!node || depth > deepestNesting)
        return std::nullopt;
    switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
        uint8_t flag = 0;
        plist_get_bool_val(node, &flag);
        return PlistValue::boolean(flag != 0);
    }
    case PLIST_UINT: {
        // libplist keeps every integer in 64 bits; the file's own negative numbers come back as
        // their two's complement, so they are read as signed, as its XML writer does.
        uint64_t value = 0;
        plist_get_uint_val(node, &value);
        return PlistValue::integer(qint64(value));
    }
    case PLIST_REAL: {
        double value = 0;
        plist_get_real_val(node, &value);
        return PlistValue::real(value);
    }
    case PLIST_STRING: {
        uint64_t length = 0;
        const char *text = plist_get_string_ptr(node, &length);
        // The text belongs to the node and is copied here. Using the reported length instead of
        // looking for a terminator keeps embedded null characters.
        return PlistValue::string(QString::fromUtf8(text, qsizetype(length)));
    }
    case PLIST_DATE: {
        int32_t seconds = 0;
        int32_t microseconds = 0;
        plist_get_date_val(node, &seconds, &microseconds);
        return PlistValue::date(momentOfDate(seconds, microseconds));
    }
    case PLIST_DATA: {
        uint64_t length = 0;
        const char *bytes = plist_get_data_ptr(node, &length);
        PlistValue data;
        data.kind = PlistValue::Kind::data;
        // Base64 is what the XML form holds, so data from either form can be written by the same
        // code.
        data.text = QString::fromLatin1(QByteArray(bytes, qsizetype(length)).toBase64());
        return data;
    }
    case PLIST_UID: {
        // A keyed archive's reference, in the form its XML writer gives it.
        uint64_t value = 0;
        plist_get_uid_val(node, &value);
        PlistValue reference = PlistValue::dictionary();
        reference.put(QStringLiteral("CF$UID"), PlistValue::integer(qint64(value)));
        return reference;
    }
    case PLIST_ARRAY: {
        PlistValue array = PlistValue::array({});
        const uint32_t count = plist_array_get_size(node);
        for (uint32_t i = 0; i < count; ++i) {
            auto item = valueOfNode(plist_array_get_item(node, i), depth + 1);
            if (!item)
                return std::nullopt;
            array.items.push_back(std::move(*item));
        }
        return array;
    }
    case PLIST_DICT: {
        PlistValue dictionary = PlistValue::dictionary();
        plist_dict_iter iterator = nullptr;
        plist_dict_new_iter(node, &iterator);
        // libplist allocates the iterator and leaves freeing it to the caller; the owner also
        // covers the early return when a value cannot be read.
        const std::unique_ptr<void, decltype(&std::free)> ownIterator(iterator, &std::free);
        for (;;) {
            char *key = nullptr;
            plist_t value = nullptr;
            plist_dict_next_item(node, iterator, &key, &value);
            // The key is a fresh allocation on each step and must be freed, whereas the value
            // still belongs to the dictionary node and must not be.
            const std::unique_ptr<char, decltype(&std::free)> ownKey(key, &std::free);
            // The iterator reports its end through null pointers, not through a return value.
            if (!key || !value)
                break;
            auto read = valueOfNode(value, depth + 1);
            if (!read)
                return std::nullopt;
            dictionary.put(QString::fromUtf8(key), std::move(*read));
        }
        return dictionary;
    }
    default:
        return std::nullopt;
    }
}

std::optional<PlistValue> readBinary(const QByteArray &bytes)
{
    // libplist takes a 32-bit length; without this check the cast below would silently cut a
    // larger size and parse only part of the bytes.
    if (bytes.size() > std::numeric_limits<uint32_t>::max())
        return std::nullopt;
    plist_t parsed = nullptr;
    plist_from_bin(bytes.constData(), uint32_t(bytes.size()), &parsed);
    const PlistHandle root(parsed);
    if (!root)
        return std::nullopt;
    return valueOfNode(root.get(), 0);
}

// The libplist node of a value; none when a number, date or data text cannot be read.
plist_t nodeOfValue(const PlistValue &value)
{
    switch (value.kind) {
    case PlistValue::Kind::boolean:
        return plist_new_bool(value.flag ? 1 : 0);
    case PlistValue::Kind::string:
        return plist_new_string(value.text.toUtf8().constData());
    case PlistValue::Kind::integer:
        if (const std::optional<qint64> whole = value.wholeNumber())
            return plist_new_uint(uint64_t(*whole));
        return nullptr;
    case PlistValue::Kind::real:
        if (const std::optional<double> number = value.number())
            return plist_new_real(*number);
        return nullptr;
    case PlistValue::Kind::date: {
        const std::optional<QDateTime> moment = value.moment();
        if (!moment)
            return nullptr;
        const qint64 ms = moment->toMSecsSinceEpoch() - referenceDateUnixSeconds * 1000;
        // Seconds are rounded down, not towards zero, so that the microseconds are never negative.
        // For -1500 ms, (1500 + 999) / 1000 gives 2, so seconds is -2 and the remainder is 500 ms,
        // or 500000 microseconds.
        const qint64 seconds = ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
        const qint64 microseconds = (ms - seconds * 1000) * 1000;
        // libplist stores the seconds in 32 bits, so a date further away is refused instead of
        // wrapping round to another one.
        if (seconds < std::numeric_limits<int32_t>::min() || seconds > std::numeric_limits<int32_t>::max())
            return nullptr;
        return plist_new_date(int32_t(seconds), int32_t(microseconds));
    }
    case PlistValue::Kind::data: {
        // Decoding skips characters outside the base64 alphabet, so line breaks and indentation
        // kept from an XML file do no harm.
        const QByteArray bytes = QByteArray::fromBase64(value.text.toLatin1());
        return plist_new_data(bytes.constData(), uint64_t(bytes.size()));
    }
    case PlistValue::Kind::array: {
        // The handle frees the array and the items already added if a later one fails. Appending
        // passes each node to the array, and release() passes the finished array to the caller.
        PlistHandle array(plist_new_array());
        for (const PlistValue &item : value.items) {
            plist_t node = nodeOfValue(item);
            if (!node)
                return nullptr;
            plist_array_append_item(array.get(), node);
        }
        return array.release();
    }
    case PlistValue::Kind::dictionary: {
        PlistHandle dictionary(plist_new_dict());
        for (const PlistEntry &entry : value.entries) {
            plist_t node = nodeOfValue(entry.value);
            if (!node)
                return nullptr;
            plist_dict_set_item(dictionary.get(), entry.key.toUtf8().constData(), node);
        }
        return dictionary.release();
    }
    }
    return nullptr;
}

// Starts a line at the depth, in the layout of the platform's own files: the root value at the left
// edge, one tab per level inside it.
void newLine(QXmlStreamWriter &writer, int depth)
{
    writer.writeCharacters(QStringLiteral("\n") + QString(depth, u'\t'));
}

void writeValue(QXmlStreamWriter &writer, const PlistValue &value, int depth)
{
    // Each value starts its own line, so callers add none before it. A container adds one more
    // only before its end tag, to bring that back to its own depth.
    newLine(writer, depth);
    switch (value.kind) {
    case PlistValue::Kind::boolean:
        writer.writeEmptyElement(value.flag ? QStringLiteral("true") : QStringLiteral("false"));
        return;
    case PlistValue::Kind::array:
        if (value.items.empty()) {
            writer.writeEmptyElement(QStringLiteral("array"));
            return;
        }
        writer.writeStartElement(QStringLiteral("array"));
        for (const PlistValue &item : value.items)
            writeValue(writer, item, depth + 1);
        newLine(writer, depth);
        writer.writeEndElement();
        return;
    case PlistValue::Kind::dictionary:
        if (value.entries.empty()) {
            writer.writeEmptyElement(QStringLiteral("dict"));
            return;
        }
        writer.writeStartElement(QStringLiteral("dict"));
        for (const PlistEntry &entry : value.entries) {
            // writeText() starts no line of its own, so the key needs one here; the value then
            // goes on the next line at the same depth.
            newLine(writer, depth + 1);
            writeText(writer, QStringLiteral("key"), entry.key);
            writeValue(writer, entry.value, depth + 1);
        }
        newLine(writer, depth);
        writer.writeEndElement();
        return;
    default:
        break;
    }
    for (const KindName &kind : textKinds) {
        if (kind.kind == value.kind) {
            writeText(writer, QString(kind.name), value.text);
            return;
        }
    }
}

} // namespace

PlistValue PlistValue::boolean(bool value)
{
    PlistValue result;
    result.kind = Kind::boolean;
    result.flag = value;
    return result;
}

PlistValue PlistValue::string(const QString &value)
{
    PlistValue result;
    result.kind = Kind::string;
    result.text = value;
    return result;
}

PlistValue PlistValue::array(std::vector<PlistValue> items)
{
    PlistValue result;
    result.kind = Kind::array;
    result.items = std::move(items);
    return result;
}

PlistValue PlistValue::dictionary()
{
    PlistValue result;
    result.kind = Kind::dictionary;
    return result;
}

PlistValue PlistValue::integer(qint64 value)
{
    PlistValue result;
    result.kind = Kind::integer;
    result.text = textOfInteger(value);
    return result;
}

PlistValue PlistValue::real(double value)
{
    // The shortest text that reads back as exactly this number, whatever the locale.
    char buffer[32];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    PlistValue result;
    result.kind = Kind::real;
    result.text = QString::fromLatin1(buffer, written.ptr - buffer);
    return result;
}

PlistValue PlistValue::date(const QDateTime &moment)
{
    PlistValue result;
    result.kind = Kind::date;
    result.text = textOfMoment(moment);
    return result;
}

std::optional<double> PlistValue::number() const
{
    // Integers fall through to wholeNumber(), which refuses the remaining kinds. Beyond 2^53 the
    // conversion to double can round: 9007199254740993 becomes 9007199254740992.
    if (kind == Kind::real)
        return parseDecimal(QStringView(text).trimmed());
    if (const std::optional<qint64> whole = wholeNumber())
        return double(*whole);
    return std::nullopt;
}

std::optional<qint64> PlistValue::wholeNumber() const
{
    if (kind != Kind::integer)
        return std::nullopt;
    const QByteArray digits = QStringView(text).trimmed().toLatin1();
    qint64 value = 0;
    const auto read = std::from_chars(digits.constBegin(), digits.constEnd(), value);
    // The digits must fill the whole text: "12a" stops at the letter and gives none, as do an
    // empty text and a value outside 64 bits. A leading plus sign is refused too.
    if (digits.isEmpty() || read.ec != std::errc() || read.ptr != digits.constEnd())
        return std::nullopt;
    return value;
}

std::optional<QDateTime> PlistValue::moment() const
{
    if (kind != Kind::date)
        return std::nullopt;
    // This format also accepts a date without a fraction, so both forms written by textOfMoment()
    // read back.
    QDateTime date = QDateTime::fromString(text.trimmed(), Qt::ISODateWithMs);
    if (!date.isValid())
        return std::nullopt;
    return date.toUTC();
}

const PlistValue *PlistValue::find(const QString &key) const
{
    // The result points into entries, so a later put() or remove() can leave it dangling. A value
    // that is not a dictionary normally has no entries and gives null.
    for (const PlistEntry &entry : entries) {
        if (entry.key == key)
            return &entry.value;
    }
    return nullptr;
}

void PlistValue::put(const QString &key, PlistValue value)
{
    for (PlistEntry &entry : entries) {
        if (entry.key == key) {
            entry.value = std::move(value);
            return;
        }
    }
    entries.push_back({ key, std::move(value) });
}

bool PlistValue::remove(const QString &key)
{
    // Removes each entry with this key, since entries is public and can be filled with duplicates
    // that put() would not create.
    return std::erase_if(entries, [&key](const PlistEntry &entry) { return entry.key == key; }) > 0;
}

bool PlistValue::operator==(const PlistValue &other) const
{
    // The comparison is by written text and by order: reals "1" and "1.0" differ, and so do
    // dictionaries holding the same entries in another order.
    return kind == other.kind && flag == other.flag && text == other.text && items == other.items
        && entries == other.entries;
}

std::optional<QString> PlistValue::stringAt(const QString &key) const
{
    const PlistValue *value = find(key);
    if (!value || value->kind != Kind::string)
        return std::nullopt;
    return value->text;
}

std::optional<QDateTime> PlistValue::dateAt(const QString &key) const
{
    const PlistValue *value = find(key);
    return value ? value->moment() : std::nullopt;
}

void PlistFree::operator()(plist_t node) const
{
    plist_free(node);
}

bool fitsXml(QStringView text)
{
    for (qsizetype at = 0; at < text.size(); ++at) {
        const char16_t unit = text[at].unicode();
        if (unit < 0x20) {
            if (unit != u'\t' && unit != u'\n' && unit != u'\r')
                return false;
        } else if (QChar::isHighSurrogate(unit)) {
            // A high surrogate counts only together with the low one after it. The extra step then
            // passes over that second half, which the next round would otherwise take for a lone
            // surrogate.
            if (at + 1 >= text.size() || !QChar::isLowSurrogate(text[at + 1].unicode()))
                return false;
            ++at;
        } else if (QChar::isLowSurrogate(unit) || unit == 0xFFFE || unit == 0xFFFF) {
            return false;
        }
    }
    return true;
}

std::optional<PlistValue> readPropertyList(const QByteArray &bytes)
{
    if (bytes.startsWith("bplist"))
        return readBinary(bytes);
    QXmlStreamReader reader(bytes);
    if (!reader.readNextStartElement() || reader.name() != u"plist")
        return std::nullopt;
    // An empty plist element has no root value and is refused.
    if (!reader.readNextStartElement())
        return std::nullopt;
    std::optional<PlistValue> root = readValue(reader, 0);
    if (!root)
        return std::nullopt;
    // Exactly one value inside <plist>, and nothing but white space or comments after it.
    if (reader.readNextStartElement())
        return std::nullopt;
    // Errors show up only as the reader reaches them, so the rest of the document is read to its
    // end. A file cut off after a complete root value is refused this way.
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement())
            return std::nullopt;
    }
    if (reader.hasError())
        return std::nullopt;
    return root;
}

std::optional<QByteArray> writePropertyList(const PlistValue &root)
{
    // Checking first means a refused value produces no partial document.
    if (!carriesEveryText(root))
        return std::nullopt;
    QByteArray bytes;
    QXmlStreamWriter writer(&bytes);
    writer.writeStartDocument();
    // The writer's automatic formatting is off, so each line break of the layout is written
    // explicitly.
    writer.writeCharacters(QStringLiteral("\n"));
    writer.writeDTD(QStringLiteral("<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                                   "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">"));
    writer.writeCharacters(QStringLiteral("\n"));
    writer.writeStartElement(QStringLiteral("plist"));
    writer.writeAttribute(QStringLiteral("version"), QStringLiteral("1.0"));
    // The root is written at depth 0, which puts it in the same column as the plist element around
    // it.
    writeValue(writer, root, 0);
    writer.writeCharacters(QStringLiteral("\n"));
    writer.writeEndElement();
    writer.writeEndDocument();
    if (writer.hasError())
        return std::nullopt;
    return bytes;
}

std::optional<QByteArray> writeBinaryPropertyList(const PlistValue &root)
{
    const PlistHandle tree(nodeOfValue(root));
    if (!tree)
        return std::nullopt;
    char *bytes = nullptr;
    uint32_t length = 0;
    plist_to_bin(tree.get(), &bytes, &length);
    // A failed conversion is recognised by the pointer still being null.
    if (!bytes)
        return std::nullopt;
    // The bytes are copied because libplist's buffer is freed on the next line with the library's
    // own function.
    QByteArray out(bytes, qsizetype(length));
    plist_to_bin_free(bytes);
    return out;
}

} // namespace orvane::platform

#include "Platform/PropertyList.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <limits>
#include <plist/plist.h>

namespace orvane::platform {

namespace {

// The element names of the value kinds, in the order of PlistValue::Kind.
struct KindName {
    PlistValue::Kind kind;
    QLatin1StringView name;
};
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
    while (reader.readNextStartElement()) {
        if (!each())
            return false;
    }
    return !reader.hasError();
}

std::optional<PlistValue> readValue(QXmlStreamReader &reader, int depth)
{
    if (depth > deepestNesting)
        return std::nullopt;
    const QStringView name = reader.name();
    if (name == u"true" || name == u"false") {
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
        const bool read = readChildren(reader, [&] {
            if (reader.name() != u"key")
                return false;
            const QString key = reader.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
            if (reader.hasError() || !reader.readNextStartElement())
                return false;
            auto value = readValue(reader, depth + 1);
            if (!value)
                return false;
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
    for (qsizetype at = text.indexOf(u'\r'); at >= 0; at = text.indexOf(u'\r', from)) {
        if (at > from)
            writer.writeCharacters(text.mid(from, at - from));
        writer.writeEntityReference(QStringLiteral("#13"));
        from = at + 1;
    }
    if (from < text.size() || from == 0)
        writer.writeCharacters(text.mid(from));
    writer.writeEndElement();
}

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

// A binary property list as its XML form, written by libplist; none when libplist cannot read it.
std::optional<QByteArray> xmlOfBinary(const QByteArray &bytes)
{
    if (bytes.size() > std::numeric_limits<uint32_t>::max())
        return std::nullopt;
    plist_t parsed = nullptr;
    plist_from_bin(bytes.constData(), uint32_t(bytes.size()), &parsed);
    const PlistHandle root(parsed);
    if (!root)
        return std::nullopt;
    char *xml = nullptr;
    uint32_t length = 0;
    plist_to_xml(root.get(), &xml, &length);
    if (!xml)
        return std::nullopt;
    QByteArray text(xml, qsizetype(length));
    plist_to_xml_free(xml);
    return text;
}

// Starts a line at the depth, in the layout of the platform's own files: the root value at the left
// edge, one tab per level inside it.
void newLine(QXmlStreamWriter &writer, int depth)
{
    writer.writeCharacters(QStringLiteral("\n") + QString(depth, u'\t'));
}

void writeValue(QXmlStreamWriter &writer, const PlistValue &value, int depth)
{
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

const PlistValue *PlistValue::find(const QString &key) const
{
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

bool PlistValue::operator==(const PlistValue &other) const
{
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
    if (!value || value->kind != Kind::date)
        return std::nullopt;
    QDateTime date = QDateTime::fromString(value->text.trimmed(), Qt::ISODate);
    if (!date.isValid())
        return std::nullopt;
    return date.toUTC();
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
    if (bytes.startsWith("bplist")) {
        const std::optional<QByteArray> xml = xmlOfBinary(bytes);
        if (!xml)
            return std::nullopt;
        return readPropertyList(*xml);
    }
    QXmlStreamReader reader(bytes);
    if (!reader.readNextStartElement() || reader.name() != u"plist")
        return std::nullopt;
    if (!reader.readNextStartElement())
        return std::nullopt;
    std::optional<PlistValue> root = readValue(reader, 0);
    if (!root)
        return std::nullopt;
    // Exactly one value inside <plist>, and nothing but white space or comments after it.
    if (reader.readNextStartElement())
        return std::nullopt;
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
    if (!carriesEveryText(root))
        return std::nullopt;
    QByteArray bytes;
    QXmlStreamWriter writer(&bytes);
    writer.writeStartDocument();
    writer.writeCharacters(QStringLiteral("\n"));
    writer.writeDTD(QStringLiteral("<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                                   "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">"));
    writer.writeCharacters(QStringLiteral("\n"));
    writer.writeStartElement(QStringLiteral("plist"));
    writer.writeAttribute(QStringLiteral("version"), QStringLiteral("1.0"));
    writeValue(writer, root, 0);
    writer.writeCharacters(QStringLiteral("\n"));
    writer.writeEndElement();
    writer.writeEndDocument();
    if (writer.hasError())
        return std::nullopt;
    return bytes;
}

} // namespace orvane::platform

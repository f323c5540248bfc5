/*
 * Reads an appcast into update items and picks the one to offer. parse streams through the XML,
 * gathers the fields and enclosure attributes of one item at a time and hands them to itemOf at
 * the item's end. choose then filters and ranks the items. Builds and system versions go through
 * the same versionParts and compareParts, so one order holds for both.
 */
#include "NetworkGate/UpdateFeed.h"

#include "OrvaneCore/Hashing.h"

#include <QHash>
#include <QXmlStreamReader>

#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;

namespace orvane::gate {

// Covers the same six fields that equality compares; a field added to UpdateItem belongs here too.
size_t qHash(const UpdateItem &item, size_t seed)
{
    return hashFields(seed, item.build, item.shortVersion, item.minimumSystemVersion, item.url, item.length,
                      item.edSignature);
}

namespace {

// The prefix is part of the name: a feed that binds the same namespace to another prefix is not
// recognised.
const QString versionName = u"sparkle:version"_s;
const QString shortVersionName = u"sparkle:shortVersionString"_s;
const QString minimumSystemName = u"sparkle:minimumSystemVersion"_s;

// Plain decimal digits that fit a signed 64-bit number, after an optional sign.
std::optional<qint64> decimal(QStringView text, bool signAllowed)
{
    bool negative = false;
    if (signAllowed && !text.isEmpty() && (text.front() == u'+' || text.front() == u'-')) {
        negative = text.front() == u'-';
        text = text.mid(1);
    }
    // Reached with the sign already removed, so a lone "+" gives no number, as empty text does.
    if (text.isEmpty())
        return std::nullopt;
    // Counted as a negative number, so that the lowest value fits too.
    qint64 value = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        const int digit = c.unicode() - u'0';
        // Tests before multiplying, since signed overflow is undefined. At -922337203685477580 a
        // digit 8 still fits and gives the lowest value; for a digit 9 the bound is
        // -922337203685477579, so the number is refused.
        if (value < (std::numeric_limits<qint64>::min() + digit) / 10)
            return std::nullopt;
        value = value * 10 - digit;
    }
    if (!negative) {
        // The lowest value has no positive counterpart: 9223372036854775808 is refused, while the
        // same digits after a minus sign are accepted.
        if (value == std::numeric_limits<qint64>::min())
            return std::nullopt;
        value = -value;
    }
    return value;
}

// A key that is present with empty text gives that empty text, not nullopt.
std::optional<QString> valueOf(const QHash<QString, QString> &map, const QString &key)
{
    const auto found = map.constFind(key);
    return found == map.cend() ? std::nullopt : std::optional<QString>(*found);
}

std::optional<UpdateItem> itemOf(const QHash<QString, QString> &fields,
                                 const QHash<QString, QString> &enclosure)
{
    // The child element wins over the enclosure's attribute, even when the element is empty.
    const std::optional<QString> build = valueOf(fields, versionName).has_value()
        ? valueOf(fields, versionName)
        : valueOf(enclosure, versionName);
    const std::optional<QString> address = valueOf(enclosure, u"url"_s);
    const std::optional<QString> signature = valueOf(enclosure, u"sparkle:edSignature"_s);
    if (!build || !address || !signature)
        return std::nullopt;
    // Strict mode rejects a malformed address where the default mode would try to repair it.
    const QUrl url(*address, QUrl::StrictMode);
    if (!url.isValid() || url.isEmpty())
        return std::nullopt;

    UpdateItem item;
    item.build = *build;
    // Taken from the element, else from the enclosure's attribute, else the build itself, so there
    // is something to show.
    item.shortVersion
        = valueOf(fields, shortVersionName).value_or(valueOf(enclosure, shortVersionName).value_or(*build));
    item.minimumSystemVersion = valueOf(fields, minimumSystemName);
    item.url = url;
    // A length that cannot be read leaves the field unset but does not drop the item.
    if (const std::optional<QString> length = valueOf(enclosure, u"length"_s))
        item.length = decimal(*length, true);
    item.edSignature = *signature;
    return item;
}

// Compares two lists of version parts; a missing position counts 0.
int compareParts(const QList<qint64> &a, const QList<qint64> &b)
{
    // Runs over the longer list, so "1.0.1" against "1" is decided at the third position, 1
    // against 0.
    const qsizetype length = std::max(a.size(), b.size());
    for (qsizetype i = 0; i < length; ++i) {
        const qint64 left = a.value(i, 0);
        const qint64 right = b.value(i, 0);
        if (left != right)
            return left < right ? -1 : 1;
    }
    return 0;
}

} // namespace

Expected<QList<UpdateItem>, UpdateFeed::Unreadable> UpdateFeed::parse(const QByteArray &bytes)
{
    QXmlStreamReader reader(bytes);
    // Names are matched as written, prefix included; nothing outside the document is ever fetched.
    reader.setNamespaceProcessing(false);

    QList<UpdateItem> items;
    bool inItem = false;
    QString text;
    QHash<QString, QString> fields;
    QHash<QString, QString> enclosure;

    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            // Text collected before a child element is dropped, so a field holds only what follows
            // the last tag inside it.
            text.clear();
            const QStringView name = reader.qualifiedName();
            if (name == u"item") {
                inItem = true;
                fields.clear();
                enclosure.clear();
            } else if (name == u"enclosure" && inItem) {
                // A second enclosure in an item replaces the first as a whole; their attributes
                // are never mixed.
                enclosure.clear();
                for (const QXmlStreamAttribute &attribute : reader.attributes())
                    enclosure.insert(attribute.qualifiedName().toString(), attribute.value().toString());
            }
            break;
        }
        case QXmlStreamReader::Characters:
            // Appended, because the reader may deliver one text in several pieces. CDATA is left
            // out, so a field written that way reads as empty.
            if (!reader.isCDATA())
                text += reader.text();
            break;
        case QXmlStreamReader::EndElement: {
            if (!inItem)
                break;
            const QString name = reader.qualifiedName().toString();
            if (name == versionName || name == shortVersionName || name == minimumSystemName) {
                fields.insert(name, text.trimmed());
            } else if (name == u"item") {
                inItem = false;
                if (std::optional<UpdateItem> item = itemOf(fields, enclosure))
                    items.append(std::move(*item));
            }
            text.clear();
            break;
        }
        default:
            break;
        }
    }
    // An error discards the items already read, so a feed cut off halfway offers nothing.
    if (reader.hasError())
        return unexpected(Unreadable {});
    return items;
}

std::optional<UpdateItem> UpdateFeed::choose(const QList<UpdateItem> &items, const QString &runningBuild,
                                             const platform::SystemVersion &system)
{
    std::optional<UpdateItem> offer;
    for (const UpdateItem &item : items) {
        if (!isNewer(item.build, runningBuild))
            continue;
        // An item without a minimum suits every system.
        if (item.minimumSystemVersion && !systemMeets(system, *item.minimumSystemVersion))
            continue;
        // Strictly newer, so the feed's order settles ties. With build 100 running and 110, 120,
        // 120 on offer, the first 120 is kept.
        if (!offer || isNewer(item.build, offer->build))
            offer = item;
    }
    return offer;
}

// Empty pieces are skipped: "1..2" gives 1, 2, and empty text gives no parts, which compares equal
// to "0".
QList<qint64> versionParts(const QString &version)
{
    QList<qint64> parts;
    for (const QString &piece : version.split(u'.', Qt::SkipEmptyParts)) {
        // The leading run of characters that are numbers, by their Unicode property.
        const QList<uint> codePoints = piece.toUcs4();
        QString run;
        for (const uint c : codePoints) {
            const char32_t codePoint = c;
            if (!QChar::isNumber(codePoint))
                break;
            run += QString::fromUcs4(&codePoint, 1);
        }
        // isNumber admits more than decimal does: the run "1²" is refused there and counts 0, as
        // does a run too large for 64 bits.
        parts.append(decimal(run, false).value_or(0));
    }
    return parts;
}

bool isNewer(const QString &a, const QString &b)
{
    return compareParts(versionParts(a), versionParts(b)) > 0;
}

bool systemMeets(const platform::SystemVersion &system, const QString &minimum)
{
    // System 14.4.1 meets "14.4", as 1 beats the missing 0, but not "14.5".
    return compareParts({ system.major, system.minor, system.patch }, versionParts(minimum)) >= 0;
}

} // namespace orvane::gate

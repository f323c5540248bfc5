/*
 * Moves web texts and pieces of evidence between their typed records and the JSON values carried
 * in results. Both types share three templates: one writes a record, one reads a record back, and
 * one gathers the records of a kind from earlier results. The public methods only choose the type
 * and the kind, so a change in a template affects both types alike.
 */
#include "OrvaneSpec/Web/WebText.h"

#include "OrvaneSpec/Json/Coding.h"

namespace orvane {
namespace {

struct WebTextForm : json::FieldsForm<WebTextForm, WebText> {
    static auto fields()
    {
        return std::tuple {
            json::field("title", &WebText::title),
            json::field("address", &WebText::address),
            json::field("publisher", &WebText::publisher),
            json::field("part", &WebText::part),
            json::field("text", &WebText::text),
            json::field("read", &WebText::read),
            json::field("description", &WebText::description),
        };
    }
};

struct EvidenceForm : json::FieldsForm<EvidenceForm, Evidence> {
    static auto fields()
    {
        return std::tuple {
            json::field("quote", &Evidence::quote),         json::field("topic", &Evidence::topic),
            json::field("title", &Evidence::title),         json::field("address", &Evidence::address),
            json::field("publisher", &Evidence::publisher), json::field("part", &Evidence::part),
            json::field("read", &Evidence::read),           json::field("position", &Evidence::position),
        };
    }
};

// A record that can't be encoded becomes a JSON null instead of an error, so a caller who must
// know has to look at the value.
template <typename T> JSONValue asJsonValue(const T &record)
{
    const auto json = json::toJson(record);
    return json ? JSONValue::fromJson(*json) : JSONValue(nullptr);
}

template <typename T> std::optional<T> fromValue(const JSONValue &value)
{
    // Tested before toJson is called, so a value that has no JSON form ends here as nothing.
    if (!value.isEncodable())
        return std::nullopt;
    auto record = json::fromJson<T>(value.toJson());
    if (!record)
        return std::nullopt;
    // Only the record is handed on; the reason for a failed read was dropped above, and the caller
    // sees just an empty optional.
    return std::move(*record);
}

// Keeps the order in which the entries and their items come, and doesn't remove duplicates: a text
// found in two earlier results appears twice. An item that doesn't read as T is skipped without
// stopping the rest, so the list can be shorter than the number of items.
template <typename T> QList<T> collectedOf(const QString &kind, const QList<EarlierResult> &earlier)
{
    QList<T> found;
    for (const RecordsEntry &entry : entriesNamed(kind, earlier))
        for (const JSONValue &item : entry.group.items)
            if (std::optional<T> record = fromValue<T>(item))
                found.append(std::move(*record));
    return found;
}

} // namespace

QString readStamp(const QDateTime &when)
{
    // Converted to UTC first, so stamps from different time zones compare directly: 14:30 at two
    // hours ahead of UTC is written as 12:30 with a closing "Z". Fractions of a second are left
    // out.
    return when.toUTC().toString(Qt::ISODate);
}

JSONValue WebText::jsonValue() const
{
    return asJsonValue(*this);
}

std::optional<WebText> WebText::fromJsonValue(const JSONValue &value)
{
    return fromValue<WebText>(value);
}

// Reads items by the same path as fromJsonValue, so what that refuses is missing here.
QList<WebText> WebText::collected(const QList<EarlierResult> &earlier)
{
    return collectedOf<WebText>(webTextKind, earlier);
}

JSONValue Evidence::jsonValue() const
{
    return asJsonValue(*this);
}

std::optional<Evidence> Evidence::fromJsonValue(const JSONValue &value)
{
    return fromValue<Evidence>(value);
}

QList<Evidence> Evidence::collected(const QList<EarlierResult> &earlier)
{
    return collectedOf<Evidence>(evidenceKind, earlier);
}

} // namespace orvane

ORVANE_DEFINE_CODER(orvane::WebText, orvane::WebTextForm)
ORVANE_DEFINE_CODER(orvane::Evidence, orvane::EvidenceForm)

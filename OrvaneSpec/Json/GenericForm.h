// A record as a generic JSON value and back: the form in which steps of a run hand records to later
// steps. Making the value never fails loudly (null when the record has no JSON form); reading it back
// gives nothing when the value does not have the record's form.
#pragma once

#include "OrvaneSpec/Json/Coding.h"

#include <optional>

namespace orvane::json {

template <typename T> JSONValue toGeneric(const T &value)
{
    const Expected<QJsonValue, CodingError> json = toJson<T>(value);
    return json ? JSONValue::fromJson(*json) : JSONValue();
}

template <typename T> std::optional<T> fromGeneric(const JSONValue &value)
{
    if (!value.isEncodable())
        return std::nullopt;
    Expected<T, CodingError> read = fromJson<T>(value.toJson());
    if (!read)
        return std::nullopt;
    return std::move(*read);
}

} // namespace orvane::json

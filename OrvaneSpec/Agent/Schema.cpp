/*
 * Hashes a schema by walking its tree: the overload for schemas mixes in the case index and then
 * that case's contents, and calls the field overload for an object's fields, which calls back for
 * each field's own schema. Equal schemas must hash alike, so the contents are mixed, never
 * addresses.
 */
#include "OrvaneSpec/Agent/Schema.h"

namespace orvane {

size_t qHash(const Schema &schema, size_t seed)
{
    using ::qHash;
    const auto &value = schema.value();
    size_t h = detail::combine(seed, value.index());
    if (const auto *choice = std::get_if<Schema::Choice>(&value)) {
        h = detail::combine(h, size_t(choice->options.size()));
        for (const QString &option : choice->options)
            h = detail::combine(h, qHash(option, seed));
    } else if (const auto *array = std::get_if<Schema::Array>(&value)) {
        // Equality compares the items themselves, so the pointed-to schema is hashed; an array
        // without an item adds the seed instead.
        h = detail::combine(h, array->item ? qHash(*array->item, seed) : seed);
        for (const std::optional<int> &bound : { array->min, array->max }) {
            // The flag tells an absent bound from a present one: only a minimum of 5 mixes 1, 5,
            // 0, and only a maximum of 5 mixes 0, 1, 5.
            h = detail::combine(h, bound ? 1 : 0);
            if (bound)
                h = detail::combine(h, qHash(*bound, seed));
        }
    } else if (const auto *object = std::get_if<Schema::Object>(&value)) {
        h = detail::combine(h, qHash(object->name, seed));
        for (const Schema::Field &field : object->fields)
            h = detail::combine(h, qHash(field, seed));
    }
    return h;
}

size_t qHash(const Schema::Field &field, size_t seed)
{
    using ::qHash;
    size_t h = detail::combine(seed, qHash(field.name, seed));
    h = detail::combine(h, qHash(field.description, seed));
    h = detail::combine(h, qHash(field.schema, seed));
    return detail::combine(h, qHash(field.isOptional, seed));
}

} // namespace orvane

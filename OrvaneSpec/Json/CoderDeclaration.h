// Declares the JSON coder of a record in its header without pulling the coding templates into
// every file that includes it. The record's .cpp defines the two functions, usually by handing
// them to json::RecordCoder or another form:
//
//   // Change.h
//   ORVANE_DECLARE_CODER(orvane::Change)
//   // Change.cpp
//   ORVANE_DEFINE_CODER(orvane::Change, json::RecordCoder<Change>)
//
// Declaring the specialisation next to the type matters for enumerations written by number: a
// file that codes the type always sees that its form is not the default one.
#pragma once

class QJsonValue;

namespace orvane::json {
class Context;
template <typename T, typename Enable> struct Coder;
} // namespace orvane::json

#define ORVANE_DECLARE_CODER(Type)                                                                           \
    template <> struct orvane::json::Coder<Type, void> {                                                     \
        static QJsonValue encode(const Type &value, ::orvane::json::Context &c);                             \
        static bool decode(const QJsonValue &j, Type &out, ::orvane::json::Context &c);                      \
    };

// Defines the declared functions by forwarding to Form (needs OrvaneSpec/Json/Coding.h).
#define ORVANE_DEFINE_CODER(Type, ...)                                                                       \
    QJsonValue orvane::json::Coder<Type, void>::encode(const Type &value, ::orvane::json::Context &c)        \
    {                                                                                                        \
        return __VA_ARGS__::encode(value, c);                                                                \
    }                                                                                                        \
    bool orvane::json::Coder<Type, void>::decode(const QJsonValue &j, Type &out, ::orvane::json::Context &c) \
    {                                                                                                        \
        return __VA_ARGS__::decode(j, out, c);                                                               \
    }

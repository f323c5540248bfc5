// Declares the JSON coder of a record in its header and keeps the field list in a .cpp, so that
// the templates of the coding framework are expanded once, where the record's coding lives.
//
//   header:  namespace orvane::json { ORVANE_RECORD_CODER(HealthPoint::App) }
//   source:  namespace orvane::json {
//                auto Coder<HealthPoint::App>::fields() { return std::tuple { field("name", ...) }; }
//                ORVANE_RECORD_CODER_BODY(HealthPoint::App)
//            }
#pragma once

#include "OrvaneSpec/Json/Coding.h"

#define ORVANE_RECORD_CODER(T)                                                                               \
    template <> struct Coder<T> {                                                                            \
        static auto fields();                                                                                \
        static QJsonValue encode(const T &value, Context &c);                                                \
        static bool decode(const QJsonValue &json, T &out, Context &c);                                      \
    };

#define ORVANE_RECORD_CODER_BODY(T)                                                                          \
    QJsonValue Coder<T>::encode(const T &value, Context &c)                                                  \
    {                                                                                                        \
        return RecordCoder<T>::encode(value, c);                                                             \
    }                                                                                                        \
    bool Coder<T>::decode(const QJsonValue &json, T &out, Context &c)                                        \
    {                                                                                                        \
        return RecordCoder<T>::decode(json, out, c);                                                         \
    }

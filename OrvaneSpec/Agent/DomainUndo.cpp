#include "OrvaneSpec/Agent/DomainUndo.h"

#include "OrvaneSpec/Json/Coding.h"

namespace orvane {
namespace {

struct NamedPart : json::FieldsForm<NamedPart, DomainUndo> {
    static auto fields()
    {
        return std::tuple {
            json::field("domain", &DomainUndo::domain),
            json::field("summary", &DomainUndo::summary),
        };
    }
};

// A payload of JSON null is a value like any other: only a missing key fails. (The record form
// reads a null member as missing, so the payload is read here by hand.)
struct DomainUndoForm {
    static QJsonValue encode(const DomainUndo &undo, json::Context &c)
    {
        QJsonObject object = NamedPart::encode(undo, c).toObject();
        const auto step = c.key(QStringLiteral("payload"));
        object.insert(QStringLiteral("payload"), json::Coder<JSONValue>::encode(undo.payload, c));
        return object;
    }
    static bool decode(const QJsonValue &j, DomainUndo &out, json::Context &c)
    {
        DomainUndo undo;
        if (!NamedPart::decode(j, undo, c))
            return false;
        const QJsonObject object = j.toObject();
        if (!object.contains(QStringLiteral("payload")))
            return c.fail(QStringLiteral("No value for the required key \"payload\"."));
        undo.payload = JSONValue::fromJson(object.value(QStringLiteral("payload")));
        out = std::move(undo);
        return true;
    }
};

} // namespace
} // namespace orvane

ORVANE_DEFINE_CODER(orvane::DomainUndo, orvane::DomainUndoForm)

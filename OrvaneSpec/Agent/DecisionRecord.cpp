/*
 * Gives DecisionRecord its JSON form by pairing each key with the member it is read into and
 * written from.
 */
#include "OrvaneSpec/Agent/DecisionRecord.h"

#include "OrvaneSpec/Json/Coding.h"
#include "OrvaneSpec/Library/ConfidenceGate.h"

namespace orvane {
namespace {

struct DecisionRecordForm : json::FieldsForm<DecisionRecordForm, DecisionRecord> {
    static auto fields()
    {
        using D = DecisionRecord;
        // The key texts are the stored form: a member can be renamed freely, but changing a key
        // changes the JSON.
        return std::tuple {
            json::field("question", &D::question),     json::field("answer", &D::answer),
            json::field("confidence", &D::confidence), json::field("source", &D::source),
            json::field("verdict", &D::verdict),       json::field("milliseconds", &D::milliseconds),
        };
    }
};

} // namespace
} // namespace orvane

ORVANE_DEFINE_CODER(orvane::DecisionRecord, orvane::DecisionRecordForm)

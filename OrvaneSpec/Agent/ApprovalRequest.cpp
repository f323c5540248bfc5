/*
 * Describes the JSON form of an approval request as one table of keys and members, which the macro
 * at the end ties to the type's coder.
 */
#include "OrvaneSpec/Agent/ApprovalRequest.h"

#include "OrvaneSpec/Json/Coding.h"

namespace orvane {
namespace {

struct ApprovalRequestForm : json::FieldsForm<ApprovalRequestForm, ApprovalRequest> {
    static auto fields()
    {
        using R = ApprovalRequest;
        // The strings are the stored keys: a member can be renamed freely, but changing its string
        // stops earlier JSON from matching. A member added without an entry here is not carried
        // through JSON.
        return std::tuple {
            json::field("id", &R::id),
            json::field("tier", &R::tier),
            json::field("title", &R::title),
            json::field("changes", &R::changes),
            json::field("payload", &R::payload),
            json::field("confirmLabel", &R::confirmLabel),
            json::field("undoable", &R::undoable),
            json::field("reason", &R::reason),
            json::field("step", &R::step),
            json::field("declineLabel", &R::declineLabel),
            json::field("note", &R::note),
            json::field("outbound", &R::outbound).orDefault({}),
            json::field("whoSeesAddress", &R::whoSeesAddress),
        };
    }
};

} // namespace
} // namespace orvane

ORVANE_DEFINE_CODER(orvane::ApprovalRequest, orvane::ApprovalRequestForm)

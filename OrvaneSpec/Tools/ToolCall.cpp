/*
 * Ties the two JSON keys of a tool call to the members that hold them and registers that form as
 * its coder.
 */
#include "OrvaneSpec/Tools/ToolCall.h"

#include "OrvaneSpec/Json/Coding.h"

namespace orvane {
namespace {

struct ToolCallForm : json::FieldsForm<ToolCallForm, ToolCall> {
    static auto fields()
    {
        return std::tuple {
            json::field("tool", &ToolCall::tool),
            json::field("arguments", &ToolCall::arguments),
        };
    }
};

} // namespace
} // namespace orvane

ORVANE_DEFINE_CODER(orvane::ToolCall, orvane::ToolCallForm)

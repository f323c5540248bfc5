// One call of a tool: the tool's name and its arguments as JSON values.
#pragma once

#include "OrvaneCore/Hashing.h"
#include "OrvaneSpec/Json/CoderDeclaration.h"
#include "OrvaneSpec/Json/JSONValue.h"

#include <QString>

namespace orvane {

struct ToolCall {
    QString tool; // the tool's snake_case name
    JSONValue::Object arguments; // by parameter name

    bool operator==(const ToolCall &) const = default;
};

inline size_t qHash(const ToolCall &call, size_t seed = 0)
{
    return hashFields(seed, call.tool, call.arguments);
}

} // namespace orvane

// {"tool": "…", "arguments": {…}}; both keys are required.
ORVANE_DECLARE_CODER(orvane::ToolCall)

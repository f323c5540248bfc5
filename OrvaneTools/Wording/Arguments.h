// The typed view of one tool call's arguments. Made from the call and the tool's ToolSpec, it first
// checks that the call is meant for this tool and names only arguments its ToolSpec lists; then each argument
// is read in the type the tool wants. Every wrong call gets one sentence for the agent that names the tool,
// the argument and what was expected, followed by the parameter's own description.
#pragma once

#include "OrvaneCore/Expected.h"
#include "OrvaneSpec/Json/JSONValue.h"
#include "OrvaneSpec/Tools/ToolCall.h"
#include "OrvaneSpec/Tools/ToolFailure.h"
#include "OrvaneSpec/Tools/ToolSpec.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace orvane::tools {

class Arguments {
public:
    template <typename T> using Result = Expected<T, ToolFailure>;

    // Fails as invalid when the call names another tool or an argument the ToolSpec does not list.
    static Result<Arguments> make(const ToolCall &call, const ToolSpec &spec);

    // Absent (or null) gives nothing; a text trimmed to nothing gives nothing; a whole number below
    // 1e15 in size gives its digits; a one-element array stands for its element.
    Result<std::optional<QString>> text(const QString &name) const;
    // The text, or the missing-argument refusal (`missing`) when it is absent or blank.
    Result<QString> requiredText(const QString &name) const;
    // A finite number, or a text that reads whole as one in the C locale.
    Result<std::optional<double>> number(const QString &name) const;
    // A Boolean, or the texts true, yes, false, no in any letter case.
    Result<std::optional<bool>> flag(const QString &name) const;
    // A required list of texts; a single value counts as a list of one; blank entries are dropped.
    Result<QStringList> textList(const QString &name) const;

    // "name: phrase." for a parameter of the ToolSpec; empty for any other name.
    QString parameterHint(const QString &name) const;
    // "<tool> needs <name>. <hint>"
    ToolFailure missing(const QString &name) const;

    const ToolSpec &spec() const { return m_spec; }
    const JSONValue::Object &values() const { return m_values; }

private:
    Arguments(ToolSpec spec, JSONValue::Object values)
        : m_spec(std::move(spec))
        , m_values(std::move(values))
    {
    }

    // The value under name, unless it is absent or null.
    std::optional<JSONValue> present(const QString &name) const;
    ToolFailure invalid(const QString &name, const char *expected) const;

    ToolSpec m_spec;
    JSONValue::Object m_values;
};

} // namespace orvane::tools

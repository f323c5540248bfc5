// What the five web tools share: the reading of their one query, the sentence of a failed outside call
// and the shape of their specs. The tools reach the outside only through the services of their context.
#pragma once

#include "OrvaneCore/Expected.h"
#include "OrvaneSpec/Tools/ToolCall.h"
#include "OrvaneSpec/Tools/ToolContext.h"
#include "OrvaneSpec/Tools/ToolError.h"
#include "OrvaneSpec/Tools/ToolFailure.h"
#include "OrvaneSpec/Tools/ToolSpec.h"
#include "OrvaneSpec/Web/OutsideFailure.h"

#include <QString>

#include <optional>

namespace orvane::tools {

// The most user-perceived characters a query may have once its white space is collapsed.
inline constexpr qint64 webQueryLimit = 200;

// The words split at white space and joined with one blank.
QString collapsedWhiteSpace(const QString &text);

// The query of weather, places and look-up: present, not blank once collapsed, at most 200 characters.
// `word` is the tool's word for it in its sentences ("place", "search", "topic").
Expected<QString, ToolFailure> readWebQuery(const ToolCall &call, const ToolSpec &spec,
                                            const QString &parameter, const QString &word);

// What a tool gives for a failed service call: for a cancellation (the run was stopped) the cancelled
// outcome, a tool failure as it is, and otherwise "<what> was not carried out: <sentence> Tell the user;
// do not retry with different words.".
ToolError outsideFailure(const OutsideFailure &failure, const QString &what);

// What every web tool declares: domain "web", reads and network, tier read, web output, one required
// parameter whose value leaves the computer.
ToolSpec webToolSpec(const QString &name, const QString &phrase, const QString &title,
                     const QString &parameter, const QString &parameterPhrase, ParameterRole role,
                     std::optional<WebSource> source);

// The text between double-quote characters.
QString quoted(const QString &text);

} // namespace orvane::tools

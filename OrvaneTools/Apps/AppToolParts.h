// What the app tools share inside the module: how their descriptions are built and how a change is made.
#pragma once

#include "OrvaneCore/Expected.h"
#include "OrvaneSpec/Tools/Change.h"
#include "OrvaneSpec/Tools/ToolCall.h"
#include "OrvaneSpec/Tools/ToolFailure.h"
#include "OrvaneSpec/Tools/ToolSpec.h"

#include <QUrl>

namespace orvane::tools::appTools {

// Domain "apps", personal output, not limited to named items, no subjects, exclusions or source.
ToolSpec spec(const char *name, const char *phrase, const char *title, QList<ToolParameter> parameters,
              QSet<Effect> effects, RiskTier tier, QStringList cues = {});
ToolParameter parameter(const char *name, const char *phrase, ParameterRole role, bool optional = false,
                        bool list = false);
// Checks the call and reads its required "app" argument.
Expected<QString, ToolFailure> appArgument(const ToolCall &call, const ToolSpec &spec);
// A change with a new id.
Change change(Change::Kind kind, const QUrl &location, QString summary);

} // namespace orvane::tools::appTools

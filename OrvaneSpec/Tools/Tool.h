// The contract every agent tool implements, and the three further interfaces some tools adopt.
#pragma once

#include "OrvaneCore/Expected.h"
#include "OrvaneSpec/Tools/Change.h"
#include "OrvaneSpec/Tools/Scope.h"
#include "OrvaneSpec/Tools/ToolCall.h"
#include "OrvaneSpec/Tools/ToolContext.h"
#include "OrvaneSpec/Tools/ToolError.h"
#include "OrvaneSpec/Tools/ToolFailure.h"
#include "OrvaneSpec/Tools/ToolResult.h"
#include "OrvaneSpec/Tools/ToolSpec.h"

#include <QCoroTask>
#include <QList>
#include <QStringList>
#include <QUrl>

namespace orvane {

class Tool {
public:
    virtual ~Tool() = default;

    virtual ToolSpec spec() const = 0;
    // Checks the call and lists the changes running it would make, without changing anything; empty
    // for tools that change nothing. A call whose run is already cancelled ends as cancelled at once.
    QCoro::Task<Expected<QList<Change>, ToolError>> plan(ToolCall call, ToolContext context);
    // Carries the call out; a call whose run is already cancelled ends as cancelled and changes nothing.
    QCoro::Task<Expected<ToolResult, ToolError>> run(ToolCall call, ToolContext context);

protected:
    // What each tool does once the call was found not cancelled. Tools that work in several steps
    // look at `context.cancel` again before each one.
    virtual QCoro::Task<Expected<QList<Change>, ToolError>> planCall(ToolCall call, ToolContext context) = 0;
    virtual QCoro::Task<Expected<ToolResult, ToolError>> runCall(ToolCall call, ToolContext context) = 0;
};

// A tool that re-reads the computer after acting.
class ChecksItsOwnChanges : public Tool {
public:
    // One sentence for each of the given changes (those the tool made) that does not hold now; empty
    // when all hold. Never fails.
    virtual QCoro::Task<QStringList> recheck(QList<Change> changes) = 0;
};

// A tool that can vouch for file changes it may itself touch.
class OwnReach : public Tool {
public:
    // Whether a recorded file change lies within what the tool itself may touch under the given
    // home folder.
    virtual bool covers(const Change &change, const QUrl &home) const = 0;
    // The same within the whole scope, for tools whose reach includes the holding folder; by default
    // judged by the home folder alone.
    virtual bool covers(const Change &change, const Scope &scope) const { return covers(change, scope.home); }
};

// The reading of the computer that load balancing decides on; defined with the health records.
struct LoadReading;

// A tool that reads the computer's load before it acts; adopted beside Tool.
class AssessesLoad {
public:
    virtual ~AssessesLoad() = default;
    virtual QCoro::Task<LoadReading> assessLoad() = 0;
};

} // namespace orvane

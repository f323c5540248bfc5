/*
 * Both public entries look at the cancellation flag before any code of the tool runs, and
 * otherwise hand the call and its context to the tool's own planCall or runCall.
 */
#include "OrvaneSpec/Tools/Tool.h"

namespace orvane {

QCoro::Task<Expected<QList<Change>, ToolError>> Tool::plan(ToolCall call, ToolContext context)
{
    if (context.cancel.isCancelled())
        co_return unexpected(ToolError::cancelled());
    co_return co_await planCall(std::move(call), std::move(context));
}

QCoro::Task<Expected<ToolResult, ToolError>> Tool::run(ToolCall call, ToolContext context)
{
    if (context.cancel.isCancelled())
        co_return unexpected(ToolError::cancelled());
    co_return co_await runCall(std::move(call), std::move(context));
}

} // namespace orvane

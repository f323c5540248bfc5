// empty_trash: empties the Trash for good through the computer control, counting it before and after,
// and reports only what the second count shows. Emptying cannot be undone, so its change has no undo.
#pragma once

#include "OrvaneSpec/Tools/Tool.h"

#include <memory>
#include <optional>

namespace orvane {
class MacControl;
}

namespace orvane::tools {

class EmptyTrashTool final : public ChecksItsOwnChanges {
public:
    explicit EmptyTrashTool(std::shared_ptr<MacControl> control);

    ToolSpec spec() const override { return m_spec; }
    QCoro::Task<Expected<QList<Change>, ToolError>> planCall(ToolCall call, ToolContext context) override;
    QCoro::Task<Expected<ToolResult, ToolError>> runCall(ToolCall call, ToolContext context) override;
    QCoro::Task<QStringList> recheck(QList<Change> changes) override;

    // "1 item", "0 items", "12 items".
    static QString countWords(qint64 items);
    // The change of emptying a Trash of `items` (and `bytes`, when measured): a request or done.
    static Change trashChange(qint64 items, std::optional<qint64> bytes, bool done);

private:
    ToolSpec m_spec;
    std::shared_ptr<MacControl> m_control;
};

} // namespace orvane::tools

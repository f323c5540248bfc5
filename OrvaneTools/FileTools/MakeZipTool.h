// make_zip: a ZIP archive of a folder or of several items, the way the file manager's Compress makes
// one, leaving the items as they are. The archive is built in memory (the items' total is bounded) and
// written as a new file through one write step of the file steps, so it never replaces an item and its
// undo is that of any new file. Links inside the items are stored as links and never followed.
#pragma once

#include "OrvaneSpec/Tools/Tool.h"
#include "OrvaneTools/Files/CloudFiles.h"
#include "OrvaneTools/Files/PathDoor.h"

namespace orvane::tools {

class MakeZipTool final : public Tool {
public:
    struct Plan {
        QList<PathDoor::Item> items;
        QString target;
        QString will;
        QString did;
    };

    explicit MakeZipTool(CloudFiles cloud = CloudFiles::standard());

    ToolSpec spec() const override { return m_spec; }
    QCoro::Task<Expected<QList<Change>, ToolError>> planCall(ToolCall call, ToolContext context) override;
    QCoro::Task<Expected<ToolResult, ToolError>> runCall(ToolCall call, ToolContext context) override;

    // The checked call.
    Expected<Plan, ToolFailure> makePlan(const ToolCall &call, const Scope &scope) const;
    // The archive of the items, as the file named `archiveName` will hold it.
    static Expected<QByteArray, ToolFailure> archive(const QList<PathDoor::Item> &items,
                                                     const QString &archiveName);
    // What the items come to: plain files' sizes, links not followed inside folders.
    static quint64 totalBytes(const QList<PathDoor::Item> &items);

    static constexpr quint64 largestTotal = 1'500'000'000;
    // The Deflate level, as zip's default.
    static constexpr int level = 6;

private:
    ToolSpec m_spec;
    CloudFiles m_cloud;
};

} // namespace orvane::tools

// make_zip: a ZIP archive of a folder or of several items, the way the file manager's Compress makes
// one, leaving the items as they are. The archive is built in memory (the items' total is bounded) and
// written as a new file through one write step of the file steps, so it never replaces an item and its
// undo is that of any new file. Links inside the items are stored as links and never followed.
#pragma once

#include "OrvaneSpec/Tools/Tool.h"
#include "OrvaneTools/Files/CloudFiles.h"
#include "OrvaneTools/Files/PathDoor.h"
#include "Platform/FileTree.h"

#include <optional>
#include <utility>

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
    // The call carried out on the calling thread, as runCall carries it out on a worker.
    Expected<ToolResult, ToolError> runHere(const ToolCall &call, const ToolContext &context) const;
    // The archive of the items, as the file named `archiveName` will hold it. Each item is read from its
    // open folder (judged by `door` when given) and everything inside through open folders; each file is
    // opened only when its bytes are written and must then be the file the walk saw. Refused, with a
    // sentence naming it, when part of an item cannot be read or changed meanwhile. `leftOut` gets the
    // entries that are neither files, folders nor links (pipes, sockets, devices), which are not stored.
    static Expected<QByteArray, ToolFailure> archive(const QList<PathDoor::Item> &items,
                                                     const QString &archiveName,
                                                     const PathDoor *door = nullptr,
                                                     QStringList *leftOut = nullptr);
    // What the items come to: plain files' sizes, as the archive reads them (through open folders, no
    // link followed but the one naming a single folder). `unreadable` gets the first item and entry that
    // could not be read.
    static quint64 totalBytes(const QList<PathDoor::Item> &items,
                              std::optional<std::pair<QString, platform::TreeTrouble>> *unreadable = nullptr);

    static constexpr quint64 largestTotal = 1'500'000'000;
    // The Deflate level, as zip's default.
    static constexpr int level = 6;

private:
    ToolSpec m_spec;
    CloudFiles m_cloud;
};

} // namespace orvane::tools

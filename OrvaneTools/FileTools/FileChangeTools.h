// The agent's six file change tools: make_folder, write_text_file, move_files, copy_files,
// rename_item and trash_items. A call is checked and turned into a batch of file steps before
// anything changes; plan lists the changes the steps would make and touches nothing, run carries them
// out as one batch (all or nothing) and hands back the undo steps. Both read the arguments and the
// disk afresh and do all their file work in one hand-off to a worker thread.
#pragma once

#include "OrvaneSpec/Concurrency/Offload.h"
#include "OrvaneSpec/Tools/Tool.h"
#include "OrvaneTools/FileTools/FileSteps.h"
#include "OrvaneTools/Files/CloudFiles.h"
#include "OrvaneTools/Files/PathDoor.h"

#include <QSet>

namespace orvane::tools {

// What a tool's call comes to: its steps and the sentence run answers with once they are done.
struct FileBatch {
    QList<FileStep> steps;
    QString digest;
};

// "report.pdf" for one item; "3 items (a.pdf, b.pdf and c.pdf)" for more, at most six names.
QString itemsPhrase(const QList<PathDoor::Item> &items);

// The frame every file change tool shares: `Self::batch` is the checked call, plan lists its changes,
// run performs it through FileSteps::run.
template <typename Self> class FileChangeTool : public Tool {
public:
    ToolSpec spec() const override { return m_spec; }

    QCoro::Task<Expected<QList<Change>, ToolError>> planCall(ToolCall call, ToolContext context) override
    {
        return offloadTask(Quality::userInitiated,
                           [self = static_cast<const Self &>(*this), call = std::move(call),
                            context = std::move(context)]() -> Expected<QList<Change>, ToolError> {
                               if (context.cancel.isCancelled())
                                   return unexpected(ToolError::cancelled());
                               const Expected<FileBatch, ToolFailure> batch = self.batch(call, context);
                               if (!batch)
                                   return unexpected(batch.error());
                               return FileSteps::changes(batch->steps);
                           });
    }

    QCoro::Task<Expected<ToolResult, ToolError>> runCall(ToolCall call, ToolContext context) override
    {
        return offloadTask(Quality::userInitiated,
                           [self = static_cast<const Self &>(*this), call = std::move(call),
                            context = std::move(context)]() -> Expected<ToolResult, ToolError> {
                               if (context.cancel.isCancelled())
                                   return unexpected(ToolError::cancelled());
                               const Expected<FileBatch, ToolFailure> batch = self.batch(call, context);
                               if (!batch)
                                   return unexpected(batch.error());
                               // The last look before anything changes: a run stopped while the batch
                               // was planned changes nothing.
                               if (context.cancel.isCancelled())
                                   return unexpected(ToolError::cancelled());
                               ToolResult result;
                               result.digest = batch->digest;
                               if (batch->steps.isEmpty())
                                   return result;
                               const auto ran = FileSteps::run(batch->steps, context);
                               if (!ran)
                                   return unexpected(ran.error());
                               result.changes = ran->changes;
                               result.undo = ran->undo;
                               return result;
                           });
    }

protected:
    explicit FileChangeTool(ToolSpec spec)
        : m_spec(std::move(spec))
    {
    }

    ToolSpec m_spec;
};

class MakeFolderTool final : public FileChangeTool<MakeFolderTool> {
public:
    MakeFolderTool();
    static ToolSpec makeSpec();
    // The folders to make, outermost first; none when the folder exists.
    Expected<FileBatch, ToolFailure> batch(const ToolCall &call, const ToolContext &context) const;
};

class WriteTextFileTool final : public FileChangeTool<WriteTextFileTool> {
public:
    WriteTextFileTool();
    static ToolSpec makeSpec();
    Expected<FileBatch, ToolFailure> batch(const ToolCall &call, const ToolContext &context) const;

    // The endings it creates, lower case.
    static const QSet<QString> &plainTextEndings();
    // The most user-perceived characters one call writes.
    static constexpr qsizetype maxCharacters = 200'000;
};

class MoveFilesTool final : public FileChangeTool<MoveFilesTool> {
public:
    explicit MoveFilesTool(CloudFiles cloud = CloudFiles::standard());
    Expected<FileBatch, ToolFailure> batch(const ToolCall &call, const ToolContext &context) const;

private:
    CloudFiles m_cloud;
};

class CopyFilesTool final : public FileChangeTool<CopyFilesTool> {
public:
    explicit CopyFilesTool(CloudFiles cloud = CloudFiles::standard());
    Expected<FileBatch, ToolFailure> batch(const ToolCall &call, const ToolContext &context) const;

private:
    CloudFiles m_cloud;
};

class RenameItemTool final : public FileChangeTool<RenameItemTool> {
public:
    RenameItemTool();
    static ToolSpec makeSpec();
    Expected<FileBatch, ToolFailure> batch(const ToolCall &call, const ToolContext &context) const;

    // Refuses a final name whose ending would change what kind of file the item is (a program, a web
    // location, a document of another app) or make a folder a program or a package.
    static Expected<Done, ToolFailure> checkKeepsKind(const QString &finalName, const QString &path,
                                                      bool isFolder, bool isLink, const PathDoor &door);
};

class TrashItemsTool final : public FileChangeTool<TrashItemsTool> {
public:
    explicit TrashItemsTool(CloudFiles cloud = CloudFiles::standard());
    Expected<FileBatch, ToolFailure> batch(const ToolCall &call, const ToolContext &context) const;

    // "the folder Photos and the 12 items in it" and the bytes of its plain files; the walk stops
    // after this many entries.
    static constexpr qsizetype countedEntries = 10'000;

private:
    CloudFiles m_cloud;
};

} // namespace orvane::tools

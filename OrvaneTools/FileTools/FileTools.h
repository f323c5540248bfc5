// The agent's read-only file tools: list_folder, read_file, reveal_in_finder and find_files. Each
// builds a path guard from the call's scope, does its file work off the caller's thread and words its
// answer for the agent: a digest, a detail, JSON data and, for listings, a files card. The `answer`
// and `check` functions are the synchronous work, for callers already off the main thread.
#pragma once

#include "OrvaneSpec/Tools/Tool.h"
#include "OrvaneTools/Files/CloudFiles.h"
#include "OrvaneTools/Files/FileSearch.h"
#include "OrvaneTools/Files/PathDoor.h"
#include "OrvaneTools/Workspace/MacWorkspace.h"

#include <QDateTime>

#include <functional>
#include <memory>

namespace orvane::tools {

class ListFolderTool : public Tool {
public:
    explicit ListFolderTool(CloudFiles cloud = CloudFiles::standard());

    ToolSpec spec() const override { return m_spec; }
    QCoro::Task<Expected<QList<Change>, ToolError>> planCall(ToolCall call, ToolContext context) override;
    QCoro::Task<Expected<ToolResult, ToolError>> runCall(ToolCall call, ToolContext context) override;

    // The folder the call names, after every check; its failures are the tool's.
    Expected<PathDoor::Item, ToolFailure> check(const ToolCall &call, const PathDoor &door) const;
    Expected<ToolResult, ToolFailure> answer(const ToolCall &call, const Scope &scope) const;

    static constexpr int listedAtMost = 100;

private:
    ToolSpec m_spec;
    CloudFiles m_cloud;
};

class ReadFileTool : public Tool {
public:
    explicit ReadFileTool(qint64 maximumCharacters = 24'000, CloudFiles cloud = CloudFiles::standard(),
                          std::chrono::milliseconds pdfTimeLimit = documentReader::pdfTimeLimit);

    ToolSpec spec() const override { return m_spec; }
    QCoro::Task<Expected<QList<Change>, ToolError>> planCall(ToolCall call, ToolContext context) override;
    QCoro::Task<Expected<ToolResult, ToolError>> runCall(ToolCall call, ToolContext context) override;

    Expected<PathDoor::Item, ToolFailure> check(const ToolCall &call, const PathDoor &door) const;
    Expected<ToolResult, ToolFailure> answer(const ToolCall &call, const Scope &scope) const;

private:
    ToolSpec m_spec;
    qint64 m_maximumCharacters;
    CloudFiles m_cloud;
    std::chrono::milliseconds m_pdfTimeLimit;
};

class RevealInFinderTool : public Tool {
public:
    explicit RevealInFinderTool(std::shared_ptr<MacWorkspace> workspace);

    ToolSpec spec() const override { return m_spec; }
    QCoro::Task<Expected<QList<Change>, ToolError>> planCall(ToolCall call, ToolContext context) override;
    QCoro::Task<Expected<ToolResult, ToolError>> runCall(ToolCall call, ToolContext context) override;

    // The door's shown path of the item and the item itself.
    Expected<std::pair<QString, PathDoor::Item>, ToolFailure> resolve(const ToolCall &call,
                                                                      const Scope &scope) const;

private:
    ToolSpec m_spec;
    std::shared_ptr<MacWorkspace> m_workspace;
};

class FindFilesTool : public Tool {
public:
    struct Request {
        FileQuery query;
        QStringList folders;
        QString asked;
        QString place;
        QString holding;
    };

    FindFilesTool(
        std::function<QDateTime()> now = [] { return QDateTime::currentDateTimeUtc(); },
        CloudFiles cloud = CloudFiles::standard(),
        std::chrono::milliseconds pdfTimeLimit = documentReader::pdfTimeLimit);

    ToolSpec spec() const override { return m_spec; }
    QCoro::Task<Expected<QList<Change>, ToolError>> planCall(ToolCall call, ToolContext context) override;
    QCoro::Task<Expected<ToolResult, ToolError>> runCall(ToolCall call, ToolContext context) override;

    Expected<Request, ToolFailure> request(const ToolCall &call, const Scope &scope) const;
    // The same through a door the caller goes on using: the folders are the door's, and so are their names.
    Expected<Request, ToolFailure> request(const ToolCall &call, const PathDoor &door) const;
    Expected<ToolResult, ToolFailure> answer(const ToolCall &call, const Scope &scope) const;
    // The result for a search's answer; `door` shows the paths.
    ToolResult result(const Request &request, FileSearch::Answer answer, const PathDoor &door) const;

    static constexpr int listedAtMost = 40;

private:
    ToolSpec m_spec;
    std::function<QDateTime()> m_now;
    CloudFiles m_cloud;
    std::chrono::milliseconds m_pdfTimeLimit;
};

} // namespace orvane::tools

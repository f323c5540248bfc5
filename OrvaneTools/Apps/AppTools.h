// The agent's app tools: list the open and the installed apps, open an app, quit one or several apps
// the way their own Quit command does, and open a file in an app. Each reads and acts only through the
// desktop workspace it is given (the live one or the sandbox's stand-in, it cannot tell which), keeps
// no state of its own, and finds its target afresh for the plan and again for the run. Their results
// carry no undo steps, no card and no records.
#pragma once

#include "OrvaneSpec/Tools/Tool.h"
#include "OrvaneTools/Files/CloudFiles.h"

#include <QSet>

#include <memory>

namespace orvane::tools {

class MacWorkspace;
struct MacApp;

class ListRunningAppsTool final : public Tool {
public:
    explicit ListRunningAppsTool(std::shared_ptr<MacWorkspace> workspace);

    ToolSpec spec() const override { return m_spec; }
    QCoro::Task<Expected<QList<Change>, ToolError>> planCall(ToolCall call, ToolContext context) override;
    QCoro::Task<Expected<ToolResult, ToolError>> runCall(ToolCall call, ToolContext context) override;

private:
    ToolSpec m_spec;
    std::shared_ptr<MacWorkspace> m_workspace;
};

class ListInstalledAppsTool final : public Tool {
public:
    explicit ListInstalledAppsTool(std::shared_ptr<MacWorkspace> workspace);

    ToolSpec spec() const override { return m_spec; }
    QCoro::Task<Expected<QList<Change>, ToolError>> planCall(ToolCall call, ToolContext context) override;
    QCoro::Task<Expected<ToolResult, ToolError>> runCall(ToolCall call, ToolContext context) override;

private:
    ToolSpec m_spec;
    std::shared_ptr<MacWorkspace> m_workspace;
};

class OpenAppTool final : public Tool {
public:
    explicit OpenAppTool(std::shared_ptr<MacWorkspace> workspace);

    ToolSpec spec() const override { return m_spec; }
    QCoro::Task<Expected<QList<Change>, ToolError>> planCall(ToolCall call, ToolContext context) override;
    QCoro::Task<Expected<ToolResult, ToolError>> runCall(ToolCall call, ToolContext context) override;

private:
    QCoro::Task<Expected<MacApp, ToolFailure>> target(ToolCall call);

    ToolSpec m_spec;
    std::shared_ptr<MacWorkspace> m_workspace;
};

class QuitAppTool final : public Tool {
public:
    explicit QuitAppTool(std::shared_ptr<MacWorkspace> workspace);

    ToolSpec spec() const override { return m_spec; }
    QCoro::Task<Expected<QList<Change>, ToolError>> planCall(ToolCall call, ToolContext context) override;
    QCoro::Task<Expected<ToolResult, ToolError>> runCall(ToolCall call, ToolContext context) override;

private:
    QCoro::Task<Expected<MacApp, ToolFailure>> target(ToolCall call);

    ToolSpec m_spec;
    std::shared_ptr<MacWorkspace> m_workspace;
};

class QuitAppsTool final : public Tool {
public:
    explicit QuitAppsTool(std::shared_ptr<MacWorkspace> workspace);

    ToolSpec spec() const override { return m_spec; }
    QCoro::Task<Expected<QList<Change>, ToolError>> planCall(ToolCall call, ToolContext context) override;
    QCoro::Task<Expected<ToolResult, ToolError>> runCall(ToolCall call, ToolContext context) override;

private:
    QCoro::Task<Expected<QList<MacApp>, ToolFailure>> targets(ToolCall call);

    ToolSpec m_spec;
    std::shared_ptr<MacWorkspace> m_workspace;
};

class OpenFileWithAppTool final : public Tool {
public:
    explicit OpenFileWithAppTool(std::shared_ptr<MacWorkspace> workspace,
                                 CloudFiles cloud = CloudFiles::standard());

    ToolSpec spec() const override { return m_spec; }
    QCoro::Task<Expected<QList<Change>, ToolError>> planCall(ToolCall call, ToolContext context) override;
    QCoro::Task<Expected<ToolResult, ToolError>> runCall(ToolCall call, ToolContext context) override;

    struct Target {
        QString path; // resolved
        bool isPackage = false;
        QString shown;
        QUrl app;
        QString appName;
    };

private:
    QCoro::Task<Expected<Target, ToolFailure>> target(ToolCall call, ToolContext context);

    ToolSpec m_spec;
    std::shared_ptr<MacWorkspace> m_workspace;
    CloudFiles m_cloud;
};

} // namespace orvane::tools

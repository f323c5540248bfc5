// The web tools that read from the outside: look_up (encyclopedia entries), web_search (the open web)
// and read_page (the text of one https page). Each reaches its service only through the tool context;
// look_up and read_page hand what they read to later steps as "web text" records.
#pragma once

#include "OrvaneSpec/Tools/Tool.h"
#include "OrvaneSpec/Web/WebRecords.h"

#include <QDateTime>
#include <QUrl>

#include <functional>
#include <memory>

namespace orvane {
class PageReading;
class WebSearching;
} // namespace orvane

namespace orvane::tools {

// The moment a tool stamps what it read with.
using ReadClock = std::function<QDateTime()>;

class LookUpTool final : public Tool {
public:
    // `count` is held to 1...5.
    explicit LookUpTool(qint64 count, ReadClock clock = {});

    ToolSpec spec() const override { return m_spec; }
    QCoro::Task<Expected<QList<Change>, ToolError>> planCall(ToolCall call, ToolContext context) override;
    QCoro::Task<Expected<ToolResult, ToolError>> runCall(ToolCall call, ToolContext context) override;

    qint64 resultCount() const { return m_count; }
    // "Title: description", the summary on the next line, then "Source: Wikipedia, <url>".
    static QString factLine(const FactResult &entry);

private:
    Expected<QString, ToolFailure> check(const ToolCall &call, const ToolContext &context) const;

    ToolSpec m_spec;
    qint64 m_count;
    ReadClock m_clock;
};

class WebSearchTool final : public Tool {
public:
    // `count` is held to 1...20.
    explicit WebSearchTool(qint64 count);

    ToolSpec spec() const override { return m_spec; }
    QCoro::Task<Expected<QList<Change>, ToolError>> planCall(ToolCall call, ToolContext context) override;
    QCoro::Task<Expected<ToolResult, ToolError>> runCall(ToolCall call, ToolContext context) override;

    qint64 resultCount() const { return m_count; }
    struct Checked {
        QString query;
        std::shared_ptr<WebSearching> service;
    };
    Expected<Checked, ToolFailure> checkQuery(const ToolCall &call, const ToolContext &context) const;
    // "1. Title", then the address and the snippet on lines of their own, indented by three blanks.
    static QString resultLine(qint64 index, const WebResult &result);

private:
    ToolSpec m_spec;
    qint64 m_count;
};

class ReadPageTool final : public Tool {
public:
    // `maximumCharacters` is at least 1.
    explicit ReadPageTool(qint64 maximumCharacters, ReadClock clock = {});

    ToolSpec spec() const override { return m_spec; }
    QCoro::Task<Expected<QList<Change>, ToolError>> planCall(ToolCall call, ToolContext context) override;
    QCoro::Task<Expected<ToolResult, ToolError>> runCall(ToolCall call, ToolContext context) override;

    qint64 maximumCharacters() const { return m_maximum; }
    struct Checked {
        QUrl address;
        std::shared_ptr<PageReading> service;
    };
    // An https address with a dotted host and no user name or password; "https://" is put before a
    // text that has the shape of an address without a scheme.
    Expected<Checked, ToolFailure> checkAddress(const ToolCall &call, const ToolContext &context) const;

private:
    ToolSpec m_spec;
    qint64 m_maximum;
    ReadClock m_clock;
};

} // namespace orvane::tools

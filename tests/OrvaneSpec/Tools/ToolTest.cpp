#include "OrvaneSpec/Tools/Tool.h"

#include "tests/Support/QtPrinting.h"

#include <QCoroTask>

#include <gtest/gtest.h>

using namespace orvane;

namespace {

// A tool that changes nothing and repeats its words, to show the contract in use.
class EchoTool : public Tool {
public:
    ToolSpec spec() const override
    {
        return ToolSpec("echo", "files", "Repeat the words. Nothing else.", std::nullopt, {},
                        { Effect::reads }, RiskTier::read, Provenance::derived, false, {}, {}, {},
                        std::nullopt);
    }
    QCoro::Task<Expected<QList<Change>, ToolError>> planCall(ToolCall call, ToolContext) override
    {
        if (call.tool != spec().name)
            co_return unexpected(
                ToolFailure { ToolFailure::Kind::invalid, QStringLiteral("This call is for ") + call.tool });
        co_return QList<Change> {};
    }
    QCoro::Task<Expected<ToolResult, ToolError>> runCall(ToolCall call, ToolContext context) override
    {
        const auto planned = co_await plan(call, context);
        if (!planned)
            co_return unexpected(planned.error());
        if (context.progress)
            context.progress(1, 1);
        ToolResult result;
        const auto words = call.arguments.find(QStringLiteral("words"));
        if (words != call.arguments.end())
            result.digest = words->second.stringValue().value_or(QString());
        co_return result;
    }
};

Scope someScope()
{
    return Scope(QUrl::fromLocalFile("/home/ann"), { QUrl::fromLocalFile("/home/ann/Documents") }, {},
                 QUrl::fromLocalFile("/home/ann/.hold"));
}

} // namespace

TEST(ToolContext, StartsAsThePersonsRunInTheCurrentLocale)
{
    const QLocale before;
    ToolContext context { QUuid::createUuid(), someScope() };
    EXPECT_EQ(context.origin, RunOrigin::byPerson());
    EXPECT_FALSE(context.web);
    EXPECT_TRUE(context.earlier.isEmpty());

    // Without a locale of its own, the context follows later changes of the user's settings.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(context.wordingLocale(), QLocale(QLocale::German, QLocale::Germany));
    context.locale = QLocale(QLocale::French, QLocale::France);
    context.origin = RunOrigin::fromShortcut(QStringLiteral("Tidy"), Presence::away());
    EXPECT_EQ(context.wordingLocale(), QLocale(QLocale::French, QLocale::France));
    EXPECT_TRUE(context.origin.isUnattended());
    QLocale::setDefault(before);
}

TEST(Tool, PlanAndRunThroughTheInterface)
{
    EchoTool echo;
    Tool &tool = echo;
    EXPECT_EQ(tool.spec().title, QStringLiteral("Repeat the words"));

    QList<std::pair<int, int>> progress;
    ToolContext context { QUuid::createUuid(), someScope() };
    context.progress = [&](int done, int total) { progress.append({ done, total }); };
    const ToolCall call { "echo", { { "words", JSONValue(QStringLiteral("hello")) } } };
    const auto result = QCoro::waitFor(tool.run(call, context));
    ASSERT_TRUE(result.hasValue());
    EXPECT_EQ(result->digest, QStringLiteral("hello"));
    EXPECT_EQ(progress, (QList<std::pair<int, int>> { { 1, 1 } }));

    const auto refused = QCoro::waitFor(tool.plan(ToolCall { "other", {} }, context));
    ASSERT_FALSE(refused.hasValue());
    EXPECT_EQ(refused.error().failure().kind, ToolFailure::Kind::invalid);
}

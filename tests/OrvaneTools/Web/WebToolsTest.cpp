#include "OrvaneTools/Web/WebTools.h"

#include "OrvaneSpec/Web/WebServices.h"
#include "OrvaneSpec/Web/WebText.h"
#include "OrvaneTools/Web/WebToolParts.h"
#include "tests/Support/QtPrinting.h"

#include <QCoroTask>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::tools;

namespace {

ToolCall webToolsCall(const char *tool, const char *key, JSONValue value)
{
    return ToolCall { QString::fromUtf8(tool), { { QString::fromUtf8(key), std::move(value) } } };
}

class WebToolsFacts final : public FactLooking {
public:
    Expected<QList<FactResult>, OutsideFailure> answer = QList<FactResult> {};
    QList<QString> asked;
    OutsideAnswer<QList<FactResult>> lookUp(QString topic, qint64, std::optional<QUuid>,
                                            CancellationFlag) override
    {
        asked.append(topic);
        co_return std::as_const(answer);
    }
};

class WebToolsSearch final : public WebSearching {
public:
    Expected<QList<WebResult>, OutsideFailure> answer = QList<WebResult> {};
    std::optional<QString> reason;
    QList<QString> asked;
    std::optional<CancellationFlag> given; // the flag of the latest search
    QCoro::Task<std::optional<QString>> unavailableReason() override { co_return std::as_const(reason); }
    OutsideAnswer<QList<WebResult>> search(QString query, qint64, std::optional<QUuid>,
                                           CancellationFlag cancel) override
    {
        asked.append(query);
        given = cancel;
        co_return std::as_const(answer);
    }
};

const QDateTime webToolsMoment(QDate(2025, 3, 7), QTime(14, 5, 9), Qt::UTC);

FactResult webToolsFact(const char *title, const char *source, const char *description, const char *summary)
{
    return FactResult {
        QString::fromUtf8(title),   QString::fromUtf8(description),
        QString::fromUtf8(summary), QStringLiteral("https://kb.example/") + QString::fromUtf8(title),
        QString::fromUtf8(source),  {}
    };
}

} // namespace

TEST(WebQuery, CollapsingAndLimits)
{
    const ToolSpec spec = LookUpTool(3).spec();
    struct Case {
        const char *name;
        JSONValue value;
        std::optional<QString> query;
        QString failure;
    };
    const QString twoHundred(200, u'a');
    QString twoHundredGraphemes;
    for (int i = 0; i < 200; ++i)
        twoHundredGraphemes += QStringLiteral("e\u0301"); // two code units, one character
    const Case cases[] = {
        { "exactly 200", JSONValue(twoHundred), twoHundred, {} },
        { "200 characters of 400 code units", JSONValue(twoHundredGraphemes), twoHundredGraphemes, {} },
        { "201", JSONValue(twoHundred + u'b'), std::nullopt,
          QStringLiteral(
              "The topic is 201 characters long. It is a few words from the user's request, at most 200 "
              "characters. Shorten it.") },
        { "white space collapsed",
          JSONValue(QStringLiteral("  Ada \t Lovelace\n\nbirth ")),
          QStringLiteral("Ada Lovelace birth"),
          {} },
        { "blank", JSONValue(QStringLiteral("   ")), std::nullopt,
          QStringLiteral(
              "look_up needs topic. topic: What to look up, taken only from what the user typed.") },
        { "empty", JSONValue(QString()), std::nullopt,
          QStringLiteral(
              "look_up needs topic. topic: What to look up, taken only from what the user typed.") },
    };
    for (const Case &c : cases) {
        const auto read = readWebQuery(webToolsCall("look_up", "topic", c.value), spec,
                                       QStringLiteral("topic"), QStringLiteral("topic"));
        if (c.query) {
            EXPECT_EQ(read.value(), *c.query) << c.name;
        } else {
            ASSERT_FALSE(read) << c.name;
            EXPECT_EQ(read.error().kind, ToolFailure::Kind::invalid) << c.name;
            EXPECT_EQ(read.error().message, c.failure) << c.name;
        }
    }
    const auto other = readWebQuery(webToolsCall("look_up", "subject", JSONValue("x")), spec,
                                    QStringLiteral("topic"), QStringLiteral("topic"));
    ASSERT_FALSE(other);
    EXPECT_TRUE(other.error().message.contains(u"subject")) << other.error().message.toStdString();
}

TEST(WebQuery, OutsideFailureWording)
{
    const QString what = QStringLiteral("The lookup of \"Lisbon\"");
    const ToolFailure passed { ToolFailure::Kind::transient, QStringLiteral("Try again in a minute.") };
    EXPECT_EQ(outsideFailure(OutsideFailure::tool(passed), what), passed);
    // A stopped run is neither the tool's failure nor the user's refusal.
    EXPECT_TRUE(outsideFailure(OutsideFailure::cancelled(), what).isCancelled());
    EXPECT_EQ(
        outsideFailure(OutsideFailure::problem(QStringLiteral("The site took too long to answer.")), what),
        (ToolFailure { ToolFailure::Kind::refused,
                       QStringLiteral("The lookup of \"Lisbon\" was not carried out: The site took too long "
                                      "to answer. Tell the user; do not retry with different words.") }));
}

TEST(LookUpTool, DigestsRecordsAndCard)
{
    struct Case {
        const char *name;
        QList<FactResult> entries;
        QString digest;
    };
    const FactResult pedia
        = webToolsFact("Lisbon", "Wikipedia", "capital of Portugal", "Lisbon is the capital.");
    const FactResult data = webToolsFact("Lisbon", "Wikidata", "capital of Portugal", "");
    const Case cases[] = {
        { "one", { pedia }, QStringLiteral("Wikipedia has 1 entry for \"Lisbon\": Lisbon.") },
        { "both sorted",
          { pedia, data },
          QStringLiteral("Wikidata and Wikipedia has 2 entries for \"Lisbon\": Lisbon, Lisbon.") },
        { "one source named once",
          { pedia, pedia, pedia },
          QStringLiteral("Wikipedia has 3 entries for \"Lisbon\": Lisbon, Lisbon, Lisbon.") },
        { "none", {}, QStringLiteral("Wikipedia and Wikidata have nothing on \"Lisbon\".") },
    };
    for (const Case &c : cases) {
        auto facts = std::make_shared<WebToolsFacts>();
        facts->answer = c.entries;
        ToolContext context;
        context.facts = facts;
        LookUpTool tool(9, [] { return webToolsMoment; });
        EXPECT_EQ(tool.resultCount(), 5);
        const auto result = QCoro::waitFor(tool.run(webToolsCall("look_up", "topic", "  Lisbon "), context));
        ASSERT_TRUE(result) << c.name;
        EXPECT_EQ(result->digest, c.digest) << c.name;
        EXPECT_EQ(result->count, c.entries.size()) << c.name;
        EXPECT_EQ(facts->asked, QList<QString> { QStringLiteral("Lisbon") });
        if (c.entries.isEmpty()) {
            EXPECT_FALSE(result->rich);
            EXPECT_FALSE(result->detail);
            EXPECT_TRUE(result->records.isEmpty());
            continue;
        }
        EXPECT_EQ(result->rich, RichResult::fact(c.entries.first())) << c.name;
        const QList<WebText> texts
            = WebText::collected({ EarlierResult { 1, "look_up", Provenance::web, result->records } });
        ASSERT_EQ(texts.size(), c.entries.size()) << c.name;
        for (qsizetype i = 0; i < texts.size(); ++i) {
            const bool isEntry = c.entries[i].source == u"Wikidata";
            EXPECT_EQ(texts[i].part, isEntry ? WebText::Part::entry : WebText::Part::opening);
            EXPECT_EQ(texts[i].text, isEntry ? c.entries[i].description : c.entries[i].summary);
            EXPECT_EQ(texts[i].read, QStringLiteral("2025-03-07T14:05:09Z"));
        }
    }
}

TEST(LookUpTool, FactLines)
{
    EXPECT_EQ(LookUpTool::factLine(webToolsFact("Q", "Wikidata", "", "")),
              QStringLiteral("Q\nSource: Wikidata, https://kb.example/Q"));
    EXPECT_EQ(LookUpTool::factLine(webToolsFact("Ada", "Wikipedia", "mathematician", "Ada was...")),
              QStringLiteral("Ada: mathematician\nAda was...\nSource: Wikipedia, https://kb.example/Ada"));
}

TEST(LookUpTool, RefusesBeforeAskingWithoutService)
{
    LookUpTool tool(3);
    const auto planned = QCoro::waitFor(tool.plan(webToolsCall("look_up", "topic", "Lisbon"), {}));
    ASSERT_FALSE(planned);
    EXPECT_EQ(
        planned.error(),
        (ToolFailure {
            ToolFailure::Kind::unavailable,
            QStringLiteral("Looking things up is not connected in this session, so nothing was sent.") }));
    // The query's own fault is told first.
    const auto blank = QCoro::waitFor(tool.run(webToolsCall("look_up", "topic", " "), {}));
    ASSERT_FALSE(blank);
    EXPECT_EQ(blank.error().failure().kind, ToolFailure::Kind::invalid);
}

TEST(WebSearchTool, KeepsTheCountAndCleansLines)
{
    QList<WebResult> many;
    for (int i = 1; i <= 25; ++i)
        many.append(WebResult { QStringLiteral("Title %1").arg(i),
                                QStringLiteral("https://a.example/%1").arg(i), QStringLiteral("Snippet") });
    const WebResult broken { QStringLiteral("  First\n\nSecond\r\nThird\u2028 "),
                             QStringLiteral("https://b.example/"), QStringLiteral("one\ftwo") };
    struct Case {
        const char *name;
        QList<WebResult> results;
        QString digest;
        qint64 count;
    };
    const Case cases[] = {
        { "cut to twenty", many, QStringLiteral("The web search for \"news\" returned 20 results."), 20 },
        { "one", { broken }, QStringLiteral("The web search for \"news\" returned 1 result."), 1 },
        { "none", {}, QStringLiteral("The web search for \"news\" returned no results."), 0 },
    };
    for (const Case &c : cases) {
        auto search = std::make_shared<WebToolsSearch>();
        search->answer = c.results;
        ToolContext context;
        context.web = search;
        WebSearchTool tool(50);
        // Asked again, the service answers the same: the answer it handed over is still its own.
        for (int round = 1; round <= 2; ++round) {
            const auto result
                = QCoro::waitFor(tool.run(webToolsCall("web_search", "query", "news"), context));
            ASSERT_TRUE(result) << c.name;
            EXPECT_EQ(result->digest, c.digest) << c.name << ", round " << round;
            EXPECT_EQ(result->count, c.count) << c.name << ", round " << round;
            const auto data = result->data->objectValue().value();
            EXPECT_EQ(data.at(QStringLiteral("total")), JSONValue::integer(c.count)) << c.name;
        }
    }
    EXPECT_EQ(WebSearchTool::resultLine(1, broken),
              QStringLiteral("1. First Second Third\n   https://b.example/\n   one two"));
}

TEST(WebSearchTool, HandsTheRunsCancellationToTheServiceAndEndsAsCancelledWhenItStops)
{
    auto search = std::make_shared<WebToolsSearch>();
    const CancellationFlag run;
    ToolContext context;
    context.web = search;
    context.cancel = run;
    WebSearchTool tool(6);
    ASSERT_TRUE(QCoro::waitFor(tool.run(webToolsCall("web_search", "query", "news"), context)));
    ASSERT_TRUE(search->given.has_value());
    // The service holds the run's own flag, so stopping the run stops its sends between hops.
    EXPECT_FALSE(search->given->isCancelled());
    run.cancel();
    EXPECT_TRUE(search->given->isCancelled());

    // A service that answers that the run was stopped: the call is cancelled, not declined.
    auto stopping = std::make_shared<WebToolsSearch>();
    stopping->answer = unexpected(OutsideFailure::cancelled());
    ToolContext going;
    going.web = stopping;
    const auto stopped = QCoro::waitFor(tool.run(webToolsCall("web_search", "query", "news"), going));
    ASSERT_FALSE(stopped);
    EXPECT_TRUE(stopped.error().isCancelled());
}

TEST(WebSearchTool, Checks)
{
    auto search = std::make_shared<WebToolsSearch>();
    search->reason = QStringLiteral("Web search is not set up. Nothing was sent.");
    ToolContext withService;
    withService.web = search;
    struct Case {
        const char *name;
        JSONValue query;
        const ToolContext *context;
        ToolFailure failure;
    };
    const ToolContext without;
    const Case cases[] = {
        { "too long",
          JSONValue(QString(201, u'x')),
          &withService,
          { ToolFailure::Kind::invalid,
            QStringLiteral("The search query is 201 characters long. A query is a few words from the user's "
                           "request, at most 200 characters. Shorten it.") } },
        { "no service",
          JSONValue("news"),
          &without,
          { ToolFailure::Kind::precondition,
            QStringLiteral(
                "Web search is not connected in this session, so nothing was sent. Tell the user the "
                "web could not be searched; do not answer from memory as if it had been.") } },
        { "service not set up",
          JSONValue("news"),
          &withService,
          { ToolFailure::Kind::unavailable, QStringLiteral("Web search is not set up. Nothing was sent.") } },
    };
    for (const Case &c : cases) {
        const auto planned
            = QCoro::waitFor(WebSearchTool(6).plan(webToolsCall("web_search", "query", c.query), *c.context));
        ASSERT_FALSE(planned) << c.name;
        EXPECT_EQ(planned.error(), c.failure) << c.name;
    }
    EXPECT_TRUE(search->asked.isEmpty()) << "nothing is sent from a plan";

    search->answer = unexpected(
        OutsideFailure::problem(QStringLiteral("This computer is not connected to the internet.")));
    const auto failed
        = QCoro::waitFor(WebSearchTool(6).run(webToolsCall("web_search", "query", "news"), withService));
    ASSERT_FALSE(failed);
    EXPECT_EQ(
        failed.error().failure().message,
        QStringLiteral(
            "The search for \"news\" was not carried out: This computer is not connected to the internet. "
            "Tell the user; do not retry with different words."));
}

#include "OrvaneSpec/Web/WebServices.h"
#include "OrvaneSpec/Web/WebText.h"
#include "OrvaneTools/Web/WebTools.h"
#include "tests/Support/QtPrinting.h"

#include <QCoroTask>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::tools;

namespace {

class ReadPageReader final : public PageReading {
public:
    Expected<PageText, OutsideFailure> answer = PageText {};
    QList<QUrl> asked;
    OutsideAnswer<PageText> read(QUrl address, qint64, std::optional<QUuid>, CancellationFlag) override
    {
        asked.append(address);
        co_return std::as_const(answer);
    }
};

ToolCall readPageCall(const QString &url)
{
    return ToolCall { QStringLiteral("read_page"), { { QStringLiteral("url"), JSONValue(url) } } };
}

} // namespace

TEST(ReadPageTool, AddressChecks)
{
    auto reader = std::make_shared<ReadPageReader>();
    ToolContext context;
    context.pages = reader;
    const QString notAddress = QStringLiteral(
        " is not a web address. Give an address the user typed or a search returned, such as "
        "https://example.com/article.");
    struct Case {
        const char *given;
        std::optional<QString> address; // none: refused with the failure
        ToolFailure::Kind kind = ToolFailure::Kind::invalid;
        QString failure = {};
    };
    const Case cases[] = {
        { "HTTPS://Example.com/a", QStringLiteral("https://example.com/a") },
        { "example.com/news?id=1", QStringLiteral("https://example.com/news?id=1") },
        { "www.example.org", QStringLiteral("https://www.example.org") },
        { "http://example.com/", std::nullopt, ToolFailure::Kind::refused,
          QStringLiteral(
              "Only https pages are read, and this address uses http. Tell the user; do not change the "
              "address.") },
        { "FTP://example.com/file", std::nullopt, ToolFailure::Kind::refused,
          QStringLiteral(
              "Only https pages are read, and this address uses ftp. Tell the user; do not change the "
              "address.") },
        { "https://ana:secret@example.com/", std::nullopt, ToolFailure::Kind::refused,
          QStringLiteral(
              "The address carries a user name or password, which Orvane does not send. Tell the user.") },
        { "lisbon", std::nullopt, ToolFailure::Kind::invalid, u"\"lisbon\"" + notAddress },
        { "https://intranet/page", std::nullopt, ToolFailure::Kind::invalid,
          u"\"https://intranet/page\"" + notAddress },
        { "https://example.com/a b", std::nullopt, ToolFailure::Kind::invalid,
          u"\"https://example.com/a b\"" + notAddress },
    };
    ReadPageTool tool(100);
    for (const Case &c : cases) {
        const auto checked = tool.checkAddress(readPageCall(QString::fromUtf8(c.given)), context);
        if (c.address) {
            ASSERT_TRUE(checked) << c.given << ": " << checked.error().message.toStdString();
            EXPECT_EQ(checked->address.toString(), *c.address) << c.given;
        } else {
            ASSERT_FALSE(checked) << c.given;
            EXPECT_EQ(checked.error(), (ToolFailure { c.kind, c.failure })) << c.given;
        }
    }
    const auto noReader = QCoro::waitFor(tool.plan(readPageCall(QStringLiteral("https://example.com/")), {}));
    ASSERT_FALSE(noReader);
    EXPECT_EQ(noReader.error().failure().kind, ToolFailure::Kind::precondition);
    EXPECT_TRUE(reader->asked.isEmpty());
}

TEST(ReadPageTool, LabelsCutsAndRecords)
{
    struct Case {
        const char *name;
        PageText page;
        QString digest;
        qsizetype records;
        QString recordTitle;
    };
    const QString words = QStringLiteral("Lisbon is the capital of Portugal.");
    const Case cases[] = {
        { "titled",
          { QStringLiteral("https://news.example/a"), QStringLiteral("  Lisbon\n"), words },
          QStringLiteral("Read \"Lisbon\" (news.example): 34 characters of text."),
          1,
          QStringLiteral("Lisbon") },
        { "untitled",
          { QStringLiteral("https://news.example/a"), QStringLiteral("   "), words },
          QStringLiteral("Read news.example: 34 characters of text."),
          1,
          QStringLiteral("news.example") },
        { "unparsable page address falls back to the asked host",
          { QStringLiteral("::"), QString(), QStringLiteral("x") },
          QStringLiteral("Read asked.example: 1 character of text."),
          1,
          QStringLiteral("asked.example") },
        { "no text",
          { QStringLiteral("https://news.example/a"), QStringLiteral("Empty"), QString() },
          QStringLiteral("Opened \"Empty\" (news.example), but the page has no readable text."),
          0,
          {} },
    };
    const QDateTime moment(QDate(2025, 3, 7), QTime(14, 5, 9), Qt::UTC);
    for (const Case &c : cases) {
        auto reader = std::make_shared<ReadPageReader>();
        reader->answer = c.page;
        ToolContext context;
        context.pages = reader;
        ReadPageTool tool(100, [moment] { return moment; });
        const auto result
            = QCoro::waitFor(tool.run(readPageCall(QStringLiteral("https://asked.example/")), context));
        ASSERT_TRUE(result) << c.name;
        EXPECT_EQ(result->digest, c.digest) << c.name;
        ASSERT_EQ(result->records.size(), c.records) << c.name;
        EXPECT_FALSE(result->count);
        EXPECT_FALSE(result->rich);
        if (c.records == 0)
            continue;
        const QList<WebText> texts
            = WebText::collected({ EarlierResult { 1, "read_page", Provenance::web, result->records } });
        ASSERT_EQ(texts.size(), 1);
        EXPECT_EQ(texts[0].title, c.recordTitle) << c.name;
        EXPECT_EQ(texts[0].part, WebText::Part::page);
        EXPECT_EQ(texts[0].read, QStringLiteral("2025-03-07T14:05:09Z"));
        EXPECT_TRUE(texts[0].description.isEmpty());
    }
}

TEST(ReadPageTool, TextIsCutAgainToTheLimit)
{
    auto reader = std::make_shared<ReadPageReader>();
    QString long_;
    for (int i = 0; i < 15000; ++i)
        long_ += QStringLiteral("word word\n");
    reader->answer = PageText { QStringLiteral("https://a.example/"), QStringLiteral("Long"), long_ };
    ToolContext context;
    context.pages = reader;
    const auto result
        = QCoro::waitFor(ReadPageTool(100000).run(readPageCall(QStringLiteral("docs.example.com")), context));
    ASSERT_TRUE(result);
    EXPECT_LE(result->detail->size(), 100000);
    EXPECT_GT(result->detail->size(), 99000);
    EXPECT_EQ(result->data->objectValue()->at(QStringLiteral("characters")),
              JSONValue::integer(result->detail->size()));
    EXPECT_EQ(reader->asked, QList<QUrl> { QUrl(QStringLiteral("https://docs.example.com")) });

    reader->answer = unexpected(OutsideFailure::problem(QStringLiteral("The site took too long to answer.")));
    const auto failed
        = QCoro::waitFor(ReadPageTool(10).run(readPageCall(QStringLiteral("docs.example.com")), context));
    ASSERT_FALSE(failed);
    EXPECT_EQ(
        failed.error().failure().message,
        QStringLiteral(
            "Reading docs.example.com was not carried out: The site took too long to answer. Tell the user; "
            "do not retry with different words."));
}

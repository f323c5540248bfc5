#include "NetworkGate/Outside/PageReader.h"

#include "NetworkGate/CurlTransport.h"
#include "NetworkGate/EgressBroker.h"
#include "OrvaneSpec/Concurrency/ManualClock.h"
#include "Platform/Connectivity.h"
#include "tests/NetworkGate/GateTestSupport.h"
#include "tests/Support/LocalHttpsServer.h"
#include "tests/Support/LoopbackTransport.h"
#include "tests/Support/QtPrinting.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::gate;

namespace {

constexpr EgressLimits pageReaderLimits { 64000, std::chrono::seconds(20), 5, 2000, 4096 };

class PageReaderTest : public ::testing::Test {
protected:
    QTemporaryDir folder;
    std::shared_ptr<EgressLedger> ledger
        = *EgressLedger::open(folder.filePath(QStringLiteral("ledger.jsonl")));
    std::shared_ptr<orvane::testing::ScriptedTransport> transport
        = std::make_shared<orvane::testing::ScriptedTransport>();
    ManualClock clock;
    PageReader reader { std::make_shared<EgressBroker>(ledger, pageReaderLimits, transport, &clock) };

    Expected<PageText, SendFailure> read(const char *url, qint64 limit = 1000)
    {
        return QCoro::waitFor(reader.readPage(QUrl(QString::fromUtf8(url)), limit, QUuid()));
    }
};

} // namespace

TEST_F(PageReaderTest, MediaTypesAndCharacterSets)
{
    struct Case {
        const char *name;
        const char *url;
        std::optional<QString> contentType;
        QByteArray body;
        QString title; // empty: fails
        QString text;
        QString failure = {};
    };
    const Case cases[] = {
        { "no content type is HTML", "https://a.example.com/x", std::nullopt, "<title>T</title><p>Hi</p>",
          "T", "Hi" },
        { "upper-case header with Latin-1", "https://a.example.com/x", "Text/HTML; Charset=ISO-8859-1",
          "<p>caf\xE9</p>", "a.example.com", QStringLiteral("caf\u00E9") },
        { "quoted name", "https://a.example.com/x", "text/html; charset=\"windows-1251\"",
          "<p>\xCF\xF0\xE8</p>", "a.example.com", QStringLiteral("\u041F\u0440\u0438") },
        { "meta names the set", "https://a.example.com/x", "text/html",
          "<meta charset=\"windows-1251\"><p>\xCF\xF0\xE8</p>", "a.example.com",
          QStringLiteral("\u041F\u0440\u0438") },
        { "meta after 2048 bytes is not seen", "https://a.example.com/x", "text/html",
          QByteArray(2050, ' ') + "<meta charset=\"windows-1251\"><p>\xCF\xF0\xE8</p>", "a.example.com",
          QStringLiteral("\u00CF\u00F0\u00E8") },
        { "unknown set on UTF-8", "https://a.example.com/x", "text/html; charset=x-nothing",
          "<p>caf\xC3\xA9</p>", "a.example.com", QStringLiteral("caf\u00E9") },
        { "unknown set on bad UTF-8", "https://a.example.com/x", "text/html; charset=x-nothing",
          "<p>caf\xE9 \x80</p>", "a.example.com", QStringLiteral("caf\u00E9 \u20AC") },
        { "byte-order mark", "https://a.example.com/x", "text/html",
          QByteArray("\xFF\xFE<\0p\0>\0H\0i\0", 12), "a.example.com", QStringLiteral("Hi") },
        { "plain text titled by its file", "https://a.example.com/notes.txt", "text/plain", "one\n\n two ",
          "notes.txt", "one\ntwo" },
        { "plain text at the root", "https://a.example.com/", "text/csv", "a,b", "/", "a,b" },
        { "plain text without a path", "https://a.example.com", "text/plain", "a", "a.example.com", "a" },
        { "JSON refused",
          "https://a.example.com/x",
          "application/json",
          "{}",
          {},
          {},
          QStringLiteral("The address holds application/json, not a page of text.") },
        { "scripts only",
          "https://a.example.com/x",
          "text/html",
          "<script>x()</script>",
          {},
          {},
          QStringLiteral("The page has no readable text. It may need JavaScript to show its content.") },
    };
    for (const Case &c : cases) {
        QMap<QString, QString> headers;
        if (c.contentType)
            headers.insert(QStringLiteral("content-type"), *c.contentType);
        transport->answer(orvane::testing::answered(200, c.body, headers));
        const auto page = read(c.url);
        if (c.title.isEmpty()) {
            ASSERT_FALSE(page) << c.name;
            EXPECT_EQ(sentence(page.error()), c.failure) << c.name;
            continue;
        }
        ASSERT_TRUE(page) << c.name << ": " << sentence(page.error()).toStdString();
        EXPECT_EQ(page->title, c.title) << c.name;
        EXPECT_EQ(page->text, c.text) << c.name;
    }
}

TEST_F(PageReaderTest, RequestStatusAndRedirect)
{
    transport->answer(orvane::testing::answered(403));
    const auto refused = read("https://a.example.com/private");
    ASSERT_FALSE(refused);
    EXPECT_EQ(sentence(refused.error()),
              QStringLiteral("The site did not allow this page to be read (status 403)."));

    transport->answer(orvane::testing::redirectTo(301, QStringLiteral("https://b.example.com/final")));
    transport->answer(orvane::testing::answered(200, "<p>Moved here</p>"));
    const auto moved = read("https://a.example.com/old");
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->url, QStringLiteral("https://b.example.com/final"));

    const QList<TransferRequest> sent = transport->requests();
    ASSERT_EQ(sent.size(), 3);
    for (const TransferRequest &request : sent)
        EXPECT_EQ(request.method, QByteArray("GET"));
    const QList<LedgerEntry> lines = QCoro::waitFor(ledger->heldEntries());
    ASSERT_FALSE(lines.isEmpty());
    for (const LedgerEntry &line : lines)
        EXPECT_EQ(line.purpose, LedgerEntry::Purpose::page);
}

TEST(FitText, Cuts)
{
    struct Case {
        const char16_t *text;
        qint64 limit;
        const char16_t *fitted;
    };
    const Case cases[] = {
        { u"anything", 0, u"" },
        { u"  exact  ", 9, u"  exact  " },
        { u"One. Two three", 8, u"One." },
        { u"Hello world again", 8, u"Hello" },
        { u"Supercalifragilistic", 5, u"Super" },
        { u"Line one\nline two", 8, u"Line one" },
        { u"Done! And more", 6, u"Done!" },
        { u"e\u0301e\u0301e\u0301e\u0301", 3, u"e\u0301e\u0301e\u0301" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(fitText(QString::fromUtf16(c.text), c.limit), QString::fromUtf16(c.fitted)) << c.limit;
}

TEST(PageCharset, HeaderAndMeta)
{
    EXPECT_EQ(pageCharset(QStringLiteral("text/html; charset = \"UTF-8\"")), QStringLiteral("utf-8"));
    EXPECT_FALSE(pageCharset(QStringLiteral("text/html")));
    EXPECT_EQ(metaCharset("<META http-equiv=x content='text/html; charset=Shift_JIS'>"),
              QStringLiteral("Shift_JIS"));
    EXPECT_FALSE(metaCharset("<p>charset=utf-8</p>"));
}

TEST(PageReaderLoopback, ReadsThroughTheRealGateWithItsLedgerLines)
{
    orvane::testing::LocalHttpsServer server([](orvane::testing::LocalHttpsServer::Exchange &exchange) {
        exchange.write(orvane::testing::LocalHttpsServer::answer(
            200,
            "<html><head><title>Harbour news</title></head><body><nav>Menu</nav><p>The ferry "
            "runs.</p></body>",
            { "Content-Type: text/html; charset=utf-8" }));
    });
    ASSERT_TRUE(server.isListening());
    QTemporaryDir folder;
    auto ledger = *EgressLedger::open(folder.filePath(QStringLiteral("ledger.jsonl")));
    auto transport = std::make_shared<orvane::testing::LoopbackTransport>(
        server, QStringList { QStringLiteral("gate.test") });
    PageReader reader(std::make_shared<EgressBroker>(ledger, pageReaderLimits, transport));
    const QUuid run = QUuid::createUuid();
    const QUrl address(QStringLiteral("https://gate.test:%1/news").arg(server.port()));

    const auto page = QCoro::waitFor(reader.read(address, 1000, run, CancellationFlag::never()));
    ASSERT_TRUE(page) << page.error().asProblem()->sentence.toStdString();
    EXPECT_EQ(page->title, QStringLiteral("Harbour news"));
    EXPECT_EQ(page->text, QStringLiteral("The ferry runs."));

    QFile file(folder.filePath(QStringLiteral("ledger.jsonl")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().trimmed().split('\n');
    ASSERT_EQ(lines.size(), 2) << "a pending line before the request, a result line after it";
    for (const QByteArray &line : lines) {
        const auto entry = json::decode<LedgerEntry>(line);
        ASSERT_TRUE(entry) << line.toStdString();
        EXPECT_EQ(entry->purpose, LedgerEntry::Purpose::page);
        EXPECT_EQ(entry->run, run);
        EXPECT_EQ(entry->host, QStringLiteral("gate.test"));
    }
    EXPECT_EQ(json::decode<LedgerEntry>(lines[1])->status, 200);
    EXPECT_TRUE(server.requests().value(0).startsWith("GET /news HTTP/1.1"));
}

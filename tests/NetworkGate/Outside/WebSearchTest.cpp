/*
 * Checks web search from the building of a request to the sentence a person reads. An endpoint
 * encodes the words; the relay adds the result count and a stored install code, then reads answers
 * and refusals; the search itself ties these to the broker, the ledger and the clock. The install
 * code lives in a file, so its tests work on real temporary folders and cover damaged content, a
 * FIFO, exhausted descriptors and two processes at once. Pace hands out start times and is tested
 * on a manual clock, so no test of it has to sleep.
 */
#include "NetworkGate/Outside/WebSearch.h"

#include "NetworkGate/EgressBroker.h"
#include "NetworkGate/Outside/BraveRelay.h"
#include "OrvaneSpec/Concurrency/ManualClock.h"
#include "tests/NetworkGate/GateTestSupport.h"
#include "tests/Support/DescriptorsUsedUp.h"
#include "tests/Support/QtPrinting.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>

#include <cmath>
#include <gtest/gtest.h>
#include <list>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace orvane;
using namespace orvane::gate;
using namespace std::chrono_literals;

namespace {

template <typename F> bool webSearchSpin(F done)
{
    const QDeadlineTimer deadline(10'000);
    while (!done() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::usleep(200);
    }
    return done();
}

// Turns a missing error into "(none)", so that a table can list it as a plain string next to real
// sentences.
QString webSearchError(const std::optional<EgressError> &error)
{
    return error ? error->sentence() : QStringLiteral("(none)");
}

} // namespace

TEST(SearchEndpoint, Encodings)
{
    // A blank becomes %20 and not a plus sign, é is encoded as its two UTF-8 bytes, and ~ is left
    // alone because it is unreserved.
    EXPECT_EQ(percentEncodedComponent(QStringLiteral("a b&c=d/é~")),
              QStringLiteral("a%20b%26c%3Dd%2F%C3%A9~"));
    EXPECT_EQ(formEncoded({}), QString());
    EXPECT_EQ(formEncoded({ { "q", "x y" }, { "n", "1" } }), QStringLiteral("q=x%20y&n=1"));

    SearchEndpoint endpoint { QUrl(QStringLiteral("https://s.example.com/find?lang=en")),
                              SearchEndpoint::Method::get,
                              SearchEndpoint::Encoding::form,
                              QStringLiteral("q"),
                              { { QStringLiteral("z"), QStringLiteral("1") },
                                { QStringLiteral("a"), QStringLiteral("2") } },
                              { { QStringLiteral("content-type"), QStringLiteral("text/plain") } },
                              EgressIdentity::browser };
    const auto get = endpoint.egressRequest(QStringLiteral("café au lait"), std::nullopt);
    ASSERT_TRUE(get);
    // The query already in the address stays in front, then come the words, then the fixed
    // parameters in key order, although z was listed before a.
    EXPECT_EQ(get->url.toString(QUrl::FullyEncoded),
              QStringLiteral("https://s.example.com/find?lang=en&q=caf%C3%A9%20au%20lait&a=2&z=1"));
    EXPECT_FALSE(get->body);
    EXPECT_EQ(get->purpose, LedgerEntry::Purpose::search);
    EXPECT_EQ(get->query, QStringLiteral("café au lait"));

    endpoint.method = SearchEndpoint::Method::post;
    const auto form = endpoint.egressRequest(QStringLiteral("a&b"), std::nullopt);
    EXPECT_EQ(form->body, QByteArray("q=a%26b&a=2&z=1"));
    // The whole map is compared: the configured "content-type" must be replaced whatever its case,
    // or the request would carry two types that contradict each other.
    EXPECT_EQ(form->headers,
              (QMap<QString, QString> { { "Content-Type", "application/x-www-form-urlencoded" } }));

    endpoint.encoding = SearchEndpoint::Encoding::json;
    endpoint.parameters.insert(QStringLiteral("q"), QStringLiteral("fixed"));
    const auto json = endpoint.egressRequest(QStringLiteral("a/b"), std::nullopt);
    // The slash in the words is not escaped, and the keys come out sorted.
    EXPECT_EQ(json->body, QByteArray(R"({"a":"2","q":"a/b","z":"1"})"))
        << "the words win over a fixed parameter";
}

TEST(BraveRelay, RequestAndAnswers)
{
    QTemporaryDir folder;
    // The "support" folder does not exist yet, so storing the code has to create it as well.
    const InstallCode code(folder.filePath(QStringLiteral("support/install-code")));
    const BraveRelay relay(QUrl(QStringLiteral("https://relay.example.com/search")), code);
    // The number asked for is held between 1 and 20: 0 and -4 are sent as 1, and 25 as 20.
    for (const auto &[asked, sent] : { std::pair { 0, "1" }, { -4, "1" }, { 7, "7" }, { 25, "20" } }) {
        const auto endpoint = relay.request(asked);
        ASSERT_TRUE(endpoint);
        EXPECT_EQ(endpoint->parameters.value(QStringLiteral("count")), QString::fromLatin1(sent));
    }
    const auto request = relay.request(3)->egressRequest(QStringLiteral("news today"), std::nullopt);
    // The folder started out empty, so the file exists only because a request has made it. Reading
    // it before the first request would dereference an empty result.
    const QString kept = *code.read();
    EXPECT_EQ(request->body,
              QStringLiteral(R"({"count":"3","install":"%1","q":"news today"})").arg(kept).toUtf8());
    EXPECT_EQ(request->headers.value(QStringLiteral("Accept")), QStringLiteral("application/json"));
    struct stat status { };
    ASSERT_EQ(::stat(QFile::encodeName(code.file()).constData(), &status), 0);
    // Only the owner may read or write the code. The mask strips the file type bits that st_mode
    // also holds.
    EXPECT_EQ(status.st_mode & 0777, 0600u);

    // Without an address the relay gives one and the same sentence as its reason and as the error
    // of a request, so both callers tell the same story.
    const BraveRelay unset(std::nullopt, code);
    const QString noRelay
        = QStringLiteral("Orvane doesn't search the web itself. Search in the Web Browser looks it up with "
                         "your own search engine. Nothing was sent.");
    EXPECT_EQ(unset.unavailableReason(), noRelay);
    EXPECT_EQ(unset.request(3).error().sentence(), noRelay);

    // Of the seven entries two survive. A usable one needs a title that is not blank and an http
    // or https address with a host; the scheme may be in capitals and the address is passed on
    // unchanged. Title and snippet are cleaned, and a missing snippet becomes an empty string.
    const QByteArray answer = R"({"results":[
        {"title":"  A\u00a0 title ","url":"HTTPS://a.example.com/x","snippet":"s\u00adnip"},
        {"title":"   ","url":"https://b.example.com/"},
        {"title":"ftp","url":"ftp://c.example.com/"},
        {"title":"no host","url":"https:///path"},
        {"title":"no url"},
        "not an object",
        {"title":"Last","url":"http://d.example.com/"}]})";
    const auto read = relay.results(answer, 10);
    ASSERT_TRUE(read);
    EXPECT_EQ(*read,
              (QList<WebResult> { { "A title", "HTTPS://a.example.com/x", "snip" },
                                  { "Last", "http://d.example.com/", "" } }));
    EXPECT_EQ(relay.results(answer, 1)->size(), 1);
    // An empty list is a valid answer with no results. A body without the list, or one that is not
    // a JSON object, is an error, so a broken relay cannot pass for a search that found nothing.
    EXPECT_TRUE(relay.results(R"({"results":[]})", 5)->isEmpty());
    for (const QByteArray &bad : { QByteArray("{}"), QByteArray("[]"), QByteArray("not json") })
        EXPECT_EQ(relay.results(bad, 5).error().sentence(),
                  QStringLiteral("The web search relay did not answer with search results."));
}

TEST(BraveRelay, Refusals)
{
    const BraveRelay relay(QUrl(QStringLiteral("https://relay.example.com/")), InstallCode(QString()));
    struct Case {
        qint64 status;
        const char *body;
        const char *sentence;
    };
    // A refusal is recognised by status and error word together, so "limit" with 503 gives
    // nothing. The count may be absent, but a count that is present and unusable rejects the whole
    // body. A reset date that cannot be read, with month 13 or without a day, only changes the
    // wording to "next month".
    const Case cases[] = {
        { 429, R"({"error":"limit","limit":500,"resets":"2026-08-01"})",
          "Orvane has used all 500 of this month's searches of the open web on this computer. They start "
          "again on "
          "1 "
          "August. Nothing was sent to Brave." },
        { 429, R"({"error":"limit"})",
          "Orvane has used this month's searches of the open web on this computer. They start again next "
          "month. "
          "Nothing "
          "was sent to Brave." },
        { 429, R"({"error":"limit","resets":"2026-13-01"})",
          "Orvane has used this month's searches of the open web on this computer. They start again next "
          "month. "
          "Nothing "
          "was sent to Brave." },
        { 429, R"({"error":"limit","resets":"2026-08"})",
          "Orvane has used this month's searches of the open web on this computer. They start again next "
          "month. "
          "Nothing "
          "was sent to Brave." },
        { 503, R"({"error":"not_configured"})",
          "Orvane's web search isn't ready yet. Your words reached Orvane's relay, and nothing was sent on "
          "to "
          "Brave." },
        { 429, R"({"error":"busy"})", "(none)" },
        // A count that is no whole number of searches is a malformed answer, not a sentence to say.
        { 429, R"({"error":"limit","limit":1e30})", "(none)" },
        { 429, R"({"error":"limit","limit":-3})", "(none)" },
        { 429, R"({"error":"limit","limit":0})", "(none)" },
        { 429, R"({"error":"limit","limit":2.5})", "(none)" },
        { 429, R"({"error":"limit","limit":1e400})", "(none)" },
        { 503, R"({"error":"limit"})", "(none)" },
        { 429, "Too many", "(none)" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(webSearchError(relay.failure(c.status, c.body)), QString::fromUtf8(c.sentence)) << c.body;
}

// The fuzz target's replay starts from its seeds: each kind of count that is no count of searches must
// be among them, or the replay never reaches the branch that refuses it.
TEST(BraveRelay, TheFuzzSeedsHoldEveryKindOfRefusedLimit)
{
    const BraveRelay relay(QUrl(QStringLiteral("https://relay.example.com/")), InstallCode(QString()));
    QSet<QString> kinds;
    // A wrong or empty folder yields no names and therefore an empty set, which the comparison at
    // the end reports.
    const QDir seeds(QStringLiteral(ORVANE_RELAY_SEEDS));
    for (const QString &name : seeds.entryList(QDir::Files)) {
        QFile file(seeds.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        const QByteArray body = file.readAll();
        const QJsonObject refusal = QJsonDocument::fromJson(body).object();
        // Keeps just the seeds that carry a numeric limit and are refused with 429; a seed whose
        // limit is accepted shows nothing about the refusing branch.
        if (refusal.value(u"error").toString() != u"limit" || !refusal.value(u"limit").isDouble()
            || relay.failure(429, body))
            continue;
        const double limit = refusal.value(u"limit").toDouble();
        // The order of the tests matters: -2.5 counts as negative and not as a fraction. Doubles
        // above 1e16 have no fractional part, so they are sorted out by size first. A refused
        // limit that looks like a proper count, say 500, becomes "other" and makes the sets
        // differ.
        kinds.insert(limit < 0                        ? QStringLiteral("negative")
                         : limit == 0                 ? QStringLiteral("zero")
                         : limit > 1e16               ? QStringLiteral("past whole doubles")
                         : limit != std::floor(limit) ? QStringLiteral("fraction")
                                                      : QStringLiteral("other"));
    }
    EXPECT_EQ(kinds, (QSet<QString> { "negative", "zero", "fraction", "past whole doubles" }));
}

TEST(InstallCode, KeptReadAndReplaced)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("install-code"));
    const InstallCode code(path);
    struct Case {
        const char *name;
        QByteArray stored;
        bool kept;
    };
    // A valid code is 32 characters with hex letters in lower case. A line end after it is
    // tolerated; anything else listed here is replaced by a new code.
    const Case cases[] = {
        { "line end after the code", "0123456789abcdef0123456789abcdef\n", true },
        { "upper case", "0123456789ABCDEF0123456789ABCDEF", false },
        { "31 characters", "0123456789abcdef0123456789abcde", false },
        { "other text", "hello", false },
    };
    for (const Case &c : cases) {
        QFile file(path);
        // Every case overwrites the file that the previous one left, while the same InstallCode
        // object stays in use, so value() must look at the disk again and not answer from memory.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.stored);
        file.close();
        const auto value = code.value();
        ASSERT_TRUE(value) << c.name;
        EXPECT_TRUE(InstallCode::isValid(*value)) << c.name;
        // Equality with the stored text must agree with the flag in both directions: a good code
        // is not renewed and a bad one is not handed out.
        EXPECT_EQ(*value == QString::fromLatin1(c.stored.trimmed()), c.kept) << c.name;
        EXPECT_EQ(code.read(), *value) << c.name;
    }
    // Hidden files are listed too, since a temporary file might have a name with a leading dot.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList { "install-code" })
        << "no temporary file is left";
}

// A FIFO at the code's name blocked the search for good: it is set aside and a new code is made.
TEST(InstallCode, AFifoInItsPlaceIsSetAside)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("install-code"));
    // Opening a FIFO for reading normally blocks until some process opens it for writing, and here
    // none does.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    const InstallCode code(path);
    const auto value = code.value();
    ASSERT_TRUE(value);
    EXPECT_TRUE(InstallCode::isValid(*value));
    EXPECT_EQ(code.read(), *value);
    // QDir::System is needed because a FIFO is not a regular file and QDir::Files would pass over
    // it.
    EXPECT_EQ(QDir(folder.path()).entryList({ "install-code (damaged *)" }, QDir::System).size(), 1);
}

// With the descriptors used up, the kept code was set aside as damaged: a new code would then have
// taken its place and the relay would know this installation no more. The file stays byte for byte,
// the search is refused for now, and the same code is answered once descriptors are free again.
TEST(InstallCode, AKeptCodeThatCannotBeReadNowStays)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("install-code"));
    const QByteArray stored = "0123456789abcdef0123456789abcdef\n";
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(stored), stored.size());
    }
    const InstallCode code(path);
    // Declared outside the block so that the result outlives it: the checks below list a folder
    // and open a file, which takes free descriptors.
    std::optional<Expected<QString, QString>> value;
    {
        const orvane::testing::DescriptorsUsedUp usedUp;
        // If a descriptor were still free, value() could read the file normally and the test would
        // prove nothing.
        ASSERT_TRUE(usedUp.full());
        value = code.value();
    }
    EXPECT_FALSE(value->hasValue());
    // The wide filter also shows hidden, temporary or renamed files, so a copy set aside or a
    // half-written new code would be noticed.
    EXPECT_EQ(
        QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
        QStringList { "install-code" });
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), stored);
    // The same object recovers by itself once the shortage is over; the failed attempt leaves no
    // lasting state behind.
    EXPECT_EQ(code.value().value(), QString::fromLatin1(stored.trimmed()));
}

TEST(InstallCode, TwoProcessesEndWithOneCode)
{
    // Whether the two processes collide depends on scheduling, so several rounds in fresh folders
    // raise the chance of a real race.
    for (int round = 0; round < 5; ++round) {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("support/install-code"));
        int pipes[2][2];
        pid_t children[2];
        for (int i = 0; i < 2; ++i) {
            ASSERT_EQ(::pipe(pipes[i]), 0);
            children[i] = ::fork();
            ASSERT_GE(children[i], 0);
            // The child reports through its pipe and leaves with _exit, which skips destructors. A
            // normal return would run the rest of the test a second time and let the child's
            // QTemporaryDir delete the folder under the parent.
            if (children[i] == 0) {
                const auto value = InstallCode(path).value();
                const QByteArray text = value ? value->toLatin1() : QByteArray("failed");
                [[maybe_unused]] const auto written
                    = ::write(pipes[i][1], text.constData(), size_t(text.size()));
                ::_exit(0);
            }
            ::close(pipes[i][1]);
        }
        QByteArray codes[2];
        for (int i = 0; i < 2; ++i) {
            char buffer[64] = {};
            // Returns 0 instead of blocking if a child dies without writing, because the parent
            // closed its own write end before the next fork. A code of 32 bytes fits the buffer
            // and arrives in one piece.
            const ssize_t got = ::read(pipes[i][0], buffer, sizeof buffer);
            codes[i] = QByteArray(buffer, int(std::max<ssize_t>(got, 0)));
            ::close(pipes[i][0]);
            ::waitpid(children[i], nullptr, 0);
        }
        EXPECT_EQ(codes[0], codes[1]);
        // Two children that both answer "failed" would pass the comparison above; this one also
        // requires that their answer is the code on disk.
        EXPECT_EQ(InstallCode(path).read(), QString::fromLatin1(codes[0]));
    }
}

TEST(WebSearch, ChecksPacesAndWords)
{
    QTemporaryDir folder;
    auto ledger = *EgressLedger::open(folder.filePath(QStringLiteral("ledger.jsonl")));
    auto transport = std::make_shared<orvane::testing::ScriptedTransport>();
    ManualClock clock;
    auto broker = std::make_shared<EgressBroker>(
        ledger, EgressLimits { 64000, std::chrono::seconds(20), 5, 2000, 4096 }, transport, &clock);
    auto relay = std::make_shared<BraveRelay>(QUrl(QStringLiteral("https://relay.example.com/search")),
                                              InstallCode(folder.filePath(QStringLiteral("install-code"))));
    WebSearch search(relay, broker, QueryGuard { { QStringLiteral("ana") }, 200, 6 }, clock);

    // Blank words fail as a refused query, whereas asking for zero results below succeeds with an
    // empty list. Neither reaches the transport.
    const auto blank = QCoro::waitFor(search.searchWeb(QStringLiteral("   "), 5, std::nullopt));
    ASSERT_FALSE(blank);
    EXPECT_TRUE(std::get<EgressError>(blank.error()).is<EgressError::QueryRefused>());
    EXPECT_TRUE(QCoro::waitFor(search.searchWeb(QStringLiteral("news"), 0, std::nullopt))->isEmpty());
    EXPECT_TRUE(transport->requests().isEmpty()) << "nothing is sent for refused words or no results wanted";

    // The answer is queued before the search starts, because waitFor runs the search to its end
    // before the next line.
    transport->answer(
        orvane::testing::answered(200, R"({"results":[{"title":"T","url":"https://a.example.com/"}]})"));
    const auto found = QCoro::waitFor(search.searchWeb(QStringLiteral("\n news \t"), 5, std::nullopt));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->size(), 1);

    const QList<LedgerEntry> lines = QCoro::waitFor(ledger->heldEntries());
    ASSERT_FALSE(lines.isEmpty());
    // The ledger records the trimmed words, and the blank query has left no line ahead of this
    // one.
    EXPECT_EQ(lines.first().query, QStringLiteral("news"));
    EXPECT_EQ(lines.first().purpose, LedgerEntry::Purpose::search);

    // This clock stands still unless the test moves it, so a paced search without this step could
    // wait for a start time that never comes.
    clock.advance(1s);
    transport->answer(orvane::testing::answered(404));
    const auto missing = QCoro::waitFor(search.searchWeb(QStringLiteral("news"), 5, std::nullopt));
    // The relay has no sentence of its own for this status, so the general one with the number is
    // used.
    EXPECT_EQ(sentence(missing.error()), QStringLiteral("The site answered with status 404."));
    clock.advance(1s);
    transport->answer(orvane::testing::answered(429, R"({"error":"limit"})"));
    const auto limited
        = QCoro::waitFor(search.search(QStringLiteral("news"), 5, std::nullopt, CancellationFlag::never()));
    ASSERT_FALSE(limited);
    // Here the body carries a known refusal, and its sentence comes through search() as a problem
    // in place of the plain status 429.
    EXPECT_TRUE(limited.error().asProblem()->sentence.startsWith(u"Orvane has used this month's searches"));
}

TEST(Pace, StartsAreSpacedInArrivalOrder)
{
    ManualClock clock;
    Pace pace(clock);
    const auto origin = clock.monotonicNow();
    struct Arrival {
        std::chrono::milliseconds at;
        std::chrono::milliseconds start;
    };
    // Three together, one after a quiet spell, then one whose slot was taken by a caller that gave up.
    const Arrival arrivals[] = { { 0ms, 0ms },       { 0ms, 300ms },     { 0ms, 600ms },
                                 { 2600ms, 2600ms }, { 2700ms, 2900ms }, { 2700ms, 3200ms } };
    for (const Arrival &a : arrivals)
        EXPECT_EQ(pace.reserve(origin + a.at, 300ms) - origin, a.start) << a.at.count();

    // A wait whose start has come returns at once; one that must wait sleeps on the clock.
    Pace fresh(clock);
    EXPECT_TRUE(QCoro::waitFor(fresh.wait(300ms)));
    CancellationFlag cancel;
    // Cancelled before the wait begins, so the call returns false without the clock having to
    // move.
    cancel.cancel();
    EXPECT_FALSE(QCoro::waitFor(fresh.wait(300ms, cancel)));
    // The first wait took 0 and the cancelled one 300, so the next free start is 600. The clock
    // has not moved in between, which makes the difference exact.
    EXPECT_EQ(fresh.reserve(clock.monotonicNow(), 300ms) - clock.monotonicNow(), 600ms)
        << "the cancelled caller's slot is not given back";
}

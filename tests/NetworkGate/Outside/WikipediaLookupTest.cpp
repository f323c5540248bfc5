/*
 * Tests a look-up of facts in Wikipedia and Wikidata at two levels. The parsing helpers get
 * hand-built JSON and are compared case by case, while whole look-ups run through a real
 * EgressBroker and a ledger file. Most of these take their answers from a scripted transport,
 * which has to be filled in the order the requests are expected before the look-up starts.
 * Afterwards a test compares three records of the same run: the facts returned, the requests the
 * transport saw and the lines in the ledger. The last test puts a local HTTPS server in place of
 * the script.
 */
#include "NetworkGate/Outside/WikipediaLookup.h"

#include "NetworkGate/EgressBroker.h"
#include "Platform/PictureShrinking.h"
#include "tests/NetworkGate/GateTestSupport.h"
#include "tests/Support/LocalHttpsServer.h"
#include "tests/Support/LoopbackTransport.h"
#include "tests/Support/QtPrinting.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QUrlQuery>

#include <atomic>
#include <gtest/gtest.h>
#include <tuple>

using namespace orvane;
using namespace orvane::gate;

namespace {

// The two services sit on different hosts, so a recorded address shows which of them was asked.
const QUrl wikipediaEndpoint(QStringLiteral("https://en.pedia.example/w/api.php"));
// The query is here on purpose: RequestsAndCounts expects an address without stale=1, so a look-up
// that added to the configured query instead of replacing it would fail.
const QUrl wikidataEndpoint(QStringLiteral("https://data.example/w/api.php?stale=1"));

// Records what it was asked to shrink and answers with a fixed small picture.
class WikipediaShrinker final : public platform::PictureShrinking {
public:
    // The start of the bytes stands in for decoding, so a scripted body alone decides the result:
    // "PICTURE bytes" gives a picture, "<html>not a picture" gives none.
    std::optional<platform::ShrunkPicture> shrink(const QByteArray &bytes, int longestSide) const override
    {
        // Recorded before the check, so bytes that are turned down leave an entry too.
        asked->append({ bytes, longestSide });
        if (!bytes.startsWith("PICTURE"))
            return std::nullopt;
        // LeadPictureOrWikidataNeverBoth builds its expected WebImage from the same bytes, length
        // and sides; change both together.
        return platform::ShrunkPicture { QByteArray("\xff\xd8\xff small", 10), 720, 480 };
    }
    // Pairs of the bytes and the longest side asked for. The list is behind a pointer because
    // shrink is const and could not append to a plain member.
    std::shared_ptr<QList<std::pair<QByteArray, int>>> asked
        = std::make_shared<QList<std::pair<QByteArray, int>>>();
};

// Builds one page of a search answer. A null extract or description leaves its key out, while an
// empty but non-null one is written as an empty string, so passing {} means that the page has no
// such field.
QJsonObject wikipediaPage(const QString &title, double index, const QString &extract,
                          const QString &description, const QString &thumbnail = {})
{
    QJsonObject page { { "title", title },
                       { "fullurl",
                         QString(u"https://en.pedia.example/wiki/" + QString(title).replace(u' ', u'_')) },
                       { "index", index } };
    if (!extract.isNull())
        page.insert(QStringLiteral("extract"), extract);
    if (!description.isNull())
        page.insert(QStringLiteral("description"), description);
    if (!thumbnail.isEmpty())
        page.insert(QStringLiteral("thumbnail"), QJsonObject { { "source", thumbnail } });
    return page;
}

// Pages form an array under "query", the shape that belongs to the formatversion=2 the requests
// ask for. No pages gives an empty array, not a missing key.
QByteArray wikipediaAnswer(const QList<QJsonObject> &pages)
{
    QJsonArray array;
    for (const QJsonObject &page : pages)
        array.append(page);
    return QJsonDocument(QJsonObject { { "query", QJsonObject { { "pages", array } } } }).toJson();
}

// Unlike the pages of Wikipedia, the entities sit in an array directly under the top object.
QByteArray wikidataAnswer(const QList<QJsonObject> &entities)
{
    QJsonArray array;
    for (const QJsonObject &entity : entities)
        array.append(entity);
    return QJsonDocument(QJsonObject { { "search", array } }).toJson();
}

// Each article gets the same address and source and neither an image nor a picture address, so
// articles made here differ only in the three texts passed in.
WikipediaLookup::Article wikipediaArticle(const char *title, const char *description, const char *summary)
{
    return { FactResult { QString::fromUtf8(title), QString::fromUtf8(description),
                          QString::fromUtf8(summary), QStringLiteral("https://en.pedia.example/wiki/x"),
                          QStringLiteral("Wikipedia"), std::nullopt },
             std::nullopt };
}

// A look-up over a scripted transport, a real gate and a ledger in a temporary folder.
struct WikipediaRig {
    // Must stay the first member: the ledger's initialiser opens a file inside it, and members are
    // set up in the order they are declared. Being destroyed last, the folder also outlives the
    // rig's other members.
    QTemporaryDir folder;
    // Shared with the broker, so a test can queue answers before the look-up and read the requests
    // after it.
    std::shared_ptr<orvane::testing::ScriptedTransport> transport
        = std::make_shared<orvane::testing::ScriptedTransport>();
    std::shared_ptr<EgressLedger> ledger
        = *EgressLedger::open(folder.filePath(QStringLiteral("ledger.jsonl")));
    std::shared_ptr<WikipediaShrinker> shrinking = std::make_shared<WikipediaShrinker>();
    // Declared last because it takes the ledger, the transport and the shrinker. The picture host
    // has spaces around it and capitals in it; PictureAddresses expects upload.pictures.example to
    // be allowed all the same, so the look-up has to tidy the hosts it is configured with.
    WikipediaLookup lookup { std::make_shared<EgressBroker>(
                                 ledger, EgressLimits { 4'000'000, std::chrono::seconds(20), 5, 2000, 4096 },
                                 transport),
                             QueryGuard { { QStringLiteral("ana") }, 200, 6 },
                             wikipediaEndpoint,
                             wikidataEndpoint,
                             { QStringLiteral(" Upload.Pictures.Example ") },
                             shrinking };

    // Addresses in the order they were requested; the tests rely on this when they take asked[0]
    // for Wikipedia and asked[1] for what followed.
    QList<QUrl> asked() const
    {
        QList<QUrl> urls;
        for (const gate::TransferRequest &request : transport->requests())
            urls.append(request.url);
        return urls;
    }
    // Reads the ledger back from disk, so the tests see what was written down and not what an
    // object holds in memory. The order is that of the lines.
    QList<LedgerEntry> entries() const
    {
        QList<LedgerEntry> read;
        for (const QByteArray &line : orvane::testing::lines(folder.filePath(QStringLiteral("ledger.jsonl"))))
            read.append(*json::decode<LedgerEntry>(line));
        return read;
    }
};

} // namespace

// The API can report a failure inside a body that arrived with status 200, so readAPIAnswer has to
// look into the JSON as well.
TEST(WikipediaAnswers, ApiAnswerChecks)
{
    struct Case {
        const char *name;
        QByteArray body;
        // None means that the answer is accepted.
        std::optional<EgressError> error;
    };
    // The code maxlag turns into the same error as an HTTP status 503. Another code is quoted in
    // the sentence, and a missing one reads as "unknown". An "error" that is a string and not an
    // object does not count as a failure, so that answer passes.
    const Case cases[] = {
        { "an object", R"({"query":{}})", std::nullopt },
        { "an array", "[1,2]",
          EgressError(EgressError::Unreadable { "Wikipedia did not answer with what was asked for." }) },
        { "not JSON", "<html>",
          EgressError(EgressError::Unreadable { "Wikipedia did not answer with what was asked for." }) },
        { "maxlag", R"({"error":{"code":"maxlag","info":"lagged"}})",
          EgressError(EgressError::Status { 503 }) },
        { "another code", R"({"error":{"code":"badvalue"}})",
          EgressError(EgressError::Unreadable { "Wikipedia answered with an error (badvalue)." }) },
        { "no code", R"({"error":{"info":"x"}})",
          EgressError(EgressError::Unreadable { "Wikipedia answered with an error (unknown)." }) },
        { "an error that is no object", R"({"error":"x"})", std::nullopt },
    };
    for (const Case &c : cases) {
        const auto read = WikipediaLookup::readAPIAnswer(c.body, QStringLiteral("Wikipedia"));
        if (c.error) {
            // Ends the test here if a value came back, as error() may only be called when there is
            // none.
            ASSERT_FALSE(read) << c.name;
            EXPECT_EQ(read.error(), *c.error) << c.name;
        } else {
            EXPECT_TRUE(read) << c.name;
        }
    }
    EXPECT_EQ(EgressError(EgressError::Status { 503 }).sentence(),
              QStringLiteral("The site answered with status 503."));
}

// Seven pages go in out of order and four come out: the ones with an https address and some text,
// sorted by index.
TEST(WikipediaAnswers, PagesInRankOrderAndSkipped)
{
    // This page, the plain http one and the empty one have index 0, so any of them would show up
    // ahead of "First" if it were not dropped.
    QJsonObject noAddress = wikipediaPage(QStringLiteral("No address"), 0, QStringLiteral("Text."), {});
    noAddress.remove(QStringLiteral("fullurl"));
    QJsonObject plainHttp = wikipediaPage(QStringLiteral("Plain"), 0, QStringLiteral("Text."), {});
    plainHttp.insert(QStringLiteral("fullurl"), QStringLiteral("http://en.pedia.example/wiki/Plain"));
    // Put first in the answer but expected last: a page without an index ranks after those that
    // have one and is not read as index 0.
    QJsonObject unranked = wikipediaPage(QStringLiteral("Unranked"), 0, QStringLiteral("Last."), {});
    unranked.remove(QStringLiteral("index"));
    // The answer is written to bytes and parsed again, so articles gets an object as it would come
    // from a response. "Empty" has no extract and only blanks as its description, which leaves
    // nothing to tell; "Second" has a description alone, and that is enough to stay.
    const QJsonObject answer
        = QJsonDocument::fromJson(
              wikipediaAnswer({
                  unranked,
                  wikipediaPage(QStringLiteral("Third"), 3, QStringLiteral("C."), {}),
                  wikipediaPage(QStringLiteral("Empty"), 0, {}, QStringLiteral("  ")),
                  wikipediaPage(
                      QStringLiteral("First"), 1, QStringLiteral(" Line\u00A0one \n\n  line two\r\n"),
                      QStringLiteral(" a\tcity "), QStringLiteral("https://upload.pictures.example/a.jpg")),
                  noAddress,
                  plainHttp,
                  wikipediaPage(QStringLiteral("Second"), 2, {}, QStringLiteral("Only a description")),
              }))
              .object();
    const QList<WikipediaLookup::Article> read = WikipediaLookup::articles(answer);
    QStringList titles;
    for (const auto &article : read)
        titles.append(article.fact.title);
    EXPECT_EQ(titles, (QStringList { "First", "Second", "Third", "Unranked" }));
    // Guards the indexing below, which needs at least one article.
    ASSERT_FALSE(read.isEmpty());
    // The no-break space becomes a plain one, each line is trimmed and the blank line goes, but
    // the break between the two lines stays. In the description the tab turns into a space as
    // well.
    EXPECT_EQ(read[0].fact.summary, QStringLiteral("Line one\nline two"));
    EXPECT_EQ(read[0].fact.description, QStringLiteral("a city"));
    EXPECT_EQ(read[0].fact.source, QStringLiteral("Wikipedia"));
    EXPECT_EQ(read[0].picture, QUrl(QStringLiteral("https://upload.pictures.example/a.jpg")));
    // "Second" came without a thumbnail, which gives no address at all and not an empty one.
    EXPECT_FALSE(read[1].picture);
    // A "query" of the wrong type counts as no articles.
    EXPECT_TRUE(WikipediaLookup::articles(QJsonObject { { "query", "none" } }).isEmpty());
}

// An entity becomes a fact only if its id is a Q followed by nothing but digits and it has both a
// label and a description that is not blank.
TEST(WikipediaAnswers, Entities)
{
    const QString pages = QStringLiteral("https://data.example/wiki/");
    struct Case {
        const char *name;
        QJsonObject entity;
        bool accepted;
    };
    // The second id uses Arabic-Indic digits, so the digit check goes by Unicode and not by 0 to 9
    // alone. The blank description holds a zero-width space, which QString::trimmed would leave in
    // place; trimming alone is therefore not enough to find it empty.
    const Case cases[] = {
        { "an item",
          { { "id", "Q90" }, { "label", "Paris" }, { "description", " capital of France " } },
          true },
        { "other digits",
          { { "id", QStringLiteral("Q\u0663\u0664") }, { "label", "X" }, { "description", "d" } },
          true },
        { "a property",
          { { "id", "P31" }, { "label", "instance of" }, { "description", "that class" } },
          false },
        { "Q alone", { { "id", "Q" }, { "label", "X" }, { "description", "d" } }, false },
        { "letters after Q", { { "id", "Q9a" }, { "label", "X" }, { "description", "d" } }, false },
        { "an empty description",
          { { "id", "Q1" }, { "label", "X" }, { "description", " \u200B " } },
          false },
        { "no label", { { "id", "Q1" }, { "description", "d" } }, false },
    };
    for (const Case &c : cases)
        EXPECT_EQ(WikipediaLookup::fact(c.entity, pages).has_value(), c.accepted) << c.name;
    // Compares the whole fact once: the description is trimmed, the summary is empty as an entity
    // has no extract, and the source is Wikidata.
    EXPECT_EQ(WikipediaLookup::fact(cases[0].entity, pages),
              (FactResult { QStringLiteral("Paris"), QStringLiteral("capital of France"), QString(),
                            QStringLiteral("https://data.example/wiki/Q90"), QStringLiteral("Wikidata"),
                            std::nullopt }));
}

// leadFirst moves the first article that can stand for the topic to the front and leaves the
// others in their order. Each article below that should give way has one sign of it, so each sign
// is tested by itself.
TEST(WikipediaAnswers, LeadArticle)
{
    // Only the title gives this one away; its summary has none of the telling phrases.
    const auto disambiguation
        = wikipediaArticle("Mercury (disambiguation)", "", "Mercury is several things.");
    // Known by its description alone, as the summary is empty.
    const auto sameTerm = wikipediaArticle("Mercury", "Topics referred to by the same term", "");
    const auto mayReferTo = wikipediaArticle("Mercury", "", "Mercury may refer to:\nthe planet");
    // The phrase is in capitals and not at the start, so the search must ignore case and look
    // through the text.
    const auto mayAlso = wikipediaArticle("Mercury", "", "It MAY ALSO REFER TO the god.");
    const auto planet = wikipediaArticle("Mercury (planet)", "planet", "Mercury is the first planet.");
    const auto list = wikipediaArticle("List of rivers of Europe", "", "Rivers.");
    const auto river = wikipediaArticle("Rhine", "river", "The Rhine is a river.");
    struct Case {
        const char *name;
        QList<WikipediaLookup::Article> articles;
        const char *topic;
        QList<WikipediaLookup::Article> lead;
    };
    // The third case tells a move from a swap: exchanging planet with the first article would give
    // planet, mayAlso, mayReferTo. Whether a list can lead depends on the topic, so the same two
    // articles come out in either order. When no article qualifies, the order stays as it was.
    const Case cases[] = {
        { "a disambiguation page gives way",
          { disambiguation, planet },
          "mercury",
          { planet, disambiguation } },
        { "the same term", { sameTerm, planet }, "mercury", { planet, sameTerm } },
        { "may refer to", { mayReferTo, mayAlso, planet }, "mercury", { planet, mayReferTo, mayAlso } },
        { "a list is passed over", { list, river }, "rivers of Europe", { river, list } },
        { "unless the topic asks for one", { list, river }, "list of rivers", { list, river } },
        { "nothing qualifies", { disambiguation, mayReferTo }, "mercury", { disambiguation, mayReferTo } },
        { "already first", { planet, disambiguation }, "mercury", { planet, disambiguation } },
    };
    for (const Case &c : cases)
        EXPECT_EQ(WikipediaLookup::leadFirst(c.articles, QString::fromUtf8(c.topic)), c.lead) << c.name;
}

// Covers the two conditions on a picture address: it can be cleaned, and its host is one of the
// configured hosts or below one.
TEST(WikipediaAnswers, PictureAddresses)
{
    struct Case {
        const char *given;
        // None means that the address is refused.
        std::optional<QString> cleaned;
    };
    // Items starting with utm_ go, whatever their case, and width=640 stays. When the last item
    // goes, the question mark goes with it. An http address is refused and not raised to https,
    // while HTTPS in capitals is the same scheme.
    const Case cases[] = {
        { "https://upload.pictures.example/a.jpg?utm_source=x&width=640&UTM_Medium=y",
          QStringLiteral("https://upload.pictures.example/a.jpg?width=640") },
        { "https://upload.pictures.example/a.jpg?utm_source=x",
          QStringLiteral("https://upload.pictures.example/a.jpg") },
        { "HTTPS://upload.pictures.example/a.jpg", QStringLiteral("https://upload.pictures.example/a.jpg") },
        { "http://upload.pictures.example/a.jpg", std::nullopt },
        { "ftp://upload.pictures.example/a.jpg", std::nullopt },
    };
    for (const Case &c : cases) {
        const auto cleaned = WikipediaLookup::cleanPictureAddress(QUrl(QString::fromUtf8(c.given)));
        // Both must agree on having a value before either is dereferenced below.
        ASSERT_EQ(cleaned.has_value(), c.cleaned.has_value()) << c.given;
        if (cleaned) {
            EXPECT_EQ(cleaned->toString(QUrl::FullyEncoded), *c.cleaned) << c.given;
        }
    }
    WikipediaRig rig;
    struct Host {
        const char *url;
        bool allowed;
    };
    // A host matches when it is equal or ends in a dot and the configured name. "notupload" shares
    // the ending but has no dot before it, the next one only begins with the name, and
    // pictures.example is the parent, not a sub-domain.
    const Host hosts[] = {
        { "https://upload.pictures.example/a.jpg", true },
        { "https://UPLOAD.pictures.example/a.jpg", true },
        { "https://thumbs.upload.pictures.example/a.jpg", true },
        { "https://notupload.pictures.example/a.jpg", false },
        { "https://upload.pictures.example.evil.test/a.jpg", false },
        { "https://pictures.example/a.jpg", false },
    };
    for (const Host &h : hosts)
        EXPECT_EQ(rig.lookup.isPictureHost(QUrl(QString::fromUtf8(h.url))), h.allowed) << h.url;
    // Worked out from wikidataEndpoint: the scheme and host stay, while the path and the query
    // give way to /wiki/.
    EXPECT_EQ(rig.lookup.itemPages(), QStringLiteral("https://data.example/wiki/"));
}

// Compares both API addresses as whole strings, so a parameter that is added, dropped or moved
// fails here. An empty answer from Wikipedia is what makes the look-up go on to Wikidata.
TEST(WikipediaLookup, RequestsAndCounts)
{
    struct Case {
        qint64 count;
        const char *wanted;
    };
    // The count is held between 1 and 5: 0 and -3 become 1, 3 stays and 9 becomes 5.
    for (const Case &c : { Case { 0, "1" }, Case { -3, "1" }, Case { 3, "3" }, Case { 9, "5" } }) {
        WikipediaRig rig;
        // The Wikipedia answer has to be queued first, as that is the request made first.
        rig.transport->answer(orvane::testing::answered(200, wikipediaAnswer({})));
        rig.transport->answer(orvane::testing::answered(200, wikidataAnswer({})));
        const QUuid run = QUuid::createUuid();
        // The blanks and the line break around the topic must be gone from both addresses and from
        // the ledger. waitFor runs an event loop until the coroutine is done.
        const auto found
            = QCoro::waitFor(rig.lookup.lookUpFacts(QStringLiteral("  Ada Lovelace \n"), c.count, run));
        ASSERT_TRUE(found) << c.count;
        // Finding nothing in either service is an empty list and not an error.
        EXPECT_TRUE(found->isEmpty());
        const QList<QUrl> asked = rig.asked();
        ASSERT_EQ(asked.size(), 2) << "no page: Wikidata is asked";
        // One count fills all three limits. To arg, %20 and %7C look like place markers too, but
        // it replaces only the lowest-numbered marker, here %1, wherever it stands. A second arg
        // call on this string would break the %7C.
        EXPECT_EQ(
            asked[0].toString(QUrl::FullyEncoded),
            QStringLiteral("https://en.pedia.example/w/api.php?action=query&format=json&formatversion=2&"
                           "generator=search&gsrsearch=Ada%20Lovelace&gsrlimit=%1&gsrnamespace=0&"
                           "prop=extracts%7Cdescription%7Cinfo%7Cpageimages&exintro=1&explaintext=1&"
                           "exlimit=%1&exchars=1200&inprop=url&piprop=thumbnail&pithumbsize=640&"
                           "pilimit=%1&redirects=1&maxlag=5")
                .arg(QString::fromUtf8(c.wanted)));
        EXPECT_EQ(asked[1].toString(QUrl::FullyEncoded),
                  QStringLiteral("https://data.example/w/api.php?action=wbsearchentities&format=json&"
                                 "formatversion=2&search=Ada%20Lovelace&language=en&uselang=en&type=item&"
                                 "limit=%1&maxlag=5")
                      .arg(QString::fromUtf8(c.wanted)))
            << "the configured query is replaced";
        for (const gate::TransferRequest &request : rig.transport->requests())
            EXPECT_TRUE(request.headers.contains({ "Accept", "application/json" }));
        // Pending and result lines alike carry the purpose, the trimmed topic and the run.
        for (const LedgerEntry &entry : rig.entries()) {
            EXPECT_EQ(entry.purpose, LedgerEntry::Purpose::facts);
            EXPECT_EQ(entry.query, QStringLiteral("Ada Lovelace"));
            EXPECT_EQ(entry.run, run);
        }
    }
}

// The guard has to act before the broker does: no request goes out, no ledger line is written and
// no answer is queued.
TEST(WikipediaLookup, RefusedTopicSendsNothing)
{
    WikipediaRig rig;
    const auto found
        = QCoro::waitFor(rig.lookup.lookUpFacts(QStringLiteral("mail ana@example.com"), 3, std::nullopt));
    ASSERT_FALSE(found);
    // The error is a variant and get_if gives null for its other alternatives, hence the assertion
    // before it is used.
    const EgressError *error = std::get_if<EgressError>(&found.error());
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->is<EgressError::QueryRefused>());
    EXPECT_TRUE(rig.transport->requests().isEmpty());
    EXPECT_TRUE(rig.entries().isEmpty());
}

// After the Wikipedia search at most one more request follows in these cases: for the lead
// article's picture. With an article in hand Wikidata is not asked, even when the picture is
// missing or cannot be had.
TEST(WikipediaLookup, LeadPictureOrWikidataNeverBoth)
{
    // A sub-domain of the configured host with one item to remove and one to keep, so the host
    // rule and the cleaning are both at work.
    const QString upload
        = QStringLiteral("https://thumbs.upload.pictures.example/p.jpg?utm_source=a&width=640");
    struct Case {
        const char *name;
        QList<QJsonObject> pages;
        std::optional<gate::TransferOutcome> picture; // the answer to a picture request, when one is made
        QStringList titles;
        // The address after cleaning, or none when no request may be made; it also sets the number
        // of requests expected, 2 or 1.
        std::optional<QString> pictureAsked;
        // Separate from pictureAsked, since a request can be made and still give no picture, as
        // with a 404.
        bool hasImage;
    };
    // In the first case the disambiguation page has index 0 and would rank first, yet the article
    // with index 1 leads the titles and supplies the picture. The order by rank therefore comes
    // before the choice of the lead, and the picture after both.
    const Case cases[] = {
        { "the lead's picture is fetched without utm items",
          { wikipediaPage(QStringLiteral("Ada Lovelace"), 1, QStringLiteral("Ada was a mathematician."),
                          QStringLiteral("mathematician"), upload),
            wikipediaPage(QStringLiteral("Ada (disambiguation)"), 0, QStringLiteral("Ada may refer to:"),
                          {}) },
          orvane::testing::answered(200, "PICTURE bytes"),
          { "Ada Lovelace", "Ada (disambiguation)" },
          QStringLiteral("https://thumbs.upload.pictures.example/p.jpg?width=640"),
          true },
        { "a foreign host: no picture request",
          { wikipediaPage(QStringLiteral("Ada Lovelace"), 1, QStringLiteral("Ada."), {},
                          QStringLiteral("https://elsewhere.example/p.jpg")) },
          std::nullopt,
          { "Ada Lovelace" },
          std::nullopt,
          false },
        { "http is not fetched",
          { wikipediaPage(QStringLiteral("Ada Lovelace"), 1, QStringLiteral("Ada."), {},
                          QStringLiteral("http://upload.pictures.example/p.jpg")) },
          std::nullopt,
          { "Ada Lovelace" },
          std::nullopt,
          false },
        { "a refused picture leaves the fact without one",
          { wikipediaPage(QStringLiteral("Ada Lovelace"), 1, QStringLiteral("Ada."), {}, upload) },
          orvane::testing::answered(404, "gone"),
          { "Ada Lovelace" },
          QStringLiteral("https://thumbs.upload.pictures.example/p.jpg?width=640"),
          false },
        { "bytes that do not shrink",
          { wikipediaPage(QStringLiteral("Ada Lovelace"), 1, QStringLiteral("Ada."), {}, upload) },
          orvane::testing::answered(200, "<html>not a picture"),
          { "Ada Lovelace" },
          QStringLiteral("https://thumbs.upload.pictures.example/p.jpg?width=640"),
          false },
    };
    for (const Case &c : cases) {
        WikipediaRig rig;
        // The search answer goes in ahead of the picture's, matching the order of the requests.
        rig.transport->answer(orvane::testing::answered(200, wikipediaAnswer(c.pages)));
        if (c.picture)
            rig.transport->answer(*c.picture);
        const auto found = QCoro::waitFor(rig.lookup.lookUpFacts(QStringLiteral("Ada"), 5, std::nullopt));
        ASSERT_TRUE(found) << c.name;
        QStringList titles;
        for (const FactResult &fact : *found)
            titles.append(fact.title);
        EXPECT_EQ(titles, c.titles) << c.name;
        const QList<QUrl> asked = rig.asked();
        // Has to be an assertion that ends the test, because asked[1] is read below.
        ASSERT_EQ(asked.size(), c.pictureAsked ? 2 : 1)
            << c.name << ": never a Wikidata request after an article";
        if (c.pictureAsked) {
            EXPECT_EQ(asked[1].toString(QUrl::FullyEncoded), *c.pictureAsked) << c.name;
            // A picture request asks for image types and not for the JSON that the API requests
            // accept.
            EXPECT_TRUE(rig.transport->requests()[1].headers.contains(
                { "Accept", "image/webp,image/png,image/jpeg,image/*;q=0.8" }))
                << c.name;
            const QList<LedgerEntry> entries = rig.entries();
            // Each of the two requests writes a pending and a result line, so entries[2] is the
            // pending line of the picture request.
            ASSERT_EQ(entries.size(), 4) << c.name;
            EXPECT_EQ(entries[2].purpose, LedgerEntry::Purpose::picture) << c.name;
            // The topic is no part of a picture request, so its line has no query.
            EXPECT_FALSE(entries[2].query) << c.name;
        }
        // A picture that fails costs only the image: the fact itself is still returned.
        EXPECT_EQ(found->first().image.has_value(), c.hasImage) << c.name;
        for (qsizetype i = 1; i < found->size(); ++i)
            EXPECT_FALSE((*found)[i].image) << c.name << ": only the first fact carries a picture";
        if (c.hasImage) {
            // The source is the cleaned address that was requested, not the thumbnail address from
            // the answer.
            EXPECT_EQ(*found->first().image,
                      (WebImage { QByteArray("\xff\xd8\xff small", 10), 720, 480, *c.pictureAsked }));
            // value(0) gives a default pair when nothing was recorded, so a shrinker that was not
            // called fails the comparison and does not index an empty list.
            EXPECT_EQ(rig.shrinking->asked->value(0), (std::pair<QByteArray, int> { "PICTURE bytes", 720 }));
        }
    }
}

// Three kinds of failure, an error in the body, an HTTP status and JSON of the wrong shape, each
// end as a problem with one sentence for the user.
TEST(WikipediaLookup, FailuresOfTheApi)
{
    struct Case {
        const char *name;
        gate::TransferOutcome answer;
        QString sentence;
    };
    const Case cases[] = {
        { "maxlag", orvane::testing::answered(200, R"({"error":{"code":"maxlag"}})"),
          QStringLiteral("The site answered with status 503.") },
        { "forbidden", orvane::testing::answered(403, "{}"),
          QStringLiteral("The site did not allow this page to be read (status 403).") },
        { "an array", orvane::testing::answered(200, "[]"),
          QStringLiteral("Wikipedia did not answer with what was asked for.") },
    };
    for (const Case &c : cases) {
        WikipediaRig rig;
        rig.transport->answer(c.answer);
        const auto found = QCoro::waitFor(
            rig.lookup.lookUp(QStringLiteral("Ada"), 3, std::nullopt, CancellationFlag::never()));
        ASSERT_FALSE(found) << c.name;
        // asProblem can give null, so it is checked before the sentence is read.
        ASSERT_TRUE(found.error().asProblem()) << c.name;
        EXPECT_EQ(found.error().asProblem()->sentence, c.sentence) << c.name;
        EXPECT_EQ(rig.transport->requests().size(), 1) << c.name << ": Wikidata is not asked after a failure";
    }
}

TEST(WikipediaLookupLoopback, ThroughTheRealGateWithItsLedgerLines)
{
    // The handler needs the port for the thumbnail address, but the port is known only once the
    // server listens. The handler therefore keeps a shared value that is filled in afterwards and
    // reads it when a request arrives.
    auto port = std::make_shared<std::atomic<quint16>>(0);
    // The lagging search also matches the general /w/api.php branch, so it has to be tested first.
    orvane::testing::LocalHttpsServer server([port](orvane::testing::LocalHttpsServer::Exchange &exchange) {
        const QByteArray &request = exchange.request;
        if (request.startsWith("GET /w/api.php?") && request.contains("gsrsearch=lagging")) {
            exchange.write(orvane::testing::LocalHttpsServer::answer(200, R"({"error":{"code":"maxlag"}})",
                                                                     { "Content-Type: application/json" }));
        } else if (request.startsWith("GET /w/api.php?")) {
            const QString thumbnail
                = QStringLiteral("https://upload.gate.test:%1/a/ada.jpg?utm_campaign=x&w=640")
                      .arg(port->load());
            exchange.write(orvane::testing::LocalHttpsServer::answer(
                200,
                wikipediaAnswer({ wikipediaPage(QStringLiteral("Ada Lovelace"), 1,
                                                QStringLiteral("Ada was a mathematician."),
                                                QStringLiteral("mathematician"), thumbnail) }),
                { "Content-Type: application/json" }));
        } else {
            // Any other path counts as the picture; the body starts with PICTURE so that
            // WikipediaShrinker accepts it.
            exchange.write(orvane::testing::LocalHttpsServer::answer(200, "PICTURE from the store",
                                                                     { "Content-Type: image/jpeg" }));
        }
    });
    ASSERT_TRUE(server.isListening());
    // Must come before the first look-up, or the thumbnail address would carry port 0.
    port->store(server.port());
    QTemporaryDir folder;
    const QString ledgerPath = folder.filePath(QStringLiteral("ledger.jsonl"));
    auto ledger = *EgressLedger::open(ledgerPath);
    // Wikidata's host is listed too, although this test expects no request to it.
    auto transport = std::make_shared<orvane::testing::LoopbackTransport>(
        server,
        QStringList { QStringLiteral("gate.test"), QStringLiteral("upload.gate.test"),
                      QStringLiteral("data.gate.test") });
    auto shrinking = std::make_shared<WikipediaShrinker>();
    // Only gate.test is configured for pictures, so upload.gate.test is allowed as its sub-domain.
    WikipediaLookup lookup(
        std::make_shared<EgressBroker>(
            ledger, EgressLimits { 4'000'000, std::chrono::seconds(20), 5, 2000, 4096 }, transport),
        QueryGuard { {}, 200, 6 }, QUrl(QStringLiteral("https://gate.test:%1/w/api.php").arg(server.port())),
        QUrl(QStringLiteral("https://data.gate.test:%1/w/api.php").arg(server.port())),
        { QStringLiteral("gate.test") }, shrinking);
    const QUuid run = QUuid::createUuid();

    const auto found
        = QCoro::waitFor(lookup.lookUp(QStringLiteral("Ada"), 3, run, CancellationFlag::never()));
    // The message is built only when the assertion fails, which is when there is an error to read.
    ASSERT_TRUE(found) << found.error().asProblem()->sentence.toStdString();
    ASSERT_EQ(found->size(), 1);
    EXPECT_EQ(found->first().title, QStringLiteral("Ada Lovelace"));
    ASSERT_TRUE(found->first().image) << "a picture host's sub-domain is fetched";
    EXPECT_EQ(found->first().image->source,
              QStringLiteral("https://upload.gate.test:%1/a/ada.jpg?w=640").arg(server.port()));
    const QList<QByteArray> requests = server.requests();
    ASSERT_EQ(requests.size(), 2) << "an article was read: a picture request and no Wikidata request";
    // Checks the request line as the server received it: utm_campaign is gone and w=640 is left.
    EXPECT_TRUE(requests[1].startsWith("GET /a/ada.jpg?w=640 HTTP/1.1"))
        << requests[1].left(60).toStdString();

    const QList<QByteArray> lines = orvane::testing::lines(ledgerPath);
    ASSERT_EQ(lines.size(), 4) << "a pending and a result line for each request";
    // Two lines for each request, in the order they were sent; the host changes with the request,
    // and the picture lines have no query.
    const QList<std::tuple<LedgerEntry::Purpose, QString, std::optional<QString>>> expected {
        { LedgerEntry::Purpose::facts, QStringLiteral("gate.test"), QStringLiteral("Ada") },
        { LedgerEntry::Purpose::facts, QStringLiteral("gate.test"), QStringLiteral("Ada") },
        { LedgerEntry::Purpose::picture, QStringLiteral("upload.gate.test"), std::nullopt },
        { LedgerEntry::Purpose::picture, QStringLiteral("upload.gate.test"), std::nullopt },
    };
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const auto entry = json::decode<LedgerEntry>(lines[i]);
        ASSERT_TRUE(entry) << lines[i].toStdString();
        EXPECT_EQ(entry->purpose, std::get<0>(expected[i])) << lines[i].toStdString();
        EXPECT_EQ(entry->host, std::get<1>(expected[i])) << lines[i].toStdString();
        EXPECT_EQ(entry->query, std::get<2>(expected[i])) << lines[i].toStdString();
        EXPECT_EQ(entry->run, run);
        EXPECT_EQ(entry->status, i % 2 == 1 ? std::optional<qint64>(200) : std::nullopt)
            << lines[i].toStdString();
    }

    // The same server keeps counting, so this look-up adds one request to the two above.
    const auto lagging
        = QCoro::waitFor(lookup.lookUp(QStringLiteral("lagging"), 3, run, CancellationFlag::never()));
    ASSERT_FALSE(lagging);
    EXPECT_EQ(lagging.error().asProblem()->sentence, QStringLiteral("The site answered with status 503."));
    EXPECT_EQ(server.requests().size(), 3) << "a lagging Wikipedia ends the look-up: Wikidata is not asked";
}

/*
 * Answers a topic with a short list of facts, as a chain of coroutines. The topic must pass the
 * query guard before an address is built from it; then Wikipedia is asked, and Wikidata only if
 * that answer yields no article. A failed Wikipedia request ends the look-up instead of falling
 * through to Wikidata. API requests and the picture download leave through the same broker and
 * carry the caller's run and cancel flag. An API failure reaches the caller as an error, while a
 * failed picture merely leaves the first fact without an image.
 */
#include "NetworkGate/Outside/WikipediaLookup.h"

#include "NetworkGate/EgressBroker.h"
#include "NetworkGate/Outside/PageReader.h"
#include "NetworkGate/Outside/SearchEndpoint.h"
#include "OrvaneSpec/Concurrency/Offload.h"
#include "Platform/PictureShrinking.h"

#include <algorithm>

namespace orvane::gate {
namespace {

constexpr int wikipediaSummaryCharacters = 1200;
constexpr int wikipediaThumbnailPixels = 640;
// Handed to the shrinker after the download; the 640 above is what the API is asked for, so the
// two numbers act at different stages.
constexpr int wikipediaPictureSide = 720;

// Debian's Qt reads no AVIF, so none is asked for.
const QString wikipediaPictureAccept = QStringLiteral("image/webp,image/png,image/jpeg,image/*;q=0.8");

} // namespace

WikipediaLookup::WikipediaLookup(std::shared_ptr<EgressBroker> broker, QueryGuard queryGuard, QUrl wikipedia,
                                 QUrl wikidata, QStringList pictureHosts,
                                 std::shared_ptr<const platform::PictureShrinking> shrinking)
    : m_broker(std::move(broker))
    , m_queryGuard(std::move(queryGuard))
    , m_wikipedia(std::move(wikipedia))
    , m_wikidata(std::move(wikidata))
    , m_shrinking(std::move(shrinking))
{
    // Trimmed and lower-cased here because isPictureHost compares exact text. A blank entry stays
    // in the list as an empty string and is skipped there.
    for (const QString &host : pictureHosts)
        m_pictureHosts.append(host.trimmed().toLower());
}

bool WikipediaLookup::isPictureHost(const QUrl &address) const
{
    const QString host = address.host().toLower();
    if (host.isEmpty())
        return false;
    // The dot put before the allowed name keeps the match on a label border: with "wikimedia.org"
    // allowed, "upload.wikimedia.org" passes and "notwikimedia.org" does not. Without the empty
    // test, a blank entry would become the suffix "." and admit any host written with a final dot.
    return std::any_of(m_pictureHosts.cbegin(), m_pictureHosts.cend(), [&host](const QString &allowed) {
        return !allowed.isEmpty() && (host == allowed || host.endsWith(u'.' + allowed));
    });
}

QString WikipediaLookup::itemPages() const
{
    return u"https://" + m_wikidata.host() + u"/wiki/";
}

// The parameters are taken by value because they must outlive the suspension at the broker; a
// reference could dangle by the time the coroutine resumes.
QCoro::Task<Expected<QJsonObject, SendFailure>>
WikipediaLookup::apiRequest(QUrl endpoint, QString service, QList<std::pair<QString, QString>> pairs,
                            QString topic, std::optional<QUuid> run, CancellationFlag cancel)
{
    using Result = Expected<QJsonObject, SendFailure>;
    QUrl address = endpoint;
    // Replaces any query the endpoint already has. The pairs are encoded beforehand, and strict
    // mode makes a badly encoded query invalidate the address, which the next test catches.
    address.setQuery(formEncoded(pairs), QUrl::StrictMode);
    if (!endpoint.isValid() || !address.isValid())
        co_return Result(unexpected(SendFailure(EgressError(
            EgressError::Unreadable { QStringLiteral("The lookup address could not be made.") }))));
    EgressRequest request;
    request.purpose = LedgerEntry::Purpose::facts;
    request.url = address;
    request.method = EgressRequest::Method::get;
    request.headers = { { QStringLiteral("Accept"), QStringLiteral("application/json") } };
    request.query = topic;
    request.run = run;
    request.identity = EgressIdentity::orvane;
    const SendResult sent = co_await m_broker->send(std::move(request), cancel);
    if (!sent)
        co_return Result(unexpected(sent.error()));
    // A redirect status counts as a failure too, since nothing here follows it.
    if (sent->status < 200 || sent->status > 299)
        co_return Result(unexpected(SendFailure(EgressError(EgressError::Status { sent->status }))));
    // A 2xx status is not enough: the API can report an error inside the body, so the body has its
    // own failure path.
    Expected<QJsonObject, EgressError> answer = readAPIAnswer(sent->body, service);
    if (!answer)
        co_return Result(unexpected(SendFailure(answer.error())));
    co_return std::move(*answer);
}

// Gives nullopt for a missing address, a foreign host, a failed request and an unreadable picture
// alike, so the caller cannot tell them apart and needs no error handling.
QCoro::Task<std::optional<WebImage>>
WikipediaLookup::fetchPicture(std::optional<QUrl> picture, std::optional<QUuid> run, CancellationFlag cancel)
{
    if (!picture || !m_shrinking)
        co_return std::nullopt;
    // The host is tested on the cleaned address, the same one that is requested and stored below,
    // so the test and the request cannot differ.
    const std::optional<QUrl> cleaned = cleanPictureAddress(*picture);
    if (!cleaned || !isPictureHost(*cleaned))
        co_return std::nullopt;
    EgressRequest request;
    request.purpose = LedgerEntry::Purpose::picture;
    request.url = *cleaned;
    request.method = EgressRequest::Method::get;
    request.headers = { { QStringLiteral("Accept"), wikipediaPictureAccept } };
    request.run = run;
    request.identity = EgressIdentity::orvane;
    const SendResult sent = co_await m_broker->send(std::move(request), cancel);
    if (!sent || sent->status < 200 || sent->status > 299)
        co_return std::nullopt;
    const QByteArray body = sent->body;
    std::shared_ptr<const platform::PictureShrinking> shrinking = m_shrinking;
    // The lambda holds its own shared pointer and its own handle on the bytes, so the work does
    // not rely on this object or on the coroutine's locals.
    QFuture<std::optional<platform::ShrunkPicture>> work = offload(
        Quality::programs, [shrinking, body] { return shrinking->shrink(body, wikipediaPictureSide); });
    const std::optional<platform::ShrunkPicture> shrunk = co_await work;
    if (!shrunk)
        co_return std::nullopt;
    co_return WebImage { shrunk->data, shrunk->width, shrunk->height, cleaned->toString(QUrl::FullyEncoded) };
}

QCoro::Task<Expected<QList<FactResult>, SendFailure>>
WikipediaLookup::lookUpFacts(QString topic, qint64 count, std::optional<QUuid> run, CancellationFlag cancel)
{
    using Result = Expected<QList<FactResult>, SendFailure>;
    const QString trimmed = topic.trimmed();
    const Expected<QString, QueryGuard::Refusal> checked = m_queryGuard.check(trimmed);
    if (!checked)
        co_return Result(unexpected(SendFailure(EgressError(EgressError::QueryRefused { checked.error() }))));
    // Brings the count into 1 to 5: 0 becomes 1 and 9 becomes 5. The lower bound also guarantees
    // that the cut below keeps at least one article.
    const QString wanted = QString::number(std::clamp<qint64>(count, 1, 5));

    // The search runs as a generator, so one request both finds the pages and returns their
    // extracts, addresses and thumbnails. The three limits share one value so that each hit can
    // have its extract and thumbnail.
    const QList<std::pair<QString, QString>> pediaPairs {
        { QStringLiteral("action"), QStringLiteral("query") },
        { QStringLiteral("format"), QStringLiteral("json") },
        { QStringLiteral("formatversion"), QStringLiteral("2") },
        { QStringLiteral("generator"), QStringLiteral("search") },
        { QStringLiteral("gsrsearch"), trimmed },
        { QStringLiteral("gsrlimit"), wanted },
        { QStringLiteral("gsrnamespace"), QStringLiteral("0") },
        { QStringLiteral("prop"), QStringLiteral("extracts|description|info|pageimages") },
        { QStringLiteral("exintro"), QStringLiteral("1") },
        { QStringLiteral("explaintext"), QStringLiteral("1") },
        { QStringLiteral("exlimit"), wanted },
        { QStringLiteral("exchars"), QString::number(wikipediaSummaryCharacters) },
        { QStringLiteral("inprop"), QStringLiteral("url") },
        { QStringLiteral("piprop"), QStringLiteral("thumbnail") },
        { QStringLiteral("pithumbsize"), QString::number(wikipediaThumbnailPixels) },
        { QStringLiteral("pilimit"), wanted },
        { QStringLiteral("redirects"), QStringLiteral("1") },
        { QStringLiteral("maxlag"), QStringLiteral("5") },
    };
    QCoro::Task<Expected<QJsonObject, SendFailure>> askingWikipedia
        = apiRequest(m_wikipedia, QStringLiteral("Wikipedia"), pediaPairs, trimmed, run, cancel);
    const Expected<QJsonObject, SendFailure> pedia = co_await askingWikipedia;
    if (!pedia)
        co_return Result(unexpected(pedia.error()));
    QList<Article> read = articles(*pedia);
    if (!read.isEmpty()) {
        // Reordering comes before the cut, so the chosen lead cannot be cut away, and before the
        // download, because just the first article's picture is fetched.
        read = leadFirst(std::move(read), trimmed);
        read = read.first(std::min<qsizetype>(read.size(), wanted.toLongLong()));
        QCoro::Task<std::optional<WebImage>> fetching = fetchPicture(read.first().picture, run, cancel);
        const std::optional<WebImage> picture = co_await fetching;
        QList<FactResult> facts;
        for (const Article &one : std::as_const(read))
            facts.append(one.fact);
        facts.first().image = picture;
        co_return facts;
    }

    const QList<std::pair<QString, QString>> dataPairs {
        { QStringLiteral("action"), QStringLiteral("wbsearchentities") },
        { QStringLiteral("format"), QStringLiteral("json") },
        { QStringLiteral("formatversion"), QStringLiteral("2") },
        { QStringLiteral("search"), trimmed },
        { QStringLiteral("language"), QStringLiteral("en") },
        { QStringLiteral("uselang"), QStringLiteral("en") },
        { QStringLiteral("type"), QStringLiteral("item") },
        { QStringLiteral("limit"), wanted },
        { QStringLiteral("maxlag"), QStringLiteral("5") },
    };
    QCoro::Task<Expected<QJsonObject, SendFailure>> askingWikidata
        = apiRequest(m_wikidata, QStringLiteral("Wikidata"), dataPairs, trimmed, run, cancel);
    const Expected<QJsonObject, SendFailure> data = co_await askingWikidata;
    if (!data)
        co_return Result(unexpected(data.error()));
    // An empty list is a successful answer here, not a failure. The minimum is needed because
    // first() must not be asked for more than the list holds.
    const QList<FactResult> found = entities(*data, itemPages());
    co_return found.first(std::min<qsizetype>(found.size(), wanted.toLongLong()));
}

OutsideAnswer<QList<FactResult>> WikipediaLookup::lookUp(QString topic, qint64 count,
                                                         std::optional<QUuid> run, CancellationFlag cancel)
{
    Expected<QList<FactResult>, SendFailure> found
        = co_await lookUpFacts(std::move(topic), count, run, cancel);
    if (!found)
        co_return unexpected(outsideFailureOf(found.error()));
    co_return std::move(*found);
}

} // namespace orvane::gate

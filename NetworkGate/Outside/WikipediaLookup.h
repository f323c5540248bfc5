// Encyclopedia look-ups: searches one language edition of Wikipedia with the user's words, reads each
// article's title, short description and opening, puts a real article first (not a disambiguation page
// or a list) and fetches and shrinks the lead article's picture; when Wikipedia has no article at all
// it asks Wikidata's entity search instead. The topic is checked by the query guard first and every
// request goes through the gate, so the ledger records it before it leaves.
#pragma once

#include "NetworkGate/EgressError.h"
#include "NetworkGate/QueryGuard.h"
#include "NetworkGate/TransferReading.h"
#include "OrvaneSpec/Web/WebServices.h"

#include <QJsonObject>
#include <QStringList>
#include <QUrl>

#include <memory>
#include <optional>

namespace orvane::platform {
class PictureShrinking;
}

namespace orvane::gate {

class EgressBroker;

class WikipediaLookup final : public FactLooking {
public:
    // An article as read, with the address of its picture as the API gave it (never for Wikidata).
    struct Article {
        FactResult fact;
        std::optional<QUrl> picture;
        bool operator==(const Article &) const = default;
    };

    // `pictureHosts` are kept lower-cased; a picture comes only from one of them or a sub-domain.
    // Without `shrinking` no picture is fetched.
    WikipediaLookup(std::shared_ptr<EgressBroker> broker, QueryGuard queryGuard, QUrl wikipedia,
                    QUrl wikidata, QStringList pictureHosts,
                    std::shared_ptr<const platform::PictureShrinking> shrinking);

    QCoro::Task<Expected<QList<FactResult>, SendFailure>>
    lookUpFacts(QString topic, qint64 count, std::optional<QUuid> run,
                CancellationFlag cancel = CancellationFlag::never());
    OutsideAnswer<QList<FactResult>> lookUp(QString topic, qint64 count, std::optional<QUuid> run,
                                            CancellationFlag cancel) override;

    // The JSON object of an answer, or the error it words ("maxlag" as status 503).
    static Expected<QJsonObject, EgressError> readAPIAnswer(const QByteArray &body, const QString &service);
    // The pages of a Wikipedia answer in search-rank order, those without text or address skipped.
    static QList<Article> articles(const QJsonObject &answer);
    static std::optional<Article> article(const QJsonObject &page);
    // The entities of a Wikidata answer; `itemPages` is the address their ids follow.
    static QList<FactResult> entities(const QJsonObject &answer, const QString &itemPages);
    static std::optional<FactResult> fact(const QJsonObject &entity, const QString &itemPages);
    // The first article that is no disambiguation page, and no list unless the topic asks for one,
    // moved to the front; the order unchanged when none qualifies.
    static QList<Article> leadFirst(QList<Article> articles, const QString &topic);
    // An https address without its "utm_" query items; none for another scheme.
    static std::optional<QUrl> cleanPictureAddress(const QUrl &address);
    bool isPictureHost(const QUrl &address) const;
    // The Wikidata item pages: the endpoint's https host, then "/wiki/".
    QString itemPages() const;

private:
    QCoro::Task<Expected<QJsonObject, SendFailure>> apiRequest(QUrl endpoint, QString service,
                                                               QList<std::pair<QString, QString>> pairs,
                                                               QString topic, std::optional<QUuid> run,
                                                               CancellationFlag cancel);
    QCoro::Task<std::optional<WebImage>> fetchPicture(std::optional<QUrl> picture, std::optional<QUuid> run,
                                                      CancellationFlag cancel);

    std::shared_ptr<EgressBroker> m_broker;
    QueryGuard m_queryGuard;
    QUrl m_wikipedia;
    QUrl m_wikidata;
    QStringList m_pictureHosts;
    std::shared_ptr<const platform::PictureShrinking> m_shrinking;
};

} // namespace orvane::gate

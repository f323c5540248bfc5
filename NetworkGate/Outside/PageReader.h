// Reads one web page as text through the gate, presenting itself as a browser: checks that the answer
// is a page of text, chooses the character set that decodes it, turns HTML into readable paragraphs and
// cuts the text to the caller's limit at a good place. One request per call; nothing kept between.
#pragma once

#include "NetworkGate/TransferReading.h"
#include "OrvaneSpec/Web/WebServices.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

namespace orvane::gate {

class EgressBroker;

// The character set a "content-type" value declares (lower case), or none.
std::optional<QString> pageCharset(const QString &contentType);
// The character set a meta tag declares within the first 2048 bytes, as written, or none.
std::optional<QString> metaCharset(const QByteArray &body);
// The body's text: in the declared character set when it is known and decodes the body, else UTF-16
// by its byte-order mark, strict UTF-8, Windows-1252, and UTF-8 with bad bytes replaced. Never fails.
QString decodePage(const QByteArray &body, const std::optional<QString> &headerCharset);
// At most `limit` user-perceived characters, cut at a line end, after a sentence, or at a blank.
QString fitText(const QString &text, qint64 limit);

// A send's failure as the outside services' interfaces give it.
OutsideFailure outsideFailureOf(const SendFailure &failure);

class PageReader final : public PageReading {
public:
    explicit PageReader(std::shared_ptr<EgressBroker> broker);

    QCoro::Task<Expected<PageText, SendFailure>> readPage(QUrl url, qint64 maximumCharacters,
                                                          std::optional<QUuid> run);
    OutsideAnswer<PageText> read(QUrl address, qint64 maximumCharacters, std::optional<QUuid> run) override;

private:
    std::shared_ptr<EgressBroker> m_broker;
};

} // namespace orvane::gate

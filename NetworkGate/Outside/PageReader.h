// Reads one web page as text through the gate, presenting itself as a browser: checks that the answer
// is a page of text, chooses the character set that decodes it, turns HTML into readable paragraphs and
// cuts the text to the caller's limit at a good place. One request per call; nothing kept between.
#pragma once

#include "NetworkGate/Outside/PageDecoding.h"
#include "NetworkGate/TransferReading.h"
#include "OrvaneSpec/Web/WebServices.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

namespace orvane::gate {

class EgressBroker;

// A send's failure as the outside services' interfaces give it.
OutsideFailure outsideFailureOf(const SendFailure &failure);

class PageReader final : public PageReading {
public:
    explicit PageReader(std::shared_ptr<EgressBroker> broker);

    QCoro::Task<Expected<PageText, SendFailure>>
    readPage(QUrl url, qint64 maximumCharacters, std::optional<QUuid> run,
             CancellationFlag cancel = CancellationFlag::never());
    OutsideAnswer<PageText> read(QUrl address, qint64 maximumCharacters, std::optional<QUuid> run,
                                 CancellationFlag cancel) override;

private:
    std::shared_ptr<EgressBroker> m_broker;
};

} // namespace orvane::gate

// What a caller hands the gate, what it gets back, and the limits of a gate.
#pragma once

#include "OrvaneCore/Enumeration.h"
#include "OrvaneSpec/Tools/LedgerEntry.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <chrono>
#include <optional>

namespace orvane::gate {

// Which user agent a request shows: a common desktop browser, or the application itself.
ORVANE_ENUM(EgressIdentity, browser, orvane)

struct EgressRequest {
    enum class Method { get, post };

    LedgerEntry::Purpose purpose = LedgerEntry::Purpose::page; // written to the ledger; steers redirects
    QUrl url;
    Method method = Method::get;
    QMap<QString, QString> headers; // the caller's; some names are never taken from it
    std::optional<QByteArray> body;
    std::optional<QString> query; // the words the request carries, shown in the ledger
    std::optional<QUuid> run; // the agent run on whose behalf it is made
    EgressIdentity identity = EgressIdentity::browser;

    bool operator==(const EgressRequest &) const = default;
};

// "GET" or "POST".
QByteArray methodText(EgressRequest::Method method);

struct EgressResponse {
    QUrl url; // the last hop's address
    qint64 status = 0;
    QMap<QString, QString> headers; // names in lower case
    QByteArray body; // at most the gate's maximumResponseBytes

    bool operator==(const EgressResponse &) const = default;
};

// Every maker of a gate gives all five; the general gate's are 64000 bytes, 20 s, 5 redirects,
// 2000 characters and 4096 bytes.
struct EgressLimits {
    qint64 maximumResponseBytes = 0; // bytes of answer body kept
    std::chrono::milliseconds timeout { 0 }; // of each hop, connecting included
    qint64 maximumRedirects = 0; // redirects followed per send
    qint64 maximumURLLength = 0; // user-perceived characters of the full address
    qint64 maximumRequestBytes = 0; // bytes of request body

    bool operator==(const EgressLimits &) const = default;
};

size_t qHash(const EgressLimits &limits, size_t seed = 0);

} // namespace orvane::gate

// One line of the network ledger: a request written down before it leaves the computer (pending) and again
// with its outcome (result, same id), or a hand-over to another app that carries the person's words.
#pragma once

#include "OrvaneCore/Enumeration.h"
#include "OrvaneCore/Hashing.h"
#include "OrvaneSpec/Json/CoderDeclaration.h"

#include <QDateTime>
#include <QString>
#include <QUuid>

#include <optional>

namespace orvane {

struct LedgerEntry {
    // Why the request was made.
    ORVANE_MEMBER_ENUM(Purpose, search, page, download, update, weather, places, facts, picture, mail)

    QUuid id; // shared by a pending entry and its result
    QDateTime at; // UTC
    Purpose purpose = Purpose::page;
    QString host; // or, for a hand-over, a short name of the destination ("Your search engine")
    QString url; // or, for a hand-over, a short account of it ("Opened in the web browser")
    QString method; // "GET" or "POST"; else the framework or app it went through
    std::optional<QString> query; // the person's words the request carries
    qint64 bytesSent = 0;
    qint64 bytesReceived = 0;
    std::optional<qint64> status; // HTTP status; absent while pending and for hand-overs
    std::optional<QUuid> run; // the agent run that caused it
    std::optional<QString> failure;
    std::optional<QUuid> redirectedFrom; // the entry whose request was redirected to this one
    std::optional<QString> framework; // when the gate's own transport did not send it

    bool operator==(const LedgerEntry &) const = default;
};

inline size_t qHash(const LedgerEntry &e, size_t seed = 0)
{
    return hashFields(seed, e.id, e.at, toString(e.purpose), e.host, e.url, e.method, e.query, e.bytesSent,
                      e.bytesReceived, e.status, e.run, e.failure, e.redirectedFrom, e.framework);
}

} // namespace orvane

// One object, keys in ascending order, "/" unescaped, absent keys left out; "at" in the ledger's time
// form "2025-03-01T09:30:00.250Z" (UTC, three millisecond digits, nothing else accepted).
ORVANE_DECLARE_CODER(orvane::LedgerEntry)

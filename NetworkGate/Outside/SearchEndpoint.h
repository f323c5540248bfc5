// Where and how a web search is sent: the endpoint record with its encoding rules, and the request for
// the gate that it makes from the user's words.
#pragma once

#include "NetworkGate/EgressError.h"
#include "NetworkGate/EgressRequest.h"
#include "OrvaneCore/Expected.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QUrl>

#include <optional>
#include <utility>

namespace orvane::gate {

struct SearchEndpoint {
    enum class Method { get, post };
    ORVANE_MEMBER_ENUM_TEXTS(Method, { Method::get, "GET" }, { Method::post, "POST" })
    enum class Encoding { form, json }; // used only with post

    QUrl url;
    Method method = Method::get;
    Encoding encoding = Encoding::form;
    QString queryParameter; // the name under which the words travel
    QMap<QString, QString> parameters; // sent with every search
    QMap<QString, QString> headers;
    EgressIdentity identity = EgressIdentity::orvane;

    // The request for the words (trimmed and checked) and the run; fails as unreadable when a JSON body
    // cannot be written.
    Expected<EgressRequest, EgressError> egressRequest(const QString &query, std::optional<QUuid> run) const;

    bool operator==(const SearchEndpoint &) const = default;
};

// One name or value of a query: the unreserved ASCII bytes as they are, every other UTF-8 byte as "%XX"
// (upper-case digits); a space is %20, never "+".
QString percentEncodedComponent(const QString &text);
// "name=value" pairs joined with "&", in the order given.
QString formEncoded(const QList<std::pair<QString, QString>> &pairs);

} // namespace orvane::gate

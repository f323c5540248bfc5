/*
 * Turns the user's words and an endpoint record into one request for the gate. The words and the
 * fixed parameters become a single list of pairs, which then travels as a JSON body, as a form
 * body or in the address. Form bodies and addresses share the same percent encoding. The record is
 * only read, so one record can serve many searches.
 */
#include "NetworkGate/Outside/SearchEndpoint.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace orvane::gate {

// Works on UTF-8 bytes, not characters, so one character can give several escapes: "é" is the
// bytes C3 A9 and becomes "%C3%A9".
QString percentEncodedComponent(const QString &text)
{
    static const QByteArray unreserved("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~");
    QString out;
    for (const char byte : text.toUtf8()) {
        if (unreserved.contains(byte))
            out.append(QLatin1Char(byte));
        else
            out.append(QStringLiteral("%%1").arg(uint(uchar(byte)), 2, 16, QLatin1Char('0')).toUpper());
    }
    return out;
}

QString formEncoded(const QList<std::pair<QString, QString>> &pairs)
{
    QStringList parts;
    for (const auto &[name, value] : pairs)
        parts.append(percentEncodedComponent(name) + u'=' + percentEncodedComponent(value));
    return parts.join(u'&');
}

Expected<EgressRequest, EgressError> SearchEndpoint::egressRequest(const QString &query,
                                                                   std::optional<QUuid> run) const
{
    // The words stand first, which lets them win in the JSON branch, where the first pair of a
    // name is kept.
    QList<std::pair<QString, QString>> pairs { { queryParameter, query } };
    for (auto it = parameters.cbegin(); it != parameters.cend(); ++it) // QMap: sorted by name
        pairs.append({ it.key(), it.value() });

    EgressRequest request;
    request.purpose = LedgerEntry::Purpose::search;
    request.url = url;
    request.method = EgressRequest::Method::get;
    request.headers = headers;
    request.query = query;
    request.run = run;
    request.identity = identity;
    // The map's keys differ by case, so an old "content-type" would survive the insert below as a
    // second header. keys() returns a copy, which is why entries can be removed during the loop.
    if (method == Method::post) {
        request.method = EgressRequest::Method::post;
        // A header named "Content-Type" in any case gives way to the body's.
        for (const QString &name : request.headers.keys())
            if (name.compare(u"Content-Type", Qt::CaseInsensitive) == 0)
                request.headers.remove(name);
        if (encoding == Encoding::json) {
            QJsonObject object;
            for (const auto &[name, value] : pairs)
                if (!object.contains(name)) // the words win over a fixed parameter of the same name
                    object.insert(name, value);
            // Qt writes keys sorted, compact, and leaves "/" unescaped.
            request.body = QJsonDocument(object).toJson(QJsonDocument::Compact);
            request.headers.insert(QStringLiteral("Content-Type"), QStringLiteral("application/json"));
        } else {
            request.body = formEncoded(pairs).toUtf8();
            request.headers.insert(QStringLiteral("Content-Type"),
                                   QStringLiteral("application/x-www-form-urlencoded"));
        }
        return request;
    }
    if (url.isValid()) {
        const QString existing = url.query(QUrl::FullyEncoded);
        const QString added = formEncoded(pairs);
        QUrl withWords = url;
        // The address's own query stays in its encoded form and the new pairs follow it: "a=1" and
        // the words "x y" under "q" give "a=1&q=x%20y".
        withWords.setQuery(existing.isEmpty() ? added : existing + u'&' + added, QUrl::StrictMode);
        request.url = withWords.isValid() ? withWords : url;
    }
    return request;
}

} // namespace orvane::gate

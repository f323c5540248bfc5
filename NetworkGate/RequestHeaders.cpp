/*
 * Builds the request that goes on the wire. transferRequest puts a default Accept header in first,
 * then the caller's headers that pass its filter, then the gate's own, and setHeader lets each
 * later one replace an earlier one of the same name. The user agent is picked from the request's
 * identity.
 */
#include "NetworkGate/RequestHeaders.h"

#include <QCoreApplication>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace orvane::gate {

namespace {

// The maker's site, named in the application's user agent.
constexpr QStringView makerAddress = u"https://orvane.app";

const QString browserAgent = u"Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/605.1.15 "
                             u"(KHTML, like Gecko) Version/26.0 Safari/605.1.15"_s;

// Entries must be in lower case: isReserved compares them byte for byte with a name already
// lowered.
const char *const callerMayNotSet[] = {
    "user-agent", "accept-language", "sec-gpc",    "cookie",          "referer", "origin",
    "host",       "content-length",  "connection", "accept-encoding",
};

bool isReserved(const QByteArray &lowered)
{
    for (const char *name : callerMayNotSet) {
        if (lowered == name)
            return true;
    }
    return false;
}

// Sets a header, replacing one of the same name in any case.
void setHeader(QList<std::pair<QByteArray, QByteArray>> &headers, const QByteArray &name,
               const QByteArray &value)
{
    // A replaced header keeps its place in the list but takes the new spelling, so a caller's
    // "accept" ends up first, where "Accept" stood.
    const QByteArray lowered = name.toLower();
    for (auto &[existing, existingValue] : headers) {
        if (existing.toLower() == lowered) {
            existing = name;
            existingValue = value;
            return;
        }
    }
    headers.append({ name, value });
}

} // namespace

QByteArray methodText(EgressRequest::Method method)
{
    return method == EgressRequest::Method::post ? QByteArrayLiteral("POST") : QByteArrayLiteral("GET");
}

QString applicationUserAgent(const QString &shortVersion)
{
    // "2.4.1" is used as it is; "2.4.1-beta" or an empty version gives "0.1".
    static const QRegularExpression versionForm(u"^[0-9.]+$"_s);
    const QString version = versionForm.match(shortVersion).hasMatch() ? shortVersion : u"0.1"_s;
    return u"Orvane/"_s + version + u" ("_s + makerAddress + u"; Mac app)"_s;
}

QString userAgent(EgressIdentity identity)
{
    if (identity == EgressIdentity::browser)
        return browserAgent;
    // Worked out on the first call for this identity, so the application version has to be set
    // before then; a later change has no effect.
    static const QString application = applicationUserAgent(QCoreApplication::applicationVersion());
    return application;
}

TransferRequest transferRequest(const EgressRequest &request)
{
    TransferRequest hop;
    hop.url = request.url;
    hop.method = methodText(request.method);
    hop.body = request.body;
    // Set before the caller's headers, so that a caller may replace it.
    setHeader(hop.headers, "Accept", "text/html,application/xhtml+xml;q=0.9,*/*;q=0.5");
    for (auto it = request.headers.cbegin(); it != request.headers.cend(); ++it) {
        const QByteArray name = it.key().toUtf8();
        // A name or value with a line break would smuggle in headers of its own.
        if (name.isEmpty() || name.contains('\r') || name.contains('\n') || name.contains(':')
            || it.value().contains(u'\r') || it.value().contains(u'\n'))
            continue;
        if (!isReserved(name.toLower()))
            setHeader(hop.headers, name, it.value().toUtf8());
    }
    // Set after the caller's headers, so these values stand even if a name were dropped from the
    // reserved list.
    setHeader(hop.headers, "Accept-Language", "en-US,en;q=0.9");
    setHeader(hop.headers, "Sec-GPC", "1");
    setHeader(hop.headers, "User-Agent", userAgent(request.identity).toUtf8());
    return hop;
}

} // namespace orvane::gate

/*
 * Builds the mail link for feedback or support and recognises such links again. Both directions go
 * through the same address, so a link from mail passes isSupportMail as long as the build's
 * address stays the same.
 */
#include "OrvaneSpec/Support/Support.h"

#include "OrvaneSpec/BuildValues.h"

#include <QUrlQuery>

namespace orvane {

QString Support::address()
{
    // Lowered here because isSupportMail lowers the link's path before comparing the two.
    return QString::fromUtf8(build::supportAddress).toLower();
}

QString Support::subject(Kind kind)
{
    return kind == Kind::feedback ? QStringLiteral("Feedback on Orvane") : QStringLiteral("Orvane support");
}

QString Support::bodyStart(Kind kind)
{
    return kind == Kind::feedback ? QStringLiteral("What I'd like to tell you about Orvane:")
                                  : QStringLiteral("What happened, and what I expected:");
}

std::optional<QUrl> Support::mail(Kind kind, const QString &appVersion, const QString &systemVersion)
{
    // The line breaks leave room to write between the opening words and the version line.
    const QString body = bodyStart(kind) + QStringLiteral("\n\n\n\n\u2014\nOrvane ") + appVersion
        + QStringLiteral(", the system ") + systemVersion;
    // QUrlQuery takes its values half-encoded: a "%" must be given as "%25". It encodes "&", "="
    // and "#" inside a value itself, so a version text can never add a query item of its own.
    const auto literal = [](QString text) { return text.replace(u'%', QStringLiteral("%25")); };
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("subject"), literal(subject(kind)));
    query.addQueryItem(QStringLiteral("body"), literal(body));
    QUrl link;
    link.setScheme(QStringLiteral("mailto"));
    link.setPath(address());
    link.setQuery(query);
    // A mail link without a recipient can still be a valid URL, so the empty address is tested
    // separately.
    if (!link.isValid() || address().isEmpty())
        return std::nullopt;
    return link;
}

bool Support::isSupportMail(const QUrl &link)
{
    if (link.scheme().isEmpty() || link.scheme().toLower() != QLatin1String("mailto"))
        return false;
    if (!link.isValid())
        return false;
    // The whole path must equal the address, so a second recipient after a comma fails.
    if (link.path(QUrl::FullyDecoded).toLower() != address())
        return false;
    const QUrlQuery query(link);
    // Names are compared decoded, so "c%63" counts as "cc" and is refused. A link without a query
    // has nothing to refuse and passes.
    for (const auto &[name, value] : query.queryItems(QUrl::FullyDecoded)) {
        const QString lower = name.toLower();
        if (lower != QLatin1String("subject") && lower != QLatin1String("body"))
            return false;
    }
    return true;
}

} // namespace orvane

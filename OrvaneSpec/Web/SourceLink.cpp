/*
 * Derives the short site name of a cited address and gives the link its JSON form. The host is
 * tried against the two configured domains before it is shown as itself.
 */
#include "OrvaneSpec/Web/SourceLink.h"

#include "OrvaneSpec/Json/Coding.h"

#include <QUrl>

namespace orvane {
namespace {

bool inDomain(const QString &host, const QString &domain)
{
    // The dot keeps the match to whole labels: "en.wikipedia.org" is in "wikipedia.org",
    // "notwikipedia.org" is not. An empty domain must be refused first, or a host ending in a dot
    // would match it.
    return !domain.isEmpty() && (host == domain || host.endsWith(u'.' + domain));
}

struct SourceLinkForm : json::FieldsForm<SourceLinkForm, SourceLink> {
    static auto fields()
    {
        return std::tuple {
            json::field("title", &SourceLink::title),
            json::field("address", &SourceLink::address),
            json::field("site", &SourceLink::site),
        };
    }
};

} // namespace

std::optional<QString> SourceLink::siteName(const QString &address, const EncyclopediaDomains &domains)
{
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    const QString host = url.host().toLower();
    if (host.isEmpty())
        return std::nullopt;
    // The host is already lower-cased and the comparison is case-sensitive, so the configured
    // domain is lowered too.
    if (inDomain(host, domains.wikipedia.toLower()))
        return QStringLiteral("Wikipedia");
    if (inDomain(host, domains.wikidata.toLower()))
        return QStringLiteral("Wikidata");
    if (host.startsWith(u"www."))
        return host.mid(4);
    return host;
}

} // namespace orvane

ORVANE_DEFINE_CODER(orvane::SourceLink, orvane::SourceLinkForm)

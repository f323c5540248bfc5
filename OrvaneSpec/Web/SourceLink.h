// A named link that an answer cites: its title, its address and the short site name shown beside it.
#pragma once

#include "OrvaneCore/Hashing.h"
#include "OrvaneSpec/Json/CoderDeclaration.h"

#include <QString>

#include <optional>

namespace orvane {

// The registered domains of the encyclopedia and of its knowledge base, from the settings; an empty
// domain names nothing.
struct EncyclopediaDomains {
    QString wikipedia; // "wikipedia.org"
    QString wikidata; // "wikidata.org"
};

struct SourceLink {
    QString title;
    QString address; // the web address, as text
    QString site; // the short site name

    // The short site name of an address: "Wikipedia" or "Wikidata" for a host in those domains (the
    // domain itself or any name under it), otherwise the lower-cased host without one leading "www.".
    // Nothing for an address without a host.
    static std::optional<QString> siteName(const QString &address, const EncyclopediaDomains &domains);

    bool operator==(const SourceLink &) const = default;
};

inline size_t qHash(const SourceLink &link, size_t seed = 0)
{
    return hashFields(seed, link.title, link.address, link.site);
}

} // namespace orvane

// The keys "title", "address" and "site", always written and all required.
ORVANE_DECLARE_CODER(orvane::SourceLink)

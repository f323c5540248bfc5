// A named link that an answer cites: its title, its address and the short site name shown beside it.
#pragma once

#include "OrvaneSpec/Core/Hashing.h"
#include "OrvaneSpec/Json/CoderDeclaration.h"

#include <QString>

namespace orvane {

struct SourceLink {
    QString title;
    QString address; // the web address, as text
    QString site; // the short site name

    bool operator==(const SourceLink &) const = default;
};

inline size_t qHash(const SourceLink &link, size_t seed = 0)
{
    return hashFields(seed, link.title, link.address, link.site);
}

} // namespace orvane

// The keys "title", "address" and "site", always written and all required.
ORVANE_DECLARE_CODER(orvane::SourceLink)

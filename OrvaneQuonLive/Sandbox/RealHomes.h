// The home folders of this machine: the current user's first, then every home the password database
// names. Made once per process, on first use, and read-only afterwards.
#pragma once

#include <QStringList>

namespace orvane::live {

struct RealHomes {
    // Standardised absolute paths of existing folders, each once.
    static const QStringList &all();

    // The rule of all() over given candidates, in order: kept when absolute and an existing folder,
    // standardised, the first of equal paths kept.
    static QStringList from(const QStringList &candidates);
};

} // namespace orvane::live

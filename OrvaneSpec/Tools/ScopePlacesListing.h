// Reading the names in a folder, for the scope places' own use.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace orvane {

// Every name in the folder ("." and ".." left out), in the order the system gives them; nothing when
// the folder cannot be listed.
std::optional<QStringList> listingNames(const QString &folder);

} // namespace orvane

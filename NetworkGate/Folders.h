// Making folders with every missing folder above them, for the ledger's and the updater's files.
#pragma once

#include <QString>

#include <optional>

namespace orvane::gate {

// Makes `folder` and every missing folder above it (default permissions); the errno of the first
// failure, or none.
std::optional<int> makeFolders(const QString &folder);

} // namespace orvane::gate

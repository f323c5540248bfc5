// Whether a file lies inside a software project, by marker names (".git", "package.json", ...) found
// from its folder upwards; answers are remembered per folder for one pass over many files.
#pragma once

#include <QHash>
#include <QString>

#include <optional>

namespace orvane::library {

struct ProjectMemory {
    QHash<QString, bool> answers;
    std::optional<QString> stopFolder; // never climbed to or above
    qint64 existenceChecks = 0; // how many markers were looked for, for callers that measure a pass
};

bool isInsideProject(const QString &filePath, ProjectMemory &memory);

} // namespace orvane::library

// Whether a file lies inside a software project, by marker names (".git", "package.json", ...) found
// from its folder upwards; answers are remembered per folder for one pass over many files, so that each
// folder's markers are looked for once a pass.
#pragma once

#include <QHash>
#include <QString>

#include <functional>
#include <optional>

namespace orvane::library {

struct ProjectMemory {
    QHash<QString, bool> answers;
    std::optional<QString> stopFolder; // never climbed to or above
    qint64 existenceChecks = 0; // how many markers were looked for, for callers that measure a pass
    qint64 foldersProbed = 0; // how many folders were opened to look for them
};

bool isInsideProject(const QString &filePath, ProjectMemory &memory);

// Called with each folder whose markers are looked for, from whichever thread looks; for tests that
// count the probes of a pass made inside the library. Empty: nothing is called.
void observeProjectProbes(std::function<void(const QString &folder)> observer);

} // namespace orvane::library

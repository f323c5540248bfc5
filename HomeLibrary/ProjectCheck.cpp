#include "HomeLibrary/ProjectCheck.h"

#include "HomeLibrary/LibraryScope.h"

#include <QFile>
#include <QStringList>

#include <array>
#include <fcntl.h>
#include <unistd.h>

namespace orvane::library {

namespace {

constexpr std::array<const char *, 17> markers { ".git",
                                                 ".gitignore",
                                                 "package.json",
                                                 "Package.swift",
                                                 "pubspec.yaml",
                                                 "build.gradle",
                                                 "build.gradle.kts",
                                                 "settings.gradle",
                                                 "settings.gradle.kts",
                                                 "gradlew",
                                                 "Cargo.toml",
                                                 "go.mod",
                                                 "pyproject.toml",
                                                 "Podfile",
                                                 "pom.xml",
                                                 "composer.json",
                                                 "Gemfile" };

bool exists(const QString &folder, const char *marker, ProjectMemory &memory)
{
    ++memory.existenceChecks;
    const QByteArray path = QFile::encodeName(folder) + '/' + marker;
    return ::faccessat(AT_FDCWD, path.constData(), F_OK, AT_SYMLINK_NOFOLLOW) == 0;
}

} // namespace

bool isInsideProject(const QString &filePath, ProjectMemory &memory)
{
    QString folder = parentPath(filePath);
    if (folder.size() < 2)
        return false;
    QStringList visited;
    bool answer = false;
    for (;;) {
        if (memory.stopFolder && folder == *memory.stopFolder) {
            answer = false;
            break;
        }
        if (const auto found = memory.answers.constFind(folder); found != memory.answers.cend()) {
            answer = *found;
            break;
        }
        visited.append(folder);
        const QString parent = parentPath(folder);
        const bool gitOnly = memory.stopFolder && parent == *memory.stopFolder;
        bool marked = false;
        for (const char *marker : markers) {
            if (exists(folder, marker, memory)) {
                marked = true;
                break;
            }
            if (gitOnly)
                break;
        }
        if (marked) {
            answer = true;
            break;
        }
        folder = parent;
        if (folder.size() < 2) {
            answer = false;
            break;
        }
    }
    for (const QString &f : visited)
        memory.answers.insert(f, answer);
    return answer;
}

} // namespace orvane::library

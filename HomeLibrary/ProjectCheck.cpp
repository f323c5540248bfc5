#include "HomeLibrary/ProjectCheck.h"

#include "HomeLibrary/LibraryScope.h"
#include "Platform/FileDescriptor.h"

#include <QFile>
#include <QMutex>
#include <QStringList>

#include <array>
#include <atomic>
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

std::atomic<bool> observed { false };
QMutex observerLock;
std::function<void(const QString &)> observer;

// The first marker is looked for by the folder's whole path (a folder right below the stop folder is
// asked for ".git" only); for more, the folder is opened once and the rest looked for relative to it, so
// that the kernel resolves its path twice rather than once for each marker. Where it cannot be opened,
// each marker is looked for by its whole path, which answers the same.
class FolderProbe {
public:
    FolderProbe(const QString &folder, ProjectMemory &memory)
        : m_path(QFile::encodeName(folder))
        , m_memory(memory)
    {
        ++memory.foldersProbed;
        if (observed.load(std::memory_order_acquire)) {
            const QMutexLocker locker(&observerLock);
            if (observer)
                observer(folder);
        }
    }

    bool has(const char *marker)
    {
        ++m_memory.existenceChecks;
        if (++m_asked == 2)
            m_folder.reset(::open(m_path.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        if (m_folder)
            return ::faccessat(m_folder.get(), marker, F_OK, AT_SYMLINK_NOFOLLOW) == 0;
        const QByteArray path = m_path + '/' + marker;
        return ::faccessat(AT_FDCWD, path.constData(), F_OK, AT_SYMLINK_NOFOLLOW) == 0;
    }

private:
    QByteArray m_path;
    ProjectMemory &m_memory;
    int m_asked = 0;
    platform::FileDescriptor m_folder;
};

} // namespace

void observeProjectProbes(std::function<void(const QString &folder)> newObserver)
{
    const QMutexLocker locker(&observerLock);
    observed.store(bool(newObserver), std::memory_order_release);
    observer = std::move(newObserver);
}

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
        FolderProbe probe(folder, memory);
        for (const char *marker : markers) {
            if (probe.has(marker)) {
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

#include "HomeLibrary/ProjectCheck.h"

#include "HomeLibrary/LibraryScope.h"
#include "Platform/FileDescriptor.h"
#include "Platform/Paths.h"

#include <QFile>
#include <QMutex>
#include <QStringList>

#include <array>
#include <atomic>
#include <dirent.h>
#include <fcntl.h>
#include <string_view>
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

void observeProbe(const QString &folder, ProjectMemory &memory)
{
    ++memory.foldersProbed;
    if (observed.load(std::memory_order_acquire)) {
        const QMutexLocker locker(&observerLock);
        if (observer)
            observer(folder);
    }
}

bool hasMarker(int folder, const char *marker, ProjectMemory &memory)
{
    ++memory.existenceChecks;
    return ::faccessat(folder, marker, F_OK, AT_SYMLINK_NOFOLLOW) == 0;
}

// Which markers a folder's own names hold, from one read of its entries: -1 when the folder could not
// be read or holds more entries than one read brings (then each marker is looked for by name).
qint64 markersListed(int folder)
{
    alignas(8) char buffer[32 * 1024];
    const ssize_t length = ::getdents64(folder, buffer, sizeof buffer);
    if (length < 0)
        return -1;
    alignas(8) char rest[1024]; // room for one more entry of any name: 0 read means the end
    if (length > 0 && ::getdents64(folder, rest, sizeof rest) != 0)
        return -1;
    qint64 found = 0;
    for (ssize_t at = 0; at < length;) {
        const auto *entry = reinterpret_cast<const struct dirent64 *>(buffer + at);
        at += entry->d_reclen;
        const std::string_view name(entry->d_name);
        for (size_t n = 0; n < markers.size(); ++n)
            if (name == markers[n])
                found |= qint64(1) << n;
    }
    return found;
}

// Whether `folder` holds a marker. A folder right below the stop folder is asked for ".git" alone, by its
// path. Any other folder is read once and only the markers among its names are looked for; a folder
// that cannot be read or holds too many entries for one read has each marker looked for by name. The
// answer is the one looking for every marker by its whole path gives: a listed name is still looked
// for, so that a folder that may be read but not searched answers as before.
bool holdsMarker(const QString &folder, bool gitOnly, ProjectMemory &memory)
{
    observeProbe(folder, memory);
    const QByteArray path = QFile::encodeName(folder);
    if (gitOnly)
        return hasMarker(AT_FDCWD, QByteArray(path + "/.git").constData(), memory);
    const platform::FileDescriptor opened(::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    const qint64 listed = opened ? markersListed(opened.get()) : -1;
    for (size_t n = 0; n < markers.size(); ++n) {
        if (listed >= 0 && !(listed & (qint64(1) << n)))
            continue;
        const bool found = opened
            ? hasMarker(opened.get(), markers[n], memory)
            : hasMarker(AT_FDCWD, QByteArray(path + '/' + markers[n]).constData(), memory);
        if (found)
            return true;
    }
    return false;
}

} // namespace

void observeProjectProbes(std::function<void(const QString &folder)> newObserver)
{
    const QMutexLocker locker(&observerLock);
    observed.store(bool(newObserver), std::memory_order_release);
    observer = std::move(newObserver);
}

bool isInsideProject(const QString &filePath, ProjectMemory &memory)
{
    QString folder = platform::parentPath(filePath);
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
        const QString parent = platform::parentPath(folder);
        const bool gitOnly = memory.stopFolder && parent == *memory.stopFolder;
        if (holdsMarker(folder, gitOnly, memory)) {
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

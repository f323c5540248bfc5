#include "HomeLibrary/DiskWalk.h"

#include "OrvaneSpec/Tools/AppLibraries.h"
#include "Platform/FileSystem.h"

#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <thread>
#include <unistd.h>

namespace orvane::library {

namespace {

struct LinuxDirent64 {
    ino64_t d_ino;
    off64_t d_off;
    unsigned short d_reclen;
    unsigned char d_type;
    char d_name[1];
};

class Descriptor {
public:
    explicit Descriptor(int fd)
        : m_fd(fd)
    {
    }
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

std::string_view view(const QByteArray &bytes)
{
    return { bytes.constData(), size_t(bytes.size()) };
}

} // namespace

bool listFolder(const QByteArray &folder, const LibraryScope &scope, const QByteArray &libraryPath,
                const QByteArray &modulePath, bool enter, std::vector<WalkEntry> &entries)
{
    const Descriptor dir(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() < 0)
        return false;
    struct stat folderStatus {};
    const bool knowsDevice = ::fstat(dir.get(), &folderStatus) == 0;
    alignas(8) char buffer[32768];
    QByteArray path = folder;
    if (!path.endsWith('/'))
        path.append('/');
    const qsizetype prefix = path.size();
    for (;;) {
        const long read = ::syscall(SYS_getdents64, dir.get(), buffer, sizeof buffer);
        if (read < 0)
            return !entries.empty() || read == 0;
        if (read == 0)
            break;
        for (long offset = 0; offset < read;) {
            const auto *entry = reinterpret_cast<const LinuxDirent64 *>(buffer + offset);
            offset += entry->d_reclen;
            const char *name = entry->d_name;
            if (name[0] == '.')
                continue; // hidden entries (and "." and "..") are not listed and do not count
            WalkEntry &out = entries.emplace_back();
            path.truncate(prefix);
            path.append(name);
            const QString nameText = QString::fromUtf8(name);
            if (appLibraries::isLibraryName(name)) {
                if (scope.contains(view(path)))
                    out.facts = Facts::libraryPackage(QFile::decodeName(path), nameText);
                continue;
            }
            struct statx status {};
            if (::statx(dir.get(), name, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, STATX_BASIC_STATS | STATX_BTIME,
                        &status)
                != 0) {
                if (scope.contains(view(path)))
                    out.facts = Facts::read(QFile::decodeName(path));
                continue;
            }
            if (enter && S_ISDIR(status.stx_mode) && path != libraryPath) {
                const bool plain = isPackageFolderName(nameText) || path == modulePath
                    || LibraryScope::isSkippedFolderName(name)
                    || ((!knowsDevice || makedev(status.stx_dev_major, status.stx_dev_minor) != folderStatus.st_dev)
                        && !platform::isOnThisMachine(platform::fileSystemKind(QFile::decodeName(path))));
                if (!plain)
                    out.subfolder = path;
            } else if (enter && S_ISDIR(status.stx_mode)) {
                continue; // the home folder's Library: neither handed on nor entered
            }
            if (scope.contains(view(path)))
                out.facts = Facts::fromStatus(QFile::decodeName(path), nameText, status, dir.get(), name);
        }
    }
    return true;
}

int DiskWalk::defaultThreads()
{
    const unsigned cores = std::thread::hardware_concurrency();
    return int(std::clamp(cores / 2, 1u, 4u));
}

bool DiskWalk::run(const QString &root, const std::function<void(Facts &&)> &each) const
{
    bool whole = walk(root, each);
    if (normalizedPath(root) == m_scope.home()) {
        const QString mobile = m_scope.home() + QStringLiteral("/Library/Mobile Documents");
        if (QFileInfo(mobile).isDir())
            whole = walk(mobile, each) && whole;
    }
    return whole;
}

bool DiskWalk::walk(const QString &root, const std::function<void(Facts &&)> &each) const
{
    const QByteArray libraryPath = QFile::encodeName(m_scope.home() + QStringLiteral("/Library"));
    const QByteArray modulePath = QFile::encodeName(m_scope.home() + QStringLiteral("/go/pkg"));
    const QByteArray rootBytes = QFile::encodeName(root);
    if (!platform::isOnThisMachine(platform::fileSystemKind(root)))
        return true;
    std::vector<QByteArray> level { rootBytes };
    qint64 count = 0;
    while (!level.empty()) {
        const size_t folders = level.size();
        std::vector<std::vector<WalkEntry>> listed(folders);
        // Lists folder i into listed[i]; the folders of a level are independent of each other.
        auto list = [&](size_t i) {
            listFolder(level[i], m_scope, libraryPath, modulePath, true, listed[i]);
        };
        std::vector<char> done(folders, 0);
        std::mutex lock;
        std::condition_variable ready;
        std::atomic<size_t> next { 0 };
        std::atomic<bool> stop { false };
        std::vector<std::thread> workers;
        const int threads = folders > 1 ? std::min<int>(m_threads, int(folders)) : 1;
        auto work = [&] {
            for (size_t i; !stop.load() && (i = next.fetch_add(1)) < folders;) {
                list(i);
                {
                    const std::lock_guard guard(lock);
                    done[i] = 1;
                }
                ready.notify_all();
            }
        };
        for (int t = 1; t < threads; ++t)
            workers.emplace_back(work);
        auto finish = [&] {
            stop.store(true);
            for (std::thread &worker : workers)
                worker.join();
        };
        std::vector<QByteArray> nextLevel;
        for (size_t i = 0; i < folders; ++i) {
            if (threads == 1) {
                list(i);
            } else {
                // The merging thread lists too, taking the folders no worker has taken yet.
                for (;;) {
                    {
                        std::unique_lock guard(lock);
                        if (done[i])
                            break;
                    }
                    const size_t mine = next.fetch_add(1);
                    if (mine < folders) {
                        list(mine);
                        const std::lock_guard guard(lock);
                        done[mine] = 1;
                        continue;
                    }
                    std::unique_lock guard(lock);
                    ready.wait(guard, [&] { return done[i] != 0; });
                    break;
                }
            }
            for (WalkEntry &entry : listed[i]) {
                ++count;
                if (count > m_entryLimit || (count % 256 == 0 && m_clock.monotonicNow() > m_deadline)) {
                    finish();
                    return false;
                }
                if (entry.facts)
                    each(std::move(*entry.facts));
                if (!entry.subfolder.isEmpty())
                    nextLevel.push_back(std::move(entry.subfolder));
            }
            std::vector<WalkEntry>().swap(listed[i]);
        }
        finish();
        level = std::move(nextLevel);
    }
    return true;
}

} // namespace orvane::library

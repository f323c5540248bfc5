#include "HomeLibrary/DiskWalk.h"

#include "OrvaneSpec/Tools/AppLibraries.h"
#include "Platform/FileSystem.h"

#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <cstring>
#include <dirent.h>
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
                // A folder whose status cannot be read is still entered; its facts are tried by path.
                if (enter && entry->d_type == DT_DIR && path != libraryPath && path != modulePath
                    && !LibraryScope::isSkippedFolderName(name) && !isPackageFolderName(nameText))
                    out.subfolder = path;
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
    // Listing is mostly waiting on the kernel and the disk: one thread per core, up to eight.
    return int(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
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

namespace {

// One folder of a walk: listed by whichever thread gets to it first, consumed by the merging thread in
// breadth-first order.
struct FolderNode {
    QByteArray path;
    std::vector<WalkEntry> entries;
    std::vector<std::shared_ptr<FolderNode>> children; // one per subfolder entry, in listing order
    std::atomic<int> state { 0 }; // 0 waiting, 1 being listed, 2 listed
};

} // namespace

bool DiskWalk::walk(const QString &root, const std::function<void(Facts &&)> &each) const
{
    const QByteArray libraryPath = QFile::encodeName(m_scope.home() + QStringLiteral("/Library"));
    const QByteArray modulePath = QFile::encodeName(m_scope.home() + QStringLiteral("/go/pkg"));
    if (!platform::isOnThisMachine(platform::fileSystemKind(root)))
        return true;

    // Lists a node and makes its children. Only the thread that moved the node from waiting to being
    // listed does it, so each folder is read once.
    auto list = [&](FolderNode &node) {
        listFolder(node.path, m_scope, libraryPath, modulePath, true, node.entries);
        for (WalkEntry &entry : node.entries)
            if (!entry.subfolder.isEmpty()) {
                auto child = std::make_shared<FolderNode>();
                child->path = std::move(entry.subfolder);
                node.children.push_back(std::move(child));
            }
    };

    std::mutex lock;
    std::condition_variable changed;
    std::deque<std::shared_ptr<FolderNode>> work; // folders found and not yet taken, in the order found
    bool finished = false;
    // Listing ahead of the merge stops at twice the entry limit; the merge lists what is left itself.
    const qint64 aheadLimit = m_entryLimit > std::numeric_limits<qint64>::max() / 2 ? std::numeric_limits<qint64>::max()
                                                                                    : 2 * m_entryLimit + 1024;
    std::atomic<qint64> listedAhead { 0 };

    auto rootNode = std::make_shared<FolderNode>();
    rootNode->path = QFile::encodeName(root);

    auto claim = [](FolderNode &node) {
        int waiting = 0;
        return node.state.compare_exchange_strong(waiting, 1);
    };
    auto publish = [&](FolderNode &node) {
        {
            const std::lock_guard guard(lock);
            node.state = 2;
            for (const auto &child : node.children)
                work.push_back(child);
        }
        changed.notify_all();
    };
    auto worker = [&] {
        for (;;) {
            std::shared_ptr<FolderNode> node;
            {
                std::unique_lock guard(lock);
                changed.wait(guard, [&] { return finished || !work.empty(); });
                if (finished)
                    return;
                node = std::move(work.front());
                work.pop_front();
            }
            if (listedAhead.load() > aheadLimit || m_clock.monotonicNow() > m_deadline)
                continue; // left for the merge, which lists what it still needs
            if (!claim(*node))
                continue;
            list(*node);
            listedAhead += qint64(node->entries.size());
            publish(*node);
        }
    };
    std::vector<std::thread> workers;
    if (m_threads > 1) {
        {
            const std::lock_guard guard(lock);
            work.push_back(rootNode);
        }
        for (int t = 1; t < m_threads; ++t)
            workers.emplace_back(worker);
    }
    auto finish = [&] {
        {
            const std::lock_guard guard(lock);
            finished = true;
            work.clear();
        }
        changed.notify_all();
        for (std::thread &thread : workers)
            thread.join();
    };
    // The node's listing, by this thread when no worker has taken it, else once its worker is done;
    // while it waits, this thread lists folders further ahead instead of idling.
    auto await = [&](FolderNode &node) {
        if (claim(node)) {
            list(node);
            publish(node);
            return;
        }
        for (;;) {
            std::shared_ptr<FolderNode> other;
            {
                std::unique_lock guard(lock);
                if (node.state.load() == 2)
                    return;
                if (work.empty()) {
                    changed.wait(guard, [&] { return node.state.load() == 2 || !work.empty(); });
                    continue;
                }
                other = std::move(work.back());
                work.pop_back();
            }
            if (claim(*other)) {
                list(*other);
                listedAhead += qint64(other->entries.size());
                publish(*other);
            }
        }
    };

    std::vector<std::shared_ptr<FolderNode>> level { rootNode };
    qint64 count = 0;
    while (!level.empty()) {
        std::vector<std::shared_ptr<FolderNode>> nextLevel;
        for (std::shared_ptr<FolderNode> &node : level) {
            await(*node);
            for (WalkEntry &entry : node->entries) {
                ++count;
                if (count > m_entryLimit || (count % 256 == 0 && m_clock.monotonicNow() > m_deadline)) {
                    finish();
                    return false;
                }
                if (entry.facts)
                    each(std::move(*entry.facts));
            }
            for (auto &c : node->children)
                nextLevel.push_back(std::move(c));
            node.reset(); // its facts are handed on; free its memory
        }
        level = std::move(nextLevel);
    }
    finish();
    return true;
}

} // namespace orvane::library

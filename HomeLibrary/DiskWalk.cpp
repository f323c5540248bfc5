#include "HomeLibrary/DiskWalk.h"

#include "OrvaneCore/WorkerThreads.h"
#include "OrvaneSpec/Tools/AppLibraries.h"
#include "Platform/FileDescriptor.h"
#include "Platform/FileNames.h"
#include "Platform/FileSystem.h"
#include "Platform/MemoryRelief.h"
#include "Platform/OnThisMachine.h"
#include "Platform/OpenFolder.h"
#include "Platform/Paths.h"
#include "Platform/ThreadScheduling.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace orvane::library {

namespace {

std::string_view walkView(const QByteArray &bytes)
{
    return { bytes.constData(), size_t(bytes.size()) };
}

// A name's text, its leading byte-order mark kept (QString::fromUtf8 drops it, and the text without it
// would name another item, or none). The walk has checked that the name is UTF-8.
QString nameText(const char *name, qsizetype length)
{
    return platform::fileNameText(QByteArrayView(name, length)).value_or(QString());
}

// An item's path and name. The path is the folder's text and the name; the name is the path's end and
// shares its buffer, so that an item costs one text where it cost two. An ASCII name (nearly all) is
// widened into the path as it is; any other is decoded as UTF-8 first.
struct ItemTexts {
    QString path;
    QString name;
};

ItemTexts itemTexts(const QString &folder, const char *name, qsizetype length)
{
    const qsizetype prefix = folder.size();
    QString path(prefix + length, Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(path.data());
    std::copy_n(reinterpret_cast<const char16_t *>(folder.constData()), prefix, out);
    for (qsizetype i = 0; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(name[i]);
        if (byte >= 0x80) {
            path = folder + nameText(name, length);
            break;
        }
        out[prefix + i] = char16_t(byte);
    }
    QString::DataPointer end = path.data_ptr(); // one more owner of the path's buffer
    end.ptr += prefix;
    end.size -= prefix;
    return { std::move(path), QString(std::move(end)) };
}

} // namespace

namespace {

// The visible names of one folder as the kernel listed them, and the open folder to read them from.
struct FolderNames {
    platform::FolderRef dir;
    struct stat status { };
    bool knowsDevice = false;
    QByteArray text; // the names, each ended by a NUL
    std::vector<std::pair<quint32, unsigned char>> names; // start in `text` and directory entry type

    size_t size() const { return names.size(); }
    // The length of the name at `index`, from where the next begins: known without looking for its end.
    qsizetype lengthOf(size_t index) const
    {
        const qsizetype end = index + 1 < names.size() ? qsizetype(names[index + 1].first) : text.size();
        return end - qsizetype(names[index].first) - 1;
    }
};

// Where a folder of the walk is opened from: the open folder its entry was listed in, when that is still
// held, else its path, refusing a link in its place and any folder other than the one the listing saw.
// The walk's root is opened by the path it was given.
struct FolderPlace {
    const QByteArray &path;
    const platform::Folder *parent = nullptr;
    const QString *name = nullptr; // in `parent`
    std::optional<platform::FileIdentity> identity; // what the entry's status said it was
    bool isRoot = false;
    // How listings end on the walk's root's device, once the root is listed: a folder there that fits
    // one read is listed with one; elsewhere a listing ends with a read that finds nothing.
    struct RootListings {
        bool known = false;
        dev_t device = 0;
        platform::ListingEnd end = platform::ListingEnd::emptyRead;
    };
    RootListings *listings = nullptr;
};

// False when the folder cannot be listed at all. Counts the reads of the listing into `reads`.
bool readNames(const FolderPlace &place, FolderNames &out, int &reads)
{
    if (place.parent != nullptr && place.name != nullptr) {
        auto opened = platform::openBelow(*place.parent, *place.name);
        if (std::holds_alternative<int>(opened))
            return false;
        out.dir = std::get<platform::FolderRef>(std::move(opened));
    } else {
        const int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | (place.isRoot ? 0 : O_NOFOLLOW);
        out.dir = std::make_shared<platform::Folder>(::open(place.path.constData(), flags));
        if (out.dir->descriptor() < 0)
            return false;
    }
    const int dir = out.dir->descriptor();
    out.knowsDevice = ::fstat(dir, &out.status) == 0;
    if (place.identity
        && (!out.knowsDevice
            || platform::FileIdentity { qint64(out.status.st_dev), quint64(out.status.st_ino) }
                != *place.identity))
        return false; // another folder stands where the listed one was: it was not seen, nor is it read
    platform::ListingEnd end = platform::ListingEnd::emptyRead;
    if (place.listings != nullptr && out.knowsDevice) {
        if (place.isRoot)
            *place.listings = { true, out.status.st_dev, platform::listingEndOf(dir) };
        if (place.listings->known && place.listings->device == out.status.st_dev)
            end = place.listings->end;
    }
    const bool whole = platform::readFolderEntries(
        dir,
        [&out](const char *name, unsigned char type) {
            if (name[0] == '.')
                return; // hidden entries are not listed and do not count
            out.names.emplace_back(quint32(out.text.size()), type);
            out.text.append(name, qsizetype(std::strlen(name)) + 1);
        },
        end, &reads);
    return whole || !out.names.empty();
}

// A folder of such a name is handed on but not entered: the scope holds nothing inside it (a
// dependency or build folder, a downloaded model's cache), so listing it and reading the status of
// everything in it would find nothing to hand on.
bool holdsNothingInScope(const char *name)
{
    return LibraryScope::isSkippedFolderName(name) || LibraryScope::hasSkippedPrefix(name);
}

// What the walk makes of the names [from, to) of a listed folder, into entries[from, to).
// Counts the statuses it reads into `statuses` when given.
void examine(const QByteArray &folder, const FolderNames &listed, size_t from, size_t to,
             const LibraryScope &scope, const QByteArray &libraryPath, const QByteArray &modulePath,
             bool enter, WalkEntry *entries, std::atomic<qint64> *statuses = nullptr)
{
    qint64 read = 0;
    const int dir = listed.dir->descriptor();
    QByteArray path = folder;
    if (!path.endsWith('/'))
        path.append('/');
    const qsizetype prefix = path.size();
    // The folder's text once; an item's path is that and its name, one text made for each.
    const QString folderText = QFile::decodeName(path);
    const LibraryScope::FolderItems inScope = scope.itemsOf(walkView(path));
    for (size_t i = from; i < to; ++i) {
        const char *name = listed.text.constData() + listed.names[i].first;
        const qsizetype length = listed.lengthOf(i);
        const std::string_view bytes(name, size_t(length));
        const unsigned char type = listed.names[i].second;
        WalkEntry &out = entries[i];
        // A name that is not UTF-8 has no faithful text: any text would name another item. It is
        // left out, with what is inside it, and counted.
        if (!QByteArrayView(name, length).isValidUtf8()) {
            out.unnamed = true;
            continue;
        }
        path.truncate(prefix);
        path.append(name, length);
        if (appLibraries::isLibraryName(name)) {
            if (inScope.contains(bytes)) {
                const ItemTexts texts = itemTexts(folderText, name, length);
                out.facts = Facts::libraryPackage(texts.path, texts.name);
            }
            continue;
        }
        struct statx status { };
        ++read;
        if (::statx(dir, name, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, Facts::statusMask, &status) != 0) {
            // A folder whose status cannot be read is still entered; its facts are tried by path.
            if (enter && type == DT_DIR && path != libraryPath && path != modulePath
                && !holdsNothingInScope(name) && !isPackageFolderBytes(name))
                out.subfolder = path;
            if (inScope.contains(bytes))
                out.facts = Facts::read(folderText + nameText(name, length));
            continue;
        }
        if (enter && S_ISDIR(status.stx_mode) && path != libraryPath) {
            const bool plain = isPackageFolderBytes(name) || path == modulePath || holdsNothingInScope(name)
                || ((!listed.knowsDevice
                     || platform::identityOf(status).device != qint64(listed.status.st_dev))
                    && !platform::isOnThisMachine(path));
            if (!plain) {
                out.subfolder = path;
                out.subfolderIdentity = platform::identityOf(status);
            }
        } else if (enter && S_ISDIR(status.stx_mode)) {
            continue; // the home folder's Library: neither handed on nor entered
        }
        if (inScope.contains(bytes)) {
            ItemTexts texts = itemTexts(folderText, name, length);
            Facts::fromStatus(out.facts, std::move(texts.path), std::move(texts.name), status, dir, name);
        }
    }
    if (statuses != nullptr)
        statuses->fetch_add(read, std::memory_order_relaxed);
}

} // namespace

bool listFolder(const QByteArray &folder, const LibraryScope &scope, const QByteArray &libraryPath,
                const QByteArray &modulePath, bool enter, std::vector<WalkEntry> &entries)
{
    FolderNames listed;
    int reads = 0;
    if (!readNames({ folder, nullptr, nullptr, std::nullopt, true }, listed, reads))
        return false;
    const size_t first = entries.size();
    entries.resize(first + listed.size());
    examine(folder, listed, 0, listed.size(), scope, libraryPath, modulePath, enter, entries.data() + first);
    return true;
}

int DiskWalk::defaultThreads()
{
    // Listing is mostly waiting on the kernel and the disk: one thread per processor the process may
    // run on, up to eight. More threads than those processors only queue on the walk's lock.
    return std::clamp(platform::processorsToRunOn(), 1, 8);
}

bool DiskWalk::run(const QString &root, const std::function<void(Facts &&)> &each) const
{
    bool whole = walk(root, each);
    if (platform::lexicalPath(root) == m_scope.home()) {
        const QString mobile = m_scope.home() + QStringLiteral("/Library/Mobile Documents");
        if (QFileInfo(mobile).isDir())
            whole = walk(mobile, each) && whole;
    }
    return whole;
}

namespace {

// Entries of one folder examined by one thread at a time; a larger folder is shared among the threads.
constexpr size_t partSize = 512;
// Entries examined and not yet handed on: the threads start no new folder while this many wait, so that
// the walk's memory stays bounded however far the listing could run ahead of the merge. Once stopped they
// start again when the merge has brought it down by a quarter: threads woken for every folder handed on
// only slept again at once, and that waking cost more than the reading.
constexpr qint64 heldAtMost = 16'384;
constexpr qint64 resumeBelow = heldAtMost - heldAtMost / 4;
// What a walker's heap is readied for: about what one of four keeps of a lived-in home's item texts
// and entries in flight.
constexpr size_t walkerHeap = size_t(4) << 20;

// The storage of folders' entries whose facts the merge has handed on, taken again for the folders
// listed after: a folder's entries would otherwise be fresh memory each time, allocated by one thread
// and freed by another, its pages faulted in again. A few are kept, none larger than a part, and they
// go with the walk.
class SpareEntries {
public:
    // Storage for `count` entries, with room for them when some was kept.
    std::vector<WalkEntry> take(size_t count)
    {
        std::vector<WalkEntry> entries;
        {
            const std::lock_guard guard(m_lock);
            // The smallest that holds them: a large one is kept for a large folder.
            auto best = m_kept.end();
            for (auto it = m_kept.begin(); it != m_kept.end(); ++it)
                if (it->capacity() >= count && (best == m_kept.end() || it->capacity() < best->capacity()))
                    best = it;
            if (best != m_kept.end()) {
                entries = std::move(*best);
                *best = std::move(m_kept.back());
                m_kept.pop_back();
            }
        }
        entries.resize(count);
        return entries;
    }
    // The entries' facts are handed on: what is left of them goes, their storage is kept when there is
    // room for it.
    void giveBack(std::vector<WalkEntry> &&entries)
    {
        entries.clear();
        if (entries.capacity() == 0 || entries.capacity() > keptLargest)
            return;
        const std::lock_guard guard(m_lock);
        if (m_kept.size() < keptAtMost) {
            m_kept.push_back(std::move(entries));
            return;
        }
        // Full: it takes the place of the smallest kept, when it is larger.
        auto smallest = std::min_element(m_kept.begin(), m_kept.end(), [](const auto &a, const auto &b) {
            return a.capacity() < b.capacity();
        });
        if (smallest->capacity() < entries.capacity())
            std::swap(*smallest, entries); // the smaller one goes as `entries` does
    }

private:
    static constexpr size_t keptAtMost = 16;
    static constexpr size_t keptLargest = 512; // entries: a part's
    std::mutex m_lock;
    std::vector<std::vector<WalkEntry>> m_kept;
};

// One folder of a walk: listed by whichever thread gets to it first, its entries examined in parts by
// every thread free to help, and consumed by the merging thread in breadth-first order.
// The open folder a listing was read from, held for its subfolders to be opened in, and counted.
struct KeptFolder {
    KeptFolder(platform::FolderRef held, std::atomic<int> &count)
        : folder(std::move(held))
        , kept(count)
    {
    }
    KeptFolder(const KeptFolder &) = delete;
    KeptFolder &operator=(const KeptFolder &) = delete;
    ~KeptFolder() { --kept; }

    platform::FolderRef folder;
    std::atomic<int> &kept;
};
// Folders held open at once for their subfolders; past these a subfolder is opened by its path.
constexpr int keptAtMost = 64;

struct FolderNode {
    QByteArray path;
    // Until it is listed: the folder it was listed in (unless too many are held), its name there and
    // what its status said it was. None for the root.
    std::shared_ptr<KeptFolder> parent;
    QString name;
    std::optional<platform::FileIdentity> identity;
    std::vector<WalkEntry> entries;
    std::vector<std::shared_ptr<FolderNode>> children; // one per subfolder entry, in listing order
    std::atomic<int> state { 0 }; // 0 waiting, 1 being listed, 2 being examined, 3 done
    FolderNames listed; // while it is being examined
    size_t parts = 0;
    std::atomic<size_t> nextPart { 0 };
    std::atomic<size_t> partsDone { 0 };
};

// A folder to list, or a listed folder whose entries want examining.
struct WalkWork {
    std::shared_ptr<FolderNode> node;
    bool examine = false;
};

} // namespace

bool DiskWalk::walk(const QString &root, const std::function<void(Facts &&)> &each) const
{
    const QByteArray libraryPath = QFile::encodeName(m_scope.home() + QStringLiteral("/Library"));
    const QByteArray modulePath = QFile::encodeName(m_scope.home() + QStringLiteral("/go/pkg"));
    if (!platform::isOnThisMachine(root))
        return true;

    std::atomic<int> keptFolders { 0 };
    SpareEntries spare; // outlives the workers, which take from it
    std::mutex lock;
    std::condition_variable workReady; // for the threads: work to take, or the walk finished
    std::condition_variable mergeReady; // for the merge: a node done, or work it may do meanwhile
    std::atomic<bool> paused { false }; // set and cleared under the lock: the threads start no folder
    std::deque<WalkWork> work; // folders found and not yet taken in the order found, parts to examine first
    bool finished = false;
    // Listing ahead of the merge stops at twice the entry limit; the merge lists what is left itself.
    const qint64 aheadLimit = m_entryLimit > std::numeric_limits<qint64>::max() / 2
        ? std::numeric_limits<qint64>::max()
        : 2 * m_entryLimit + 1024;
    std::atomic<qint64> listedAhead { 0 };
    std::atomic<qint64> held { 0 };

    auto rootNode = std::make_shared<FolderNode>();
    rootNode->path = QFile::encodeName(root);
    // Written while the root is listed, before any other folder is known; read by the listings after.
    FolderPlace::RootListings rootListings;

    auto claim = [](FolderNode &node) {
        int waiting = 0;
        return node.state.compare_exchange_strong(waiting, 1);
    };
    // Makes the node's children once every entry is examined, and hands them to the threads.
    auto complete = [&](FolderNode &node) {
        std::shared_ptr<KeptFolder> kept;
        for (WalkEntry &entry : node.entries)
            if (!entry.subfolder.isEmpty()) {
                if (!kept && node.listed.dir && keptFolders.fetch_add(1) < keptAtMost)
                    kept = std::make_shared<KeptFolder>(node.listed.dir, keptFolders);
                else if (!kept && node.listed.dir)
                    --keptFolders;
                auto child = std::make_shared<FolderNode>();
                child->path = std::move(entry.subfolder);
                const qsizetype slash = child->path.lastIndexOf('/') + 1;
                child->name = nameText(child->path.constData() + slash, child->path.size() - slash);
                child->identity = entry.subfolderIdentity;
                child->parent = kept;
                node.children.push_back(std::move(child));
            }
        node.listed = {};
        listedAhead += qint64(node.entries.size());
        held += qint64(node.entries.size());
        {
            const std::lock_guard guard(lock);
            node.state = 3;
            for (const auto &child : node.children)
                work.push_back({ child, false });
        }
        mergeReady.notify_one();
        if (node.children.size() == 1 && !paused.load())
            workReady.notify_one();
        else if (!node.children.empty() && !paused.load())
            workReady.notify_all();
    };
    // Examines parts of a listed node until none is left to take.
    auto help = [&](FolderNode &node) {
        for (size_t part; (part = node.nextPart.fetch_add(1)) < node.parts;) {
            examine(node.path, node.listed, part * partSize,
                    std::min(node.listed.size(), (part + 1) * partSize), m_scope, libraryPath, modulePath,
                    true, node.entries.data(), &m_statuses);
            if (node.partsDone.fetch_add(1) + 1 == node.parts)
                complete(node);
        }
    };
    // Lists a node the calling thread has claimed; a large folder's parts are offered to the others.
    auto list = [&](const std::shared_ptr<FolderNode> &node) {
        int reads = 0;
        const bool read = readNames({ node->path, node->parent ? node->parent->folder.get() : nullptr,
                                      node->parent ? &node->name : nullptr, node->identity, node == rootNode,
                                      &rootListings },
                                    node->listed, reads);
        m_folders.fetch_add(1, std::memory_order_relaxed);
        m_listingReads.fetch_add(reads, std::memory_order_relaxed);
        node->parent.reset(); // entered: its parent need not be held open for it any longer
        if (!read || node->listed.size() == 0) {
            complete(*node);
            return;
        }
        node->entries = spare.take(node->listed.size());
        node->parts = (node->listed.size() + partSize - 1) / partSize;
        if (node->parts == 1) {
            node->state = 2; // nobody waits for this step, nor can help with one part
        } else {
            {
                const std::lock_guard guard(lock);
                node->state = 2;
                for (size_t k = 1; k < std::min(node->parts, size_t(m_threads)); ++k)
                    work.push_front({ node, true });
            }
            workReady.notify_all();
            mergeReady.notify_one();
        }
        help(*node);
    };
    // Does one piece of work taken from the queue.
    auto perform = [&](const WalkWork &taken) {
        if (taken.examine)
            help(*taken.node);
        else if (claim(*taken.node))
            list(taken.node);
    };

    auto worker = [&] {
        // A walker keeps the texts of the items it reads (megabytes on a lived-in home).
        platform::readyThreadHeap(walkerHeap);
        for (;;) {
            WalkWork taken;
            {
                std::unique_lock guard(lock);
                workReady.wait(guard, [&] {
                    if (finished)
                        return true;
                    if (work.empty())
                        return false;
                    if (work.front().examine)
                        return true;
                    if (held.load() >= heldAtMost)
                        paused = true;
                    return !paused.load();
                });
                if (finished)
                    return;
                taken = std::move(work.front());
                work.pop_front();
            }
            if (!taken.examine && (listedAhead.load() > aheadLimit || m_clock.monotonicNow() > m_deadline))
                continue; // left for the merge, which lists what it still needs
            perform(taken);
        }
    };
    // Also when the consumer's `each` throws: the workers end before the state they share goes.
    auto stop = [&] {
        {
            const std::lock_guard guard(lock);
            finished = true;
            work.clear();
        }
        workReady.notify_all();
        mergeReady.notify_all();
    };
    WorkerThreads workers(stop);
    if (m_threads > 1) {
        {
            const std::lock_guard guard(lock);
            work.push_back({ rootNode, false });
        }
        for (int t = 1; t < m_threads; ++t)
            workers.start(worker);
    }
    auto finish = [&] {
        stop();
        workers.join();
    };
    // The node's entries, listed by this thread when no worker has taken it, else once the threads are
    // done with it; while it waits, this thread helps with its parts or lists folders further ahead.
    auto await = [&](const std::shared_ptr<FolderNode> &node) {
        if (claim(*node))
            list(node); // other threads may still be examining parts of it
        for (;;) {
            WalkWork other;
            {
                std::unique_lock guard(lock);
                if (paused.load() && held.load() < resumeBelow) {
                    paused = false; // a pause the merge's last look came too early to see
                    workReady.notify_all();
                }
                if (node->state.load() == 3)
                    return;
                if (node->state.load() == 2 && node->nextPart.load() < node->parts) {
                    other = { node, true };
                } else if (work.empty()) {
                    mergeReady.wait(guard,
                                    [&] { return node->state.load() == 3 || !work.empty() || finished; });
                    if (finished && node->state.load() != 3) {
                        // A worker's failure stopped the walk, maybe with this node in its hands: the
                        // node will never be complete, so the failure is handed on instead.
                        guard.unlock();
                        workers.join();
                        return;
                    }
                    continue;
                } else {
                    other = std::move(work.back());
                    work.pop_back();
                }
            }
            perform(other);
        }
    };

    std::vector<std::shared_ptr<FolderNode>> level { rootNode };
    qint64 count = 0;
    qint64 unnamed = 0;
    while (!level.empty()) {
        std::vector<std::shared_ptr<FolderNode>> nextLevel;
        for (std::shared_ptr<FolderNode> &node : level) {
            await(node);
            for (WalkEntry &entry : node->entries) {
                ++count;
                if (count > m_entryLimit || (count % 256 == 0 && m_clock.monotonicNow() > m_deadline)) {
                    finish();
                    m_unnamed += unnamed;
                    return false;
                }
                if (entry.facts)
                    each(std::move(*entry.facts));
                unnamed += entry.unnamed ? 1 : 0;
            }
            for (auto &c : node->children)
                nextLevel.push_back(std::move(c));
            const qint64 handedOn = qint64(node->entries.size());
            spare.giveBack(std::move(node->entries));
            node.reset(); // its facts are handed on; free its memory
            if (held.fetch_sub(handedOn) - handedOn < resumeBelow && paused.load()) {
                {
                    const std::lock_guard guard(lock); // no thread is between its look and its wait
                    paused = false;
                }
                workReady.notify_all();
            }
        }
        level = std::move(nextLevel);
    }
    finish();
    m_unnamed += unnamed;
    return true;
}

} // namespace orvane::library

#include "Platform/IconThemes.h"

#include "OrvaneCore/FileReading.h"
#include "OrvaneCore/WorkerPools.h"
#include "Platform/DesktopApps.h"
#include "Platform/FileDescriptor.h"
#include "Platform/KeptIconThemes.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringTokenizer>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace orvane::platform {

namespace {

constexpr qint64 indexLimit = 1 << 20;
constexpr qint64 recentMilliseconds = 2000;
const char *const extensions[] = { ".svg", ".png", ".xpm" };

IconThemeDisk::Stamp stampOf(const struct stat &facts)
{
    return { qint64(facts.st_mtim.tv_sec) * 1'000'000'000 + facts.st_mtim.tv_nsec,
             qint64(facts.st_ctim.tv_sec) * 1'000'000'000 + facts.st_ctim.tv_nsec, quint64(facts.st_ino),
             quint64(facts.st_dev), qint64(facts.st_size) };
}

class RealDisk final : public IconThemeDisk {
public:
    std::optional<Index> readIndex(const QString &path) override
    {
        // Through the one open of a replaceable file: a FIFO put at an index's name is refused by its
        // type without waiting.
        Expected<OpenedFile, FileReadFailure> file = openFileToRead(path, { .sizeLimit = indexLimit });
        if (!file)
            return std::nullopt;
        Expected<QByteArray, FileReadFailure> text = readToEnd(*file, indexLimit);
        if (!text)
            return std::nullopt;
        return Index { stampOf(file->facts), std::move(text).value() };
    }

    std::optional<Listing> list(const QString &folder) override
    {
        const FolderStream stream = FolderStream::open(QFile::encodeName(folder).constData());
        struct stat own { };
        if (!stream || ::fstat(stream.descriptor(), &own) != 0)
            return std::nullopt;
        Listing listing;
        listing.stamp = stampOf(own);
        while (const dirent *entry = ::readdir(stream.get())) {
            const char *name = entry->d_name;
            if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
                continue;
            unsigned char type = entry->d_type;
            if (type == DT_LNK || type == DT_UNKNOWN) {
                // A theme links its pictures and folders freely: a link counts as what it leads to.
                struct stat target { };
                if (::fstatat(stream.descriptor(), name, &target, 0) != 0)
                    continue;
                type = S_ISREG(target.st_mode) ? DT_REG : S_ISDIR(target.st_mode) ? DT_DIR : DT_UNKNOWN;
            }
            if (type == DT_REG)
                listing.files.emplace_back(name);
            else if (type == DT_DIR)
                listing.folders.emplace_back(name);
        }
        return listing;
    }

    std::optional<Stamp> stamp(const QString &path) override
    {
        struct stat facts { };
        if (::stat(QFile::encodeName(path).constData(), &facts) != 0)
            return std::nullopt;
        return stampOf(facts);
    }
};

// A folder's file names, sorted in one block of bytes: a theme's folders hold thousands of pictures,
// and a set of texts would keep an allocation for each.
class NameSet {
public:
    template <typename Names> explicit NameSet(const Names &names)
    {
        m_starts.reserve(names.size());
        qsizetype total = 0;
        for (const auto &name : names)
            total += qsizetype(name.size()) + 1;
        m_bytes.reserve(total);
        for (const auto &name : names) {
            m_starts.push_back(quint32(m_bytes.size()));
            m_bytes.append(name);
            m_bytes.append('\0');
        }
        // Names read back from the kept file come in order already.
        const auto before = [this](quint32 a, quint32 b) { return at(a) < at(b); };
        if (!std::is_sorted(m_starts.cbegin(), m_starts.cend(), before))
            std::sort(m_starts.begin(), m_starts.end(), before);
    }

    // In their order; valid while the set lives.
    std::vector<QByteArrayView> names() const
    {
        std::vector<QByteArrayView> names;
        names.reserve(m_starts.size());
        for (const quint32 start : m_starts)
            names.push_back(at(start));
        return names;
    }

    bool contains(QByteArrayView name) const
    {
        const auto found
            = std::lower_bound(m_starts.cbegin(), m_starts.cend(), name,
                               [this](quint32 start, QByteArrayView wanted) { return at(start) < wanted; });
        return found != m_starts.cend() && at(*found) == name;
    }

private:
    QByteArrayView at(quint32 start) const { return QByteArrayView(m_bytes.constData() + start); }

    QByteArray m_bytes;
    std::vector<quint32> m_starts;
};

// What a look-up takes of an index: the themes it inherits, and its folders of pictures with their
// sizes.
keptthemes::ThemeIndex themeIndexOf(const QByteArray &text)
{
    const QHash<QString, QHash<QString, QString>> groups = keyFileGroups(text);
    const QHash<QString, QString> theme = groups.value(QStringLiteral("Icon Theme"));
    keptthemes::ThemeIndex index;
    index.inherits = theme.value(QStringLiteral("Inherits")).split(u',', Qt::SkipEmptyParts);
    for (const QString &raw : theme.value(QStringLiteral("Directories")).split(u',', Qt::SkipEmptyParts)) {
        const QString directory = raw.trimmed();
        const QHash<QString, QString> keys = groups.value(directory);
        index.folders.emplace_back(directory,
                                   keys.value(QStringLiteral("Type")) == u"Scalable"
                                       ? std::numeric_limits<int>::max()
                                       : keys.value(QStringLiteral("Size")).toInt());
    }
    return index;
}

QString keyOf(const QString &theme, const QStringList &folders)
{
    return theme + u'\n' + folders.join(u'\n');
}

} // namespace

IconThemeDisk &IconThemeDisk::real()
{
    static RealDisk disk;
    return disk;
}

struct IconThemes::Kept {
    struct Folder {
        NameSet files;
        QSet<QByteArray> folders;
    };
    // One of a theme's folders of pictures ("48x48/apps") in each icon folder that holds it.
    struct Size {
        int size = 0; // the largest int for a scalable one
        std::vector<std::pair<QString, const Folder *>> places; // its path in each icon folder, listed
    };
    struct Theme {
        std::vector<Size> sizes; // in the index's order
    };
    // A folder listed, an index read, or a folder found missing or that could not be listed, with what
    // it was then.
    struct Looked {
        QString path;
        std::optional<IconThemeDisk::Stamp> stamp; // none: nothing was there
        std::shared_ptr<const Folder> folder; // a folder listed
        std::optional<keptthemes::ThemeIndex> index; // an index read
        // Its time was older than the file system's clock tick when it was read: a change made since
        // shows in its stamp. Only a settled one is taken up again without reading it.
        bool settled = true;
    };

    std::vector<Theme> themes; // the theme, those it inherits, hicolor
    std::vector<std::pair<QString, const Folder *>> iconFolders; // those that are there
    std::vector<Looked> seen; // every folder and index looked at, in the order they were
    // Some folder or index had changed in the last seconds before it was read: a change made in the
    // same tick of the file system's clock would leave its time as it was, so it is read again at
    // every look until it is older.
    bool recent = false;
    int readOfDisk = 0; // the folders listed and indexes read of the disk, not taken up as they were known

    static std::shared_ptr<const Kept> read(IconThemeDisk &disk, const QString &theme,
                                            const QStringList &folders, const Known *known);
    bool isAsRead(IconThemeDisk &disk) const
    {
        return !recent && std::all_of(seen.cbegin(), seen.cend(), [&disk](const Looked &each) {
            return disk.stamp(each.path) == each.stamp;
        });
    }
};

// What was read before, by path, with the stamp it was read at: a reading takes up each one whose stamp
// is still the same instead of reading it again.
struct IconThemes::Known {
    QHash<QString, Kept::Looked> folders;
    QHash<QString, Kept::Looked> indexes;

    void add(const Kept::Looked &looked)
    {
        if (looked.settled)
            (looked.index ? indexes : folders).insert(looked.path, looked);
    }

    static std::shared_ptr<const Known> of(const Kept &kept)
    {
        auto known = std::make_shared<Known>();
        for (const Kept::Looked &each : kept.seen)
            known->add(each);
        return known;
    }

    static std::shared_ptr<const Known> of(const keptthemes::Contents &contents)
    {
        auto known = std::make_shared<Known>();
        for (const keptthemes::Folder &each : contents.folders) {
            Kept::Looked looked { each.path, each.stamp, nullptr, std::nullopt, true };
            if (each.listed) {
                QSet<QByteArray> folders;
                folders.reserve(qsizetype(each.folders.size()));
                for (const QByteArrayView name : each.folders)
                    folders.insert(name.toByteArray());
                looked.folder
                    = std::make_shared<const Kept::Folder>(Kept::Folder { NameSet(each.files), folders });
            }
            known->folders.insert(each.path, std::move(looked));
        }
        for (const keptthemes::Index &each : contents.indexes)
            known->indexes.insert(each.path,
                                  Kept::Looked { each.path, each.stamp, nullptr, each.index, true });
        return known;
    }
};

std::shared_ptr<const IconThemes::Kept> IconThemes::Kept::read(IconThemeDisk &disk, const QString &theme,
                                                               const QStringList &folders, const Known *known)
{
    auto kept = std::make_shared<Kept>();
    const qint64 recently = (QDateTime::currentMSecsSinceEpoch() - recentMilliseconds) * 1'000'000;
    const auto note = [&](Looked looked) {
        looked.settled = !looked.stamp || looked.stamp->modified <= recently;
        kept->recent = kept->recent || !looked.settled;
        kept->seen.push_back(std::move(looked));
        return &kept->seen.back();
    };
    // What is known of `path` while its stamp is still the one it was read at.
    const auto asKnown = [&](const QHash<QString, Looked> *of, const QString &path) -> const Looked * {
        if (!of)
            return nullptr;
        const auto found = of->constFind(path);
        if (found == of->cend() || disk.stamp(path) != found->stamp)
            return nullptr;
        kept->seen.push_back(*found);
        return &*found;
    };
    QHash<QString, const Folder *> byPath;
    const auto listing = [&](const QString &path) -> const Folder * {
        if (const auto found = byPath.constFind(path); found != byPath.cend())
            return *found;
        const Folder *made = nullptr;
        if (const Looked *same = asKnown(known ? &known->folders : nullptr, path))
            made = same->folder.get();
        else {
            std::optional<IconThemeDisk::Listing> read = disk.list(path);
            std::optional<IconThemeDisk::Stamp> stamp;
            if (!read) {
                // The stamp is taken before the second try, so that a folder made or opened to this
                // user meanwhile shows as changed.
                stamp = disk.stamp(path);
                read = disk.list(path);
            }
            // Nothing found where nothing was kept (a home's own icon folder that was never made)
            // is not worth writing the kept file again for.
            if (read || stamp)
                ++kept->readOfDisk;
            if (read) {
                made = note({ path, read->stamp,
                              std::make_shared<const Folder>(
                                  Folder { NameSet(read->files),
                                           QSet<QByteArray>(read->folders.cbegin(), read->folders.cend()) }),
                              std::nullopt })
                           ->folder.get();
            } else
                note({ path, stamp, nullptr, std::nullopt }); // made later, it is read then
        }
        byPath.insert(path, made);
        return made;
    };
    // A folder below `root` by its relative path, each step found in the listing of the one above.
    const auto below = [&](QString path, const Folder *at, QStringView relative) -> const Folder * {
        for (const QStringView step : qTokenize(relative, u'/', Qt::SkipEmptyParts)) {
            if (!at || !at->folders.contains(QFile::encodeName(step.toString())))
                return nullptr;
            path += u'/';
            path += step;
            at = listing(path);
        }
        return at;
    };
    for (const QString &folder : folders)
        if (const Folder *listed = listing(folder))
            kept->iconFolders.emplace_back(folder, listed);
    // What a theme's first index that can be read says; nothing when none can. Each is held here, by
    // value: the entries of `seen` move as it grows.
    QHash<QString, keptthemes::ThemeIndex> indexes;
    const keptthemes::ThemeIndex none;
    const auto indexOf = [&](const QString &name) -> const keptthemes::ThemeIndex & {
        if (const auto found = indexes.constFind(name); found != indexes.cend())
            return *found;
        for (const auto &[folder, folderListing] : kept->iconFolders) {
            const Folder *own = below(folder, folderListing, name);
            if (!own || !own->files.contains("index.theme"))
                continue;
            const QString path = folder + u'/' + name + QStringLiteral("/index.theme");
            if (const Looked *same = asKnown(known ? &known->indexes : nullptr, path))
                return *indexes.insert(name, *same->index);
            ++kept->readOfDisk;
            if (const std::optional<IconThemeDisk::Index> index = disk.readIndex(path))
                return *indexes.insert(
                    name, *note({ path, index->stamp, nullptr, themeIndexOf(index->text) })->index);
        }
        return *indexes.insert(name, none);
    };
    // The themes in freedesktop.org's order: the theme, each theme it inherits in turn, hicolor.
    QStringList chain;
    QStringList pending { theme };
    while (!pending.isEmpty() && chain.size() < 32) {
        const QString next = pending.takeFirst();
        if (next.isEmpty() || next.contains(u'/') || chain.contains(next) || next == u"hicolor")
            continue;
        chain.append(next);
        pending = indexOf(next).inherits + pending;
    }
    chain.append(QStringLiteral("hicolor"));
    for (const QString &name : chain) {
        // The theme's own folder in each icon folder, found once for all its sizes (hicolor names
        // hundreds).
        std::vector<std::pair<QString, const Folder *>> roots;
        for (const auto &[folder, folderListing] : kept->iconFolders)
            if (const Folder *root = below(folder, folderListing, name))
                roots.emplace_back(folder + u'/' + name, root);
        Theme made;
        for (const auto &[directory, pictureSize] : indexOf(name).folders) {
            Size size;
            size.size = pictureSize;
            for (const auto &[root, rootListing] : roots)
                if (const Folder *pictures = below(root, rootListing, directory))
                    size.places.emplace_back(root + u'/' + directory, pictures);
            if (!size.places.empty())
                made.sizes.push_back(std::move(size));
        }
        kept->themes.push_back(std::move(made));
    }
    return kept;
}

IconThemes::IconThemes(IconThemeDisk &disk, std::optional<std::chrono::milliseconds> checkEvery)
    : m_disk(disk)
    , m_checkEvery(checkEvery)
    , m_checkedAt(std::chrono::steady_clock::now().time_since_epoch().count())
{
}

IconThemes::~IconThemes()
{
    // A worker may still be reading for this object.
    while (m_working.load() > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

IconThemes &IconThemes::shared()
{
    // Never destroyed: a look-up may come from a worker while the process ends.
    static auto *themes = new IconThemes(IconThemeDisk::real(), std::chrono::seconds(5));
    return *themes;
}

std::shared_ptr<const IconThemes::Kept> IconThemes::kept(const QString &theme, const QStringList &folders)
{
    const QString key = keyOf(theme, folders);
    std::promise<std::shared_ptr<const Kept>> mine;
    const auto reading = m_kept.withLock([&](QHash<QString, Entry> &kept) {
        if (const auto found = kept.constFind(key); found != kept.cend())
            return std::optional(found->reading);
        kept.insert(key, Entry { theme, folders, mine.get_future().share() });
        return std::optional<std::shared_future<std::shared_ptr<const Kept>>>();
    });
    if (reading)
        return reading->get();
    const std::shared_ptr<const Known> known = knownFromFile();
    std::shared_ptr<const Kept> read = Kept::read(m_disk, theme, folders, known.get());
    mine.set_value(read);
    if (read->readOfDisk > 0)
        writeLater();
    return read;
}

QString IconThemes::file(const QString &icon, const QString &theme, const QStringList &iconFolders)
{
    if (icon.isEmpty())
        return {};
    if (icon.startsWith(u'/'))
        return QFileInfo(icon).isFile() ? icon : QString();
    if (icon.contains(u'/'))
        return {};
    const QStringList folders = iconFolders.isEmpty() ? iconThemeFolders() : iconFolders;
    QString name = icon;
    for (const char *extension : extensions)
        if (name.endsWith(QLatin1String(extension)))
            name.chop(qsizetype(std::strlen(extension)));
    const std::shared_ptr<const Kept> kept = this->kept(theme, folders);
    checkLater();
    const QByteArray stem = QFile::encodeName(name);
    QByteArray candidates[std::size(extensions)];
    for (size_t e = 0; e < std::size(extensions); ++e)
        candidates[e] = stem + extensions[e];
    for (const Kept::Theme &each : kept->themes) {
        QString best;
        int bestSize = -1;
        for (const Kept::Size &size : each.sizes) {
            if (size.size <= bestSize)
                continue;
            for (const auto &[path, folder] : size.places)
                for (size_t e = 0; e < std::size(extensions) && size.size > bestSize; ++e)
                    if (folder->files.contains(candidates[e])) {
                        best = path + u'/' + QFile::decodeName(candidates[e]);
                        bestSize = size.size;
                    }
        }
        if (!best.isEmpty())
            return best;
    }
    const QByteArray exact = QFile::encodeName(icon);
    for (const auto &[path, folder] : kept->iconFolders)
        for (const QByteArray &file : { exact, candidates[1], candidates[0], candidates[2] })
            if (folder->files.contains(file))
                return path + u'/' + QFile::decodeName(file);
    return {};
}

void IconThemes::prepareLater(const QString &theme, const QStringList &iconFolders)
{
    ++m_working;
    poolFor(Quality::utility).start([this, theme, iconFolders] {
        (void)kept(theme, iconFolders.isEmpty() ? iconThemeFolders() : iconFolders);
        --m_working;
    });
}

void IconThemes::checkLater()
{
    if (!m_checkEvery)
        return;
    const qint64 now = std::chrono::steady_clock::now().time_since_epoch().count();
    const qint64 every
        = std::chrono::duration_cast<std::chrono::steady_clock::duration>(*m_checkEvery).count();
    if (now - m_checkedAt.load() < every || m_checking.exchange(true))
        return;
    ++m_working;
    poolFor(Quality::utility).start([this] {
        refresh();
        m_checking.store(false);
        --m_working;
    });
}

bool IconThemes::refresh()
{
    const QList<Entry> all = m_kept.withLock([](const QHash<QString, Entry> &kept) { return kept.values(); });
    bool changed = false;
    for (const Entry &entry : all) {
        if (entry.reading.wait_for(std::chrono::seconds(0)) != std::future_status::ready
            || entry.reading.get()->isAsRead(m_disk))
            continue;
        changed = true;
        // Only what changed is read again.
        std::promise<std::shared_ptr<const Kept>> fresh;
        fresh.set_value(
            Kept::read(m_disk, entry.theme, entry.folders, Known::of(*entry.reading.get()).get()));
        m_kept.withLock([&](QHash<QString, Entry> &kept) {
            kept.insert(keyOf(entry.theme, entry.folders),
                        Entry { entry.theme, entry.folders, fresh.get_future().share() });
        });
    }
    m_checkedAt.store(std::chrono::steady_clock::now().time_since_epoch().count());
    if (changed)
        writeLater();
    return changed;
}

void IconThemes::keepIn(const QString &folder, Keeping keeping)
{
    const bool anyRead = m_kept.withLock([](const QHash<QString, Entry> &kept) { return !kept.isEmpty(); });
    const bool unwritten = m_keeper.withLock([&](Keeper &keeper) {
        if (keeper.folder != folder)
            keeper = Keeper { folder, keeping, false, nullptr, anyRead };
        keeper.keeping = keeping;
        return keeping == Keeping::readAndWrite && keeper.unwritten;
    });
    if (unwritten)
        writeLater();
}

void IconThemes::stopKeeping()
{
    m_keeper.withLock([](Keeper &keeper) { keeper = Keeper {}; });
    // A write takes its folder under this lock: one that took the folder before has ended once it is
    // had, and any later one finds none.
    m_writes.withLock([](int &) {});
}

std::shared_ptr<const IconThemes::Known> IconThemes::knownFromFile()
{
    return m_keeper.withLock([](Keeper &keeper) {
        if (!keeper.read && !keeper.folder.isEmpty()) {
            keeper.read = true;
            if (std::optional<keptthemes::Contents> contents = keptthemes::read(keeper.folder, keptFileName))
                keeper.known = Known::of(*contents);
        }
        return keeper.known;
    });
}

void IconThemes::writeLater()
{
    const bool writable = m_keeper.withLock([](Keeper &keeper) {
        keeper.unwritten = keeper.keeping != Keeping::readAndWrite;
        return !keeper.unwritten;
    });
    if (!writable || m_writeAsked.exchange(true))
        return;
    ++m_working;
    poolFor(Quality::utility).start([this] {
        write();
        --m_working;
    });
}

void IconThemes::write()
{
    m_writes.withLock([this](int &writes) {
        m_writeAsked.store(false); // a reading that ends from here on asks for another write
        const QString place = m_keeper.withLock([](const Keeper &keeper) { return keeper.folder; });
        if (place.isEmpty())
            return; // kept nowhere
        // Every theme read, each folder and index once; what they hold stays while it is written.
        std::vector<std::shared_ptr<const Kept>> all;
        m_kept.withLock([&all](const QHash<QString, Entry> &kept) {
            for (const Entry &entry : kept)
                if (entry.reading.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
                    all.push_back(entry.reading.get());
        });
        keptthemes::Contents contents;
        QSet<QString> written;
        for (const std::shared_ptr<const Kept> &kept : all)
            for (const Kept::Looked &looked : kept->seen) {
                if (!looked.settled || written.contains(looked.path))
                    continue;
                written.insert(looked.path);
                if (looked.index) {
                    contents.indexes.push_back({ looked.path, *looked.stamp, *looked.index });
                    continue;
                }
                keptthemes::Folder folder { looked.path, looked.stamp, looked.folder != nullptr, {}, {} };
                if (looked.folder) {
                    folder.files = looked.folder->files.names();
                    folder.folders.assign(looked.folder->folders.cbegin(), looked.folder->folders.cend());
                }
                contents.folders.push_back(std::move(folder));
            }
        if (keptthemes::write(place, keptFileName, contents))
            ++writes;
    });
}

} // namespace orvane::platform

#include "Platform/IconThemes.h"

#include "OrvaneCore/FileReading.h"
#include "OrvaneCore/WorkerPools.h"
#include "Platform/DesktopApps.h"
#include "Platform/FileDescriptor.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSet>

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
    return { qint64(facts.st_mtim.tv_sec) * 1'000'000'000 + facts.st_mtim.tv_nsec, quint64(facts.st_ino),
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
    explicit NameSet(const std::vector<QByteArray> &names)
    {
        m_starts.reserve(names.size());
        for (const QByteArray &name : names) {
            m_starts.push_back(quint32(m_bytes.size()));
            m_bytes.append(name);
            m_bytes.append('\0');
        }
        std::sort(m_starts.begin(), m_starts.end(), [this](quint32 a, quint32 b) { return at(a) < at(b); });
        m_bytes.squeeze();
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

    std::vector<Theme> themes; // the theme, those it inherits, hicolor
    std::vector<std::pair<QString, const Folder *>> iconFolders; // those that are there
    // Every folder and index read and every icon folder found missing, with what it was then.
    std::vector<std::pair<QString, std::optional<IconThemeDisk::Stamp>>> seen;
    std::vector<std::unique_ptr<Folder>> listed;
    // Some folder or index had changed in the last seconds before it was read: a change made in the
    // same tick of the file system's clock would leave its time as it was, so it is read again at
    // every look until it is older.
    bool recent = false;

    static std::shared_ptr<const Kept> read(IconThemeDisk &disk, const QString &theme,
                                            const QStringList &folders);
    bool isAsRead(IconThemeDisk &disk) const
    {
        return !recent && std::all_of(seen.cbegin(), seen.cend(), [&disk](const auto &each) {
            return disk.stamp(each.first) == each.second;
        });
    }
};

std::shared_ptr<const IconThemes::Kept> IconThemes::Kept::read(IconThemeDisk &disk, const QString &theme,
                                                               const QStringList &folders)
{
    auto kept = std::make_shared<Kept>();
    const qint64 recently = (QDateTime::currentMSecsSinceEpoch() - recentMilliseconds) * 1'000'000;
    const auto note = [&](const QString &path, const IconThemeDisk::Stamp &stamp) {
        kept->seen.emplace_back(path, stamp);
        kept->recent = kept->recent || stamp.modified > recently;
    };
    QHash<QString, const Folder *> byPath;
    const auto listing = [&](const QString &path) -> const Folder * {
        if (const auto found = byPath.constFind(path); found != byPath.cend())
            return *found;
        std::optional<IconThemeDisk::Listing> read = disk.list(path);
        const Folder *made = nullptr;
        if (read) {
            note(path, read->stamp);
            kept->listed.push_back(std::make_unique<Folder>(Folder {
                NameSet(read->files), QSet<QByteArray>(read->folders.cbegin(), read->folders.cend()) }));
            made = kept->listed.back().get();
        }
        byPath.insert(path, made);
        return made;
    };
    // A folder below `root` by its relative path, each step found in the listing of the one above.
    const auto below = [&](const QString &root, const QString &relative) -> const Folder * {
        const Folder *at = listing(root);
        QString path = root;
        for (const QString &step : relative.split(u'/', Qt::SkipEmptyParts)) {
            if (!at || !at->folders.contains(QFile::encodeName(step)))
                return nullptr;
            path += u'/' + step;
            at = listing(path);
        }
        return at;
    };
    for (const QString &folder : folders) {
        if (const Folder *listed = listing(folder))
            kept->iconFolders.emplace_back(folder, listed);
        else
            kept->seen.emplace_back(folder, std::nullopt); // made later, it is read then
    }
    // A theme's groups from the first of its indexes that can be read.
    QHash<QString, QHash<QString, QHash<QString, QString>>> indexes;
    const auto groupsOf = [&](const QString &name) -> const QHash<QString, QHash<QString, QString>> & {
        if (const auto found = indexes.constFind(name); found != indexes.cend())
            return *found;
        QHash<QString, QHash<QString, QString>> groups;
        for (const auto &[folder, folderListing] : kept->iconFolders) {
            (void)folderListing;
            const Folder *own = below(folder, name);
            if (!own || !own->files.contains("index.theme"))
                continue;
            const QString path = folder + u'/' + name + QStringLiteral("/index.theme");
            if (const std::optional<IconThemeDisk::Index> index = disk.readIndex(path)) {
                note(path, index->stamp);
                groups = keyFileGroups(index->text);
                break;
            }
        }
        return *indexes.insert(name, std::move(groups));
    };
    // The themes in freedesktop.org's order: the theme, each theme it inherits in turn, hicolor.
    QStringList chain;
    QStringList pending { theme };
    while (!pending.isEmpty() && chain.size() < 32) {
        const QString next = pending.takeFirst();
        if (next.isEmpty() || next.contains(u'/') || chain.contains(next) || next == u"hicolor")
            continue;
        chain.append(next);
        pending = groupsOf(next)
                      .value(QStringLiteral("Icon Theme"))
                      .value(QStringLiteral("Inherits"))
                      .split(u',', Qt::SkipEmptyParts)
            + pending;
    }
    chain.append(QStringLiteral("hicolor"));
    for (const QString &name : chain) {
        const QHash<QString, QHash<QString, QString>> &groups = groupsOf(name);
        Theme made;
        for (const QString &raw : groups.value(QStringLiteral("Icon Theme"))
                                      .value(QStringLiteral("Directories"))
                                      .split(u',', Qt::SkipEmptyParts)) {
            const QString directory = raw.trimmed();
            const QHash<QString, QString> keys = groups.value(directory);
            Size size;
            size.size = keys.value(QStringLiteral("Type")) == u"Scalable"
                ? std::numeric_limits<int>::max()
                : keys.value(QStringLiteral("Size")).toInt();
            for (const auto &place : kept->iconFolders)
                if (const QString &folder = place.first;
                    const Folder *pictures = below(folder, name + u'/' + directory))
                    size.places.emplace_back(folder + u'/' + name + u'/' + directory, pictures);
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
    std::shared_ptr<const Kept> read = Kept::read(m_disk, theme, folders);
    mine.set_value(read);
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
        std::promise<std::shared_ptr<const Kept>> fresh;
        fresh.set_value(Kept::read(m_disk, entry.theme, entry.folders));
        m_kept.withLock([&](QHash<QString, Entry> &kept) {
            kept.insert(keyOf(entry.theme, entry.folders),
                        Entry { entry.theme, entry.folders, fresh.get_future().share() });
        });
    }
    m_checkedAt.store(std::chrono::steady_clock::now().time_since_epoch().count());
    return changed;
}

} // namespace orvane::platform

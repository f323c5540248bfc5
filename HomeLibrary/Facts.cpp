#include "HomeLibrary/Facts.h"

#include "HomeLibrary/LibraryScope.h"
#include "OrvaneCore/FileReading.h"
#include "OrvaneCore/Hashing.h"
#include "OrvaneCore/Mutex.h"
#include "OrvaneCore/NameParts.h"
#include "OrvaneSpec/Tools/AppLibraries.h"
#include "Platform/ContentTypes.h"
#include "Platform/DesktopApps.h"
#include "Platform/DesktopScreenshots.h"
#include "Platform/FileDescriptor.h"
#include "Platform/FileNames.h"
#include "Platform/RecentlyUsed.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <atomic>
#include <dirent.h>
#include <fcntl.h>
#include <span>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace orvane::library {

namespace {

constexpr qint64 attributeLimit = 1'048'576;
const QByteArray originAttribute = QByteArrayLiteral("user.xdg.origin.url");
const QByteArray referrerAttribute = QByteArrayLiteral("user.xdg.referrer.url");
const QByteArray tagsAttribute = QByteArrayLiteral("user.xdg.tags");
const QString applicationBundle = QStringLiteral("com.apple.application-bundle");

std::optional<QDateTime> dateOf(const struct statx_timestamp &time)
{
    const qint64 msecs = qint64(time.tv_sec) * 1000 + qint64(time.tv_nsec) / 1'000'000;
    return QDateTime::fromMSecsSinceEpoch(msecs, Qt::UTC);
}

// Where attributes are read: a name relative to a folder's descriptor where the kernel has the
// *xattrat calls (Linux 6.13), else the whole path, encoded only then. Links are never followed. (Going
// through the folder descriptor's /proc/self/fd entry instead cost a walk more processor time than the
// whole path.)
struct AttributePlace {
    int folder = AT_FDCWD;
    const char *relative = nullptr; // relative to `folder`, when given
    const QString &path; // the whole path

    const char *whole() const
    {
        if (wholePath.isEmpty())
            wholePath = QFile::encodeName(path);
        return wholePath.constData();
    }
    mutable QByteArray wholePath;
};

#ifndef SYS_getxattrat
#define SYS_getxattrat 464
#endif
#ifndef SYS_listxattrat
#define SYS_listxattrat 465
#endif

struct XattrArguments {
    quint64 value;
    quint32 size;
    quint32 flags;
};

std::atomic<bool> &hasXattrAt()
{
    static std::atomic<bool> available { true };
    return available;
}

} // namespace

void detail::readAttributesWithoutXattrAt(bool without)
{
    hasXattrAt().store(!without);
}

namespace {

ssize_t listAttributes(const AttributePlace &place, char *list, size_t size)
{
    if (place.relative != nullptr && hasXattrAt().load(std::memory_order_relaxed)) {
        const long listed
            = ::syscall(SYS_listxattrat, place.folder, place.relative, AT_SYMLINK_NOFOLLOW, list, size);
        if (listed >= 0 || errno != ENOSYS)
            return ssize_t(listed);
        hasXattrAt().store(false);
    }
    return ::llistxattr(place.whole(), list, size);
}

ssize_t getAttribute(const AttributePlace &place, const char *name, void *value, size_t size)
{
    if (place.relative != nullptr && hasXattrAt().load(std::memory_order_relaxed)) {
        XattrArguments arguments { quint64(reinterpret_cast<quintptr>(value)), quint32(size), 0 };
        const long got = ::syscall(SYS_getxattrat, place.folder, place.relative, AT_SYMLINK_NOFOLLOW, name,
                                   &arguments, sizeof arguments);
        if (got >= 0 || errno != ENOSYS)
            return ssize_t(got);
        hasXattrAt().store(false);
    }
    return ::lgetxattr(place.whole(), name, value, size);
}

// One attribute's value, read once the list (names each ended by a NUL) says it is there; empty when it
// is missing or empty. Most values fit `buffer` and cost one call and no text of their own; a longer one
// is read again at its size into `longer`.
QByteArrayView attributeFromList(const AttributePlace &place, QByteArrayView list, const QByteArray &name,
                                 std::span<char> buffer, QByteArray &longer)
{
    bool listed = false;
    for (qsizetype at = 0; at < list.size() && !listed;) {
        const qsizetype end = list.indexOf('\0', at);
        const qsizetype stop = end < 0 ? list.size() : end;
        listed = list.sliced(at, stop - at) == QByteArrayView(name);
        at = stop + 1;
    }
    if (!listed)
        return {};
    const ssize_t got = getAttribute(place, name.constData(), buffer.data(), buffer.size());
    if (got >= 0)
        return QByteArrayView(buffer.data(), qsizetype(got));
    if (errno != ERANGE)
        return {};
    const ssize_t size = getAttribute(place, name.constData(), nullptr, 0);
    if (size < 1 || size > attributeLimit)
        return {};
    longer.resize(qsizetype(size));
    if (getAttribute(place, name.constData(), longer.data(), size_t(size)) != size)
        return {};
    return longer;
}

Mutex<QHash<QString, std::optional<LibraryKind>>> &kindCache()
{
    static Mutex<QHash<QString, std::optional<LibraryKind>>> cache;
    return cache;
}

bool isOneOf(const platform::ContentType &type, std::initializer_list<const char *> identifiers)
{
    for (const char *identifier : identifiers) {
        const QString text = QString::fromLatin1(identifier);
        if (type.identifier() == text)
            return true;
        if (platform::ContentType::withIdentifier(text) && type.conformsTo(text))
            return true;
    }
    return false;
}

std::optional<LibraryKind> kindOfType(const platform::ContentType &type)
{
    if (type.identifier() == u"net.daringfireball.markdown"
        || type.conformsTo(QStringLiteral("net.daringfireball.markdown")))
        return LibraryKind::documents;
    if (type.conformsTo(applicationBundle))
        return LibraryKind::apps;
    if (type.conformsTo(QStringLiteral("public.movie")))
        return LibraryKind::videos;
    if (type.conformsTo(QStringLiteral("public.audio")))
        return LibraryKind::music;
    if (type.conformsTo(QStringLiteral("public.image")))
        return LibraryKind::images;
    if (isOneOf(type,
                { "com.sun.java-archive", "com.sun.web-application-archive", "com.sun.enterprise-archive" }))
        return std::nullopt;
    if (type.conformsTo(QStringLiteral("public.archive")))
        return LibraryKind::archives;
    if (type.conformsTo(QStringLiteral("public.source-code")))
        return std::nullopt;
    if (isOneOf(type,
                { "public.log", "com.apple.log", "com.apple.xcode.configsettings", "com.apple.ips",
                  "com.apple.crashreport" }))
        return std::nullopt;
    for (const char *document :
         { "public.composite-content", "public.spreadsheet", "public.presentation", "public.plain-text",
           "public.rtf", "org.oasis-open.opendocument.text", "org.oasis-open.opendocument.spreadsheet",
           "org.oasis-open.opendocument.presentation" })
        if (type.conformsTo(QString::fromLatin1(document)))
            return LibraryKind::documents;
    return std::nullopt;
}

} // namespace

bool isPackageFolderName(const QString &name)
{
    const QByteArray bytes = name.toUtf8();
    return LibraryScope::hasBundleExtension({ bytes.constData(), size_t(bytes.size()) })
        || appLibraries::isLibraryName(QStringView(name));
}

bool isPackageFolderBytes(const char *name)
{
    return LibraryScope::hasBundleExtension(name) || appLibraries::isLibraryName(name);
}

std::optional<LibraryKind> libraryKindForContentType(const QString &identifier)
{
    // A pass asks the kind of one item for each of its questions, and the walk's items share the text
    // of their type: the last answer is known by the text's storage, which the kept copy holds, so
    // storage that is the same is text that is the same.
    thread_local QString lastIdentifier;
    thread_local std::optional<LibraryKind> lastKind;
    if (!identifier.isEmpty() && identifier.constData() == lastIdentifier.constData()
        && identifier.size() == lastIdentifier.size())
        return lastKind;
    thread_local QHash<QString, std::optional<LibraryKind>> local;
    if (const auto found = local.constFind(identifier); found != local.cend()) {
        lastIdentifier = identifier;
        lastKind = *found;
        return *found;
    }
    const auto cached = kindCache().withLock([&](const QHash<QString, std::optional<LibraryKind>> &cache)
                                                 -> std::optional<std::optional<LibraryKind>> {
        const auto found = cache.constFind(identifier);
        if (found == cache.cend())
            return std::nullopt;
        return *found;
    });
    std::optional<LibraryKind> kind;
    if (cached) {
        kind = *cached;
    } else {
        if (const std::optional<platform::ContentType> type
            = platform::ContentType::withIdentifier(identifier))
            kind = kindOfType(*type);
        kindCache().withLock(
            [&](QHash<QString, std::optional<LibraryKind>> &cache) { cache.insert(identifier, kind); });
    }
    local.insert(identifier, kind); // content types are few
    lastIdentifier = identifier;
    lastKind = kind;
    return kind;
}

std::optional<LibraryKind> libraryKindOf(const QString &contentType, const QString &name,
                                         const std::optional<double> &duration)
{
    return libraryKindOfTypeKind(libraryKindForContentType(contentType), name, duration);
}

std::optional<LibraryKind> libraryKindOfTypeKind(std::optional<LibraryKind> kind, const QString &name,
                                                 const std::optional<double> &duration)
{
    if (kind == LibraryKind::videos && !duration) {
        // Asked of every video for each question of a pass: the extension is compared where it lies
        // in the name. Lower-casing turns no other character into one of these letters and digits.
        const QStringView extension = orvane::extensionViewOf(name);
        if (orvane::extensionIsAsciiBlind(extension, u"ts")
            || orvane::extensionIsAsciiBlind(extension, u"mts")
            || orvane::extensionIsAsciiBlind(extension, u"cts")
            || orvane::extensionIsAsciiBlind(extension, u"m2ts"))
            return std::nullopt;
    }
    return kind;
}

std::optional<LibraryKind> Facts::libraryKind() const
{
    return libraryKindOf(contentType, name, duration);
}

std::optional<QByteArray> readExtendedAttribute(const QString &path, const QByteArray &name)
{
    const QByteArray encoded = QFile::encodeName(path);
    const ssize_t size = ::lgetxattr(encoded.constData(), name.constData(), nullptr, 0);
    if (size < 1 || size > attributeLimit)
        return std::nullopt;
    QByteArray value(qsizetype(size), Qt::Uninitialized);
    if (::lgetxattr(encoded.constData(), name.constData(), value.data(), size_t(size)) != size)
        return std::nullopt;
    return value;
}

Facts Facts::libraryPackage(const QString &path, const QString &name)
{
    Facts facts;
    facts.path = path;
    facts.name = name;
    const std::optional<platform::ContentType> type
        = platform::ContentType::forExtension(platform::extensionOf(name));
    facts.contentType = type && type->conformsTo(QStringLiteral("com.apple.package"))
        ? type->identifier()
        : QStringLiteral("com.apple.package");
    facts.isPackage = true;
    return facts;
}

std::optional<Facts> Facts::read(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    const QString name = slash < 0 ? path : path.mid(slash + 1);
    if (appLibraries::isLibraryName(QStringView(name)))
        return libraryPackage(path, name);
    struct statx status { };
    if (::statx(AT_FDCWD, QFile::encodeName(path).constData(), AT_SYMLINK_NOFOLLOW | AT_STATX_SYNC_AS_STAT,
                statusMask, &status)
        != 0)
        return std::nullopt;
    return fromStatus(path, name, status);
}

std::optional<Facts> Facts::fromStatus(const QString &path, const QString &name, const struct statx &status,
                                       int folder, const char *relative)
{
    std::optional<Facts> facts;
    fromStatus(facts, path, name, status, folder, relative);
    return facts;
}

void Facts::fromStatus(std::optional<Facts> &into, QString itemPath, QString itemName,
                       const struct statx &status, int folder, const char *relative)
{
    into.reset();
    // Only files and folders are items: a pipe, a socket or a device named like a document is nothing
    // the library may show or open (opening a pipe waits for a writer; a device reads without end).
    if (!S_ISREG(status.stx_mode) && !S_ISDIR(status.stx_mode))
        return;
    Facts &facts = into.emplace();
    facts.path = std::move(itemPath);
    facts.name = std::move(itemName);
    const QString &path = facts.path;
    const QString &name = facts.name;
    const bool isDirectory = S_ISDIR(status.stx_mode);
    const bool isPackageFolder
        = isDirectory && (relative != nullptr ? isPackageFolderBytes(relative) : isPackageFolderName(name));
    facts.isFolder = isDirectory && !isPackageFolder;
    if (isPackageFolder) {
        const std::optional<platform::ContentType> type
            = platform::ContentType::forExtension(platform::extensionOf(name));
        facts.contentType = type && type->conformsTo(QStringLiteral("com.apple.package"))
            ? type->identifier()
            : QStringLiteral("com.apple.package");
    } else {
        facts.contentType = platform::ContentType::identifierForPath(path, isDirectory);
    }
    // On Linux an app is a file (a desktop entry, an AppImage): it counts as a package of the apps kind.
    facts.isPackage = isPackageFolder
        || (!isDirectory && libraryKindForContentType(facts.contentType) == LibraryKind::apps);
    facts.size = quint64(status.stx_size);
    facts.onDisk = quint64(status.stx_blocks) * 512;
    facts.inode = quint64(status.stx_ino);
    if (status.stx_mask & STATX_BTIME) {
        facts.created = dateOf(status.stx_btime);
        facts.added = facts.created;
    }
    if (status.stx_mask & STATX_MTIME)
        facts.modified = dateOf(status.stx_mtime);

    const AttributePlace place { folder, relative, path };
    // One call tells which attributes there are; most files have none and cost nothing more. The kernel
    // allocates a buffer of the size asked for at every call, and clears it where it clears every
    // allocation, so the call asks for room for a few names: a longer list is read again at its size.
    char names[256];
    const ssize_t listed = listAttributes(place, names, sizeof names);
    QByteArray longer;
    QByteArrayView list;
    if (listed > 0) {
        list = QByteArrayView(names, listed);
    } else if (listed < 0 && errno == ERANGE) {
        const ssize_t size = listAttributes(place, nullptr, 0);
        if (size > 0) {
            longer.resize(size);
            const ssize_t again = listAttributes(place, longer.data(), size_t(size));
            longer.resize(again > 0 ? again : 0);
            list = longer;
        }
    }
    if (!list.isEmpty()) {
        char buffer[2048];
        QByteArray longValue;
        for (const QByteArray &attribute : { originAttribute, referrerAttribute })
            if (const QByteArrayView value = attributeFromList(place, list, attribute, buffer, longValue);
                !value.isEmpty())
                facts.whereFroms.append(QString::fromUtf8(value));
        const QByteArrayView tags = attributeFromList(place, list, tagsAttribute, buffer, longValue);
        for (qsizetype at = 0; at < tags.size();) {
            const qsizetype comma = tags.indexOf(',', at);
            const qsizetype stop = comma < 0 ? tags.size() : comma;
            if (const QByteArrayView tag = tags.sliced(at, stop - at).trimmed(); !tag.isEmpty())
                facts.tags.append(QString::fromUtf8(tag));
            at = stop + 1;
        }
    }
    facts.isScreenshot = platform::isLibraryScreenshot(path, name);
    if (facts.isPackage && !isPackageFolder) {
        // An entry's uses are its program's, but for Flatpak's launcher, which starts every Flatpak app.
        std::optional<platform::DesktopEntry> entry;
        if (name.endsWith(QStringLiteral(".desktop"))) {
            // An applications folder holds what launchers show; an entry none shows (NoDisplay, Hidden,
            // for another desktop, a program that is not installed) is no item of the library.
            // Opened as the status was read (from the folder, no link followed) and checked again: a
            // FIFO put at the name since would hold the walk.
            const FileToRead how { .links = FileToRead::Links::refuse, .sizeLimit = attributeLimit };
            const Expected<QByteArray, FileReadFailure> text
                = relative != nullptr ? readWholeFile(folder, relative, how) : readWholeFile(path, how);
            if (text)
                entry = platform::parseDesktopEntry(*text);
            if (!entry) {
                into.reset();
                return;
            }
            facts.title = entry->name;
        }
        if (entry && !entry->isFlatpak)
            facts.lastUsed = platform::RecentlyUsed::ofUser().lastUse(QFileInfo(entry->program).fileName());
        else
            facts.lastUsed = platform::RecentlyUsed::ofUser().lastUse(name);
    } else {
        facts.lastUsed = platform::RecentlyUsed::ofUser().lastVisit(path);
    }
    if (isPackageFolder) {
        const auto [size, onDisk] = packageTotals(path);
        facts.size = size;
        facts.onDisk = onDisk;
    }
}

std::pair<quint64, quint64> Facts::packageTotals(const QString &path, int entryLimit)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    if (appLibraries::isLibraryName(QStringView(path).mid(slash + 1)))
        return { 0, 0 };
    quint64 size = 0;
    quint64 onDisk = 0;
    int count = 0;
    QList<QByteArray> queue { QFile::encodeName(path) };
    while (!queue.isEmpty() && count < entryLimit) {
        const QByteArray folder = queue.takeFirst();
        const platform::FolderStream dir = platform::FolderStream::open(folder.constData());
        if (!dir)
            continue;
        while (const dirent *entry = ::readdir(dir.get())) {
            if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
                continue;
            if (count >= entryLimit)
                break;
            ++count;
            struct stat status { };
            if (::fstatat(dir.descriptor(), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0)
                continue;
            if (S_ISDIR(status.st_mode))
                queue.append(folder + '/' + entry->d_name);
            else if (S_ISREG(status.st_mode)) {
                size += quint64(std::max<off_t>(status.st_size, 0));
                onDisk += quint64(std::max<blkcnt_t>(status.st_blocks, 0)) * 512;
            }
        }
    }
    return { size, onDisk };
}

QStringList extensionVariants(const QString &extension)
{
    const QString lower = extension.toLower();
    const std::optional<platform::ContentType> type = platform::ContentType::forExtension(lower);
    if (!type || !type->isDeclared())
        return { lower };
    QStringList variants { lower };
    for (const QString &other : type->extensions())
        if (other.toLower() != lower)
            variants.append(other.toLower());
    return variants;
}

QStringList expandExtensions(const QStringList &extensions)
{
    QStringList all;
    QSet<QString> seen;
    for (const QString &extension : extensions)
        for (const QString &variant : extensionVariants(extension))
            if (insertText(seen, variant))
                all.append(variant);
    return all;
}

bool insertText(QSet<QString> &set, const QString &text)
{
    const qsizetype before = set.size();
    set.insert(text);
    return set.size() != before;
}

size_t qHash(const Facts &f, size_t seed)
{
    return hashFields(seed, f.path, f.name, f.contentType, f.size, f.onDisk, f.inode, f.created,
                      f.contentCreated, f.modified, f.added, f.lastUsed, f.whereFroms, f.isScreenshot,
                      f.cameraMake, f.cameraModel, f.duration, f.tags, f.isFolder, f.isPackage, f.title);
}

} // namespace orvane::library

#include "OrvaneTools/FileTools/MakeZipTool.h"

#include "OrvaneCore/Wording.h"
#include "OrvaneSpec/Concurrency/Offload.h"
#include "OrvaneTools/FileTools/FileSteps.h"
#include "OrvaneTools/Files/LocalOnly.h"
#include "OrvaneTools/Wording/Arguments.h"
#include "OrvaneTools/Wording/FileFailure.h"
#include "Platform/FileNames.h"
#include "Platform/FileTree.h"
#include "Platform/Paths.h"
#include "Platform/SystemError.h"
#include "Platform/SystemLibrary.h"
#include "Platform/TrashNames.h"

#include <QFile>
#include <QSet>
#include <QUuid>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

namespace orvane::tools {

namespace {

// libzip, and the crypto library it brings, is loaded the first time an archive is made, not with the
// application.
#define ORVANE_ZIP_FUNCTIONS(F)                                                                              \
    F(close, zip_close)                                                                                      \
    F(dirAdd, zip_dir_add)                                                                                   \
    F(discard, zip_discard)                                                                                  \
    F(errorFini, zip_error_fini)                                                                             \
    F(errorInit, zip_error_init)                                                                             \
    F(errorSet, zip_error_set)                                                                               \
    F(errorStrerror, zip_error_strerror)                                                                     \
    F(errorToData, zip_error_to_data)                                                                        \
    F(fileAdd, zip_file_add)                                                                                 \
    F(fileSetExternalAttributes, zip_file_set_external_attributes)                                           \
    F(fileSetMtime, zip_file_set_mtime)                                                                      \
    F(openFromSource, zip_open_from_source)                                                                  \
    F(setFileCompression, zip_set_file_compression)                                                          \
    F(sourceBuffer, zip_source_buffer)                                                                       \
    F(sourceBufferCreate, zip_source_buffer_create)                                                          \
    F(sourceClose, zip_source_close)                                                                         \
    F(sourceError, zip_source_error)                                                                         \
    F(sourceFree, zip_source_free)                                                                           \
    F(sourceFunction, zip_source_function)                                                                   \
    F(sourceKeep, zip_source_keep)                                                                           \
    F(sourceMakeCommandBitmap, zip_source_make_command_bitmap)                                               \
    F(sourceOpen, zip_source_open)                                                                           \
    F(sourceRead, zip_source_read)                                                                           \
    F(sourceStat, zip_source_stat)                                                                           \
    F(statInit, zip_stat_init)                                                                               \
    F(strerror, zip_strerror)
struct ZipLibrary {
    ORVANE_LIBRARY_FUNCTIONS(takeFrom, ORVANE_ZIP_FUNCTIONS)
};

// None when the library or one of its functions is missing.
const ZipLibrary *loadedZipLibrary()
{
    static const std::optional<ZipLibrary> loaded = []() -> std::optional<ZipLibrary> {
        platform::SystemLibrary library("libzip.so.4");
        ZipLibrary found;
        found.takeFrom(library);
        if (!library.complete())
            return std::nullopt;
        return found;
    }();
    return loaded ? &*loaded : nullptr;
}

// Only once a writer has found the library loaded (a writer without it is not ok() and calls nothing).
const ZipLibrary &libzip()
{
    return *loadedZipLibrary();
}

using Kind = ToolFailure::Kind;

constexpr const char *notWhole = "no archive was made: one without it would not be whole.";

// A name of the archive as a sentence shows it: its text, a leading byte-order mark kept, or with U+FFFD
// for the bytes that are not UTF-8.
QString shownName(const QByteArray &name)
{
    return platform::fileNameText(name).value_or(QString::fromUtf8(name));
}

ToolFailure changedWhileZipped(const QString &shown)
{
    return { Kind::precondition,
             shown
                 + QStringLiteral(
                     " changed while it was being zipped (something in it was replaced, moved or "
                     "swapped for a link), so no archive was made. Ask again once it is settled.") };
}

// An item being zipped: its open folder and name, the identity of everything the walk saw in it (by
// path relative to the item), and how the sentences show it.
struct Zipped {
    platform::FolderRef folder;
    QByteArray name;
    QString shown;
    platform::TreeIdentities seen;
};

// One file of the archive, read only when libzip asks for its bytes: opened then, level by level from
// the item's open folder, each level and the file itself checked to be what the walk saw. So a file
// swapped for a link, a pipe or another file after the walk is never read, and no more than a few
// descriptors are open at any time however many files the archive holds.
struct FileSource {
    std::shared_ptr<const Zipped> item;
    QByteArray relative; // empty: the item itself is the file
    platform::FileIdentity identity;
    std::optional<ToolFailure> *refusal;
    platform::FileDescriptor file;
    zip_error_t error;

    int fail(int errorNumber, bool changed)
    {
        if (!*refusal) {
            const platform::TreeTrouble trouble { relative, errorNumber };
            // What changed is said of the item named: the name an entry inside had for the moment may be
            // another program's.
            *refusal = changed ? changedWhileZipped(item->shown)
                               : unreadableFailure(item->shown, trouble, QString::fromLatin1(notWhole));
        }
        libzip().errorSet(&error, ZIP_ER_OPEN, errorNumber);
        return -1;
    }

    // Opens the file as the walk saw it; -1 (the refusal set) when it is not there as such.
    int open()
    {
        if (file)
            return 0;
        const auto same = [](int descriptor, const platform::FileIdentity &expected, mode_t kind) {
            struct stat facts { };
            return ::fstat(descriptor, &facts) == 0 && (facts.st_mode & S_IFMT) == kind
                && platform::identityOf(facts) == expected;
        };
        const QList<QByteArray> names = relative.isEmpty() ? QList<QByteArray>() : relative.split('/');
        platform::FileDescriptor folder(::fcntl(item->folder->descriptor(), F_DUPFD_CLOEXEC, 0));
        QByteArray name = item->name;
        QByteArray reached;
        for (qsizetype level = 0; level < names.size(); ++level) {
            folder = platform::FileDescriptor(
                ::openat(folder.get(), name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            if (!folder)
                return fail(errno, errno == ELOOP || errno == ENOTDIR || errno == ENOENT);
            if (!same(folder.get(), item->seen.value(reached).identity, S_IFDIR))
                return fail(ENOENT, true);
            name = names[level];
            reached = reached.isEmpty() ? name : reached + '/' + name;
        }
        platform::FileDescriptor opened(::openat(folder.get(), name.constData(),
                                                 O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        if (!opened)
            return fail(errno, errno == ELOOP || errno == ENXIO || errno == ENOENT);
        if (!same(opened.get(), identity, S_IFREG))
            return fail(ENOENT, true);
        ::fcntl(opened.get(), F_SETFL, ::fcntl(opened.get(), F_GETFL) & ~O_NONBLOCK);
        file = std::move(opened);
        return 0;
    }

    static zip_int64_t callback(void *state, void *data, zip_uint64_t length, zip_source_cmd_t command)
    {
        auto *source = static_cast<FileSource *>(state);
        switch (command) {
        case ZIP_SOURCE_OPEN:
            return source->open();
        case ZIP_SOURCE_READ: {
            for (;;) {
                const ssize_t read
                    = ::read(source->file.get(), data, size_t(std::min<zip_uint64_t>(length, 1 << 20)));
                if (read >= 0)
                    return read;
                if (errno != EINTR)
                    return source->fail(errno, false);
            }
        }
        case ZIP_SOURCE_CLOSE:
            source->file.reset();
            return 0;
        case ZIP_SOURCE_STAT: {
            if (length < sizeof(zip_stat_t))
                return -1;
            libzip().statInit(static_cast<zip_stat_t *>(data));
            return sizeof(zip_stat_t);
        }
        case ZIP_SOURCE_ERROR:
            return libzip().errorToData(&source->error, data, length);
        case ZIP_SOURCE_FREE:
            libzip().errorFini(&source->error);
            delete source;
            return 0;
        case ZIP_SOURCE_SUPPORTS:
            return libzip().sourceMakeCommandBitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                                    ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
        default:
            libzip().errorSet(&source->error, ZIP_ER_OPNOTSUPP, 0);
            return -1;
        }
    }
};

// One archive being built in memory.
class ZipWriter {
public:
    ZipWriter()
    {
        if (!loadedZipLibrary()) {
            m_failure = QStringLiteral("the library that writes zip archives (libzip) cannot be loaded");
            return;
        }
        zip_error_t error;
        libzip().errorInit(&error);
        m_buffer = libzip().sourceBufferCreate(nullptr, 0, 0, &error);
        if (m_buffer) {
            libzip().sourceKeep(m_buffer);
            m_archive = libzip().openFromSource(m_buffer, ZIP_TRUNCATE, &error);
        }
        if (!m_archive)
            m_failure = QString::fromUtf8(libzip().errorStrerror(&error));
        libzip().errorFini(&error);
    }
    ~ZipWriter()
    {
        if (m_archive)
            libzip().discard(m_archive);
        if (m_buffer)
            libzip().sourceFree(m_buffer);
    }
    ZipWriter(const ZipWriter &) = delete;
    ZipWriter &operator=(const ZipWriter &) = delete;

    bool ok() const { return m_failure.isEmpty() && !m_refusal; }
    const QString &failure() const { return m_failure; }
    const std::optional<ToolFailure> &refusal() const { return m_refusal; }
    // The entries that are neither files, folders nor links, left out, as the archive names them.
    const QStringList &leftOut() const { return m_leftOut; }
    // Ends the archive with a refusal (the first one given stays).
    void refuse(const ToolFailure &refusal)
    {
        if (!m_refusal)
            m_refusal = refusal;
    }

    // The entry `name` of the open folder `folder` and, for a folder, everything inside it, under the
    // entry name `entry` (the file system's bytes). Everything is read through open folders and never
    // through a link. With `expected`, the entry must be that folder (an allowed folder zipped itself).
    void addTree(const platform::FolderRef &folder, const QByteArray &name, const QString &shown,
                 const QByteArray &entry,
                 const std::optional<platform::FileIdentity> &expected = std::nullopt)
    {
        if (!ok())
            return;
        auto item = std::make_shared<Zipped>(Zipped { folder, name, shown, {} });
        m_items.append(item);
        struct stat facts { };
        if (::fstatat(folder->descriptor(), name.constData(), &facts, AT_SYMLINK_NOFOLLOW) != 0)
            return refuse(errno == ENOENT
                              ? changedWhileZipped(shown)
                              : unreadableFailure(shown, { {}, errno }, QString::fromLatin1(notWhole)));
        if (expected && platform::identityOf(facts) != *expected)
            return refuse(changedWhileZipped(shown));
        item->seen.insert({}, platform::seenOf(facts));
        if (!addEntry(item, {}, entry, facts) || !S_ISDIR(facts.st_mode))
            return;
        const platform::FileDescriptor top(::openat(folder->descriptor(), name.constData(),
                                                    O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        struct stat opened { };
        if (!top || ::fstat(top.get(), &opened) != 0
            || platform::identityOf(opened) != platform::identityOf(facts))
            return refuse(changedWhileZipped(shown));
        std::optional<platform::TreeTrouble> unreadable;
        platform::walkFolder(
            top.get(),
            [&](const QByteArray &relative, const struct stat &entryFacts, int parent,
                const QByteArray &entryName) {
                item->seen.insert(relative, platform::seenOf(entryFacts));
                m_linkFolder = parent;
                m_linkName = entryName;
                const bool added = addEntry(item, relative, entry + '/' + relative, entryFacts);
                return added ? platform::WalkStep::into : platform::WalkStep::stop;
            },
            &unreadable);
        // A folder inside gone, or no longer the one listed, when it was entered: the item changed.
        const bool changed = unreadable
            && (unreadable->error == ENOENT || unreadable->error == ELOOP || unreadable->error == ENOTDIR);
        if (unreadable && ok())
            refuse(changed ? changedWhileZipped(shown)
                           : unreadableFailure(shown, *unreadable, QString::fromLatin1(notWhole)));
    }

    // A folder entry of its own, made now.
    void addFolder(const QByteArray &name)
    {
        if (!ok())
            return;
        const zip_int64_t index = libzip().dirAdd(m_archive, name.constData(), encodingOf(name));
        if (index < 0)
            return fail(name, QString::fromUtf8(libzip().strerror(m_archive)));
        struct stat facts { };
        facts.st_mode = S_IFDIR | 0755;
        facts.st_mtime = ::time(nullptr);
        setAttributes(index, facts);
    }

    // The finished archive's bytes.
    QByteArray finish()
    {
        if (!ok())
            return {};
        const int closed = libzip().close(m_archive);
        if (m_refusal)
            return {};
        if (closed != 0) {
            fail({}, QString::fromUtf8(libzip().strerror(m_archive)));
            return {};
        }
        m_archive = nullptr;
        // Each file was the one the walk saw; the walk itself must have seen each item whole, which a
        // listing taken while entries were renamed need not have.
        for (const std::shared_ptr<Zipped> &item : std::as_const(m_items)) {
            if (!platform::isAsCopied(item->folder->descriptor(), item->name, item->seen)) {
                refuse(changedWhileZipped(item->shown));
                return {};
            }
        }
        zip_stat_t stat;
        libzip().statInit(&stat);
        if (libzip().sourceStat(m_buffer, &stat) != 0 || libzip().sourceOpen(m_buffer) != 0) {
            fail({}, QString::fromUtf8(libzip().errorStrerror(libzip().sourceError(m_buffer))));
            return {};
        }
        QByteArray bytes(qsizetype(stat.size), Qt::Uninitialized);
        const zip_int64_t read = libzip().sourceRead(m_buffer, bytes.data(), stat.size);
        libzip().sourceClose(m_buffer);
        if (read != zip_int64_t(stat.size)) {
            fail({}, QStringLiteral("the archive could not be read back"));
            return {};
        }
        return bytes;
    }

private:
    // The first failure, naming the entry it met when there was one.
    void fail(const QByteArray &entry, const QString &reason)
    {
        if (m_failure.isEmpty())
            m_failure = entry.isEmpty() ? reason : shownName(entry) + QStringLiteral(": ") + reason;
    }
    // A name is stored as its bytes: marked UTF-8 when it is (a leading byte-order mark kept), else
    // unmarked, which unzip on this computer makes again byte for byte. libzip refuses a name marked UTF-8
    // that holds a control character other than a tab or a line end (EINVAL), so such a name goes unmarked
    // too.
    static zip_flags_t encodingOf(const QByteArray &name)
    {
        const bool control = std::any_of(name.begin(), name.end(), [](char each) {
            const auto byte = static_cast<unsigned char>(each);
            return byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r';
        });
        return !control && platform::fileNameText(name) ? ZIP_FL_ENC_UTF_8 : ZIP_FL_ENC_CP437;
    }
    void setAttributes(zip_int64_t index, const struct stat &facts)
    {
        libzip().fileSetExternalAttributes(m_archive, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX,
                                           zip_uint32_t(facts.st_mode & 0177777) << 16);
        libzip().fileSetMtime(m_archive, zip_uint64_t(index), facts.st_mtime, 0);
    }

    // The link's own text, read from the link held open, so it is the text of the link the walk saw.
    bool linkText(const std::shared_ptr<Zipped> &item, const QByteArray &relative, const struct stat &facts,
                  QByteArray *text)
    {
        const int folder = relative.isEmpty() ? item->folder->descriptor() : m_linkFolder;
        const QByteArray &name = relative.isEmpty() ? item->name : m_linkName;
        bool changed = false;
        std::optional<QByteArray> read = platform::heldLinkText(folder, name, facts, &changed);
        if (!read) {
            refuse(changed
                       ? changedWhileZipped(item->shown)
                       : unreadableFailure(item->shown, { relative, errno }, QString::fromLatin1(notWhole)));
            return false;
        }
        *text = std::move(*read);
        return true;
    }

    bool addEntry(const std::shared_ptr<Zipped> &item, const QByteArray &relative, const QByteArray &entry,
                  const struct stat &facts)
    {
        const zip_flags_t encoding = encodingOf(entry);
        zip_int64_t index = -1;
        if (S_ISDIR(facts.st_mode)) {
            index = libzip().dirAdd(m_archive, entry.constData(), encoding);
        } else if (S_ISLNK(facts.st_mode)) {
            // Stored as the link it is: its text, with the link's mode, so unzip makes the link again.
            QByteArray target;
            if (!linkText(item, relative, facts, &target))
                return false;
            m_links.append(target);
            zip_source_t *source = libzip().sourceBuffer(m_archive, m_links.last().constData(),
                                                         zip_uint64_t(target.size()), 0);
            index = source ? libzip().fileAdd(m_archive, entry.constData(), source, encoding) : -1;
            if (source && index < 0)
                libzip().sourceFree(source);
            if (index >= 0)
                libzip().setFileCompression(m_archive, zip_uint64_t(index), ZIP_CM_STORE, 0);
        } else if (S_ISREG(facts.st_mode)) {
            auto *state = new FileSource { item, relative, platform::identityOf(facts), &m_refusal, {}, {} };
            libzip().errorInit(&state->error);
            zip_source_t *source = libzip().sourceFunction(m_archive, &FileSource::callback, state);
            if (!source) {
                libzip().errorFini(&state->error);
                delete state;
            }
            index = source ? libzip().fileAdd(m_archive, entry.constData(), source, encoding) : -1;
            if (source && index < 0)
                libzip().sourceFree(source);
            if (index >= 0)
                libzip().setFileCompression(m_archive, zip_uint64_t(index), ZIP_CM_DEFLATE,
                                            MakeZipTool::level);
        } else {
            // Pipes, sockets and devices hold nothing to keep; the answer names them.
            m_leftOut.append(shownName(entry));
            return true;
        }
        if (index < 0) {
            fail(entry, QString::fromUtf8(libzip().strerror(m_archive)));
            return false;
        }
        setAttributes(index, facts);
        return true;
    }

    zip_source_t *m_buffer = nullptr;
    zip_t *m_archive = nullptr;
    QList<std::shared_ptr<Zipped>> m_items;
    QList<QByteArray> m_links; // link texts, kept until the archive is closed
    QStringList m_leftOut;
    QString m_failure;
    std::optional<ToolFailure> m_refusal;
    // The folder and name of the entry being walked, for reading a link's text.
    int m_linkFolder = -1;
    QByteArray m_linkName;
};

// The name without its last extension ("Handover.zip" gives "Handover").
QString withoutExtension(const QString &name)
{
    const QString extension = platform::extensionOf(name);
    return extension.isEmpty() ? name : name.left(name.size() - extension.size() - 1);
}

// What the answer says of the entries a ZIP cannot hold.
QString leftOutNote(const QStringList &names)
{
    if (names.isEmpty())
        return {};
    return QStringLiteral(" Left out: ") + nameList(names, 6)
        + (names.size() == 1 ? QStringLiteral(", a named pipe, socket or device, which holds")
                             : QStringLiteral(", named pipes, sockets or devices, which hold"))
        + QStringLiteral(" nothing a ZIP can keep.");
}

} // namespace

MakeZipTool::MakeZipTool(CloudFiles cloud)
    : m_spec(
        QStringLiteral("make_zip"), QStringLiteral("files"),
        QStringLiteral(
            "Make a ZIP archive of a folder or of files, as the file manager's Compress does. The items stay "
            "as they are."),
        QStringLiteral("Make a ZIP"),
        { { QStringLiteral("paths"),
            QStringLiteral("The folder or the files to zip, each as a path ending in its own name, e.g. "
                           "Desktop/Tidewick Handover"),
            ParameterRole::existingItem,
            false,
            true,
            false,
            {} },
          { QStringLiteral("path"),
            QStringLiteral("Where the archive goes, as a path ending in its name, e.g. Desktop/Tidewick "
                           "Handover.zip"),
            ParameterRole::newPath,
            false,
            false,
            false,
            {} } },
        { Effect::writes }, RiskTier::reversibleWrite, Provenance::personal, true,
        { QStringLiteral("zip"), QStringLiteral("compress") }, {}, {}, std::nullopt)
    , m_cloud(std::move(cloud))
{
}

quint64 MakeZipTool::totalBytes(const QList<PathDoor::Item> &items,
                                std::optional<std::pair<QString, platform::TreeTrouble>> *unreadable)
{
    quint64 total = 0;
    const auto trouble = [&](const QString &path, const platform::TreeTrouble &found) {
        if (unreadable && !*unreadable)
            *unreadable = std::pair { path, found };
    };
    for (const PathDoor::Item &item : items) {
        // Counted as the archive reads it: one folder named through a link as the folder it leads to,
        // anything else as the entry of its folder, through open folders and never through a link.
        const QString path = items.size() == 1 && item.isFolder && item.isLink
            ? platform::realPath(item.path).value_or(item.path)
            : item.path;
        auto opened = platform::openFolderRefusingLinks(platform::parentPath(path));
        if (const int *error = std::get_if<int>(&opened)) {
            trouble(item.path, { {}, *error });
            continue;
        }
        const int folder = std::get<platform::FolderRef>(opened)->descriptor();
        const QByteArray name = QFile::encodeName(platform::itemName(path));
        struct stat facts { };
        if (::fstatat(folder, name.constData(), &facts, AT_SYMLINK_NOFOLLOW) != 0) {
            trouble(item.path, { {}, errno });
            continue;
        }
        if (!S_ISDIR(facts.st_mode)) {
            total += S_ISREG(facts.st_mode) ? quint64(std::max<off_t>(facts.st_size, 0)) : 0;
            continue;
        }
        const platform::FileDescriptor top(
            ::openat(folder, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        struct stat held { };
        if (!top || ::fstat(top.get(), &held) != 0 || held.st_dev != facts.st_dev
            || held.st_ino != facts.st_ino) {
            trouble(item.path, { {}, top ? ENOENT : errno });
            continue;
        }
        std::optional<platform::TreeTrouble> walked;
        platform::walkFolder(
            top.get(),
            [&](const QByteArray &, const struct stat &entry, int, const QByteArray &) {
                if (S_ISREG(entry.st_mode))
                    total += quint64(std::max<off_t>(entry.st_size, 0));
                return platform::WalkStep::into;
            },
            &walked);
        if (walked)
            trouble(item.path, *walked);
    }
    return total;
}

Expected<MakeZipTool::Plan, ToolFailure> MakeZipTool::makePlan(const ToolCall &call, const Scope &scope) const
{
    const PathDoor door(scope);
    const auto arguments = Arguments::make(call, m_spec);
    if (!arguments)
        return unexpected(arguments.error());
    const auto paths = arguments->textList(QStringLiteral("paths"));
    if (!paths)
        return unexpected(paths.error());
    Plan plan;
    for (const QString &path : *paths) {
        const auto item = door.existingItem(path, PathDoor::Want::fileOrFolder);
        if (!item)
            return unexpected(item.error());
        // A pipe, socket or device holds nothing to keep: zipping one would store an empty entry.
        if (platform::isSpecialFile(item->path))
            return unexpected(ToolFailure {
                Kind::invalid,
                door.shownPath(item->path)
                    + QStringLiteral(" is a named pipe, socket or device, not a file or folder, so "
                                     "it cannot be zipped.") });
        if (const auto local = requireLocal(*item, door, QStringLiteral("Zipping"), m_cloud); !local)
            return unexpected(local.error());
        plan.items.append(*item);
    }
    const auto given = arguments->requiredText(QStringLiteral("path"));
    if (!given)
        return unexpected(given.error());
    QString path = *given;
    if (!path.toLower().endsWith(QStringLiteral(".zip")))
        path += QStringLiteral(".zip");
    const auto place = door.placeForNew(path);
    if (!place)
        return unexpected(place.error());
    if (const auto *taken = std::get_if<PathDoor::Item>(&*place))
        return unexpected(
            ToolFailure { Kind::precondition,
                          door.shownPath(taken->path)
                              + QStringLiteral(" already exists, so the archive cannot take that name. "
                                               "Choose another name.") });
    const auto &missing = std::get<PathDoor::NewPlace>(*place);
    if (missing.names.size() > 1)
        return unexpected(ToolFailure {
            Kind::invalid, QStringLiteral("The archive goes into a folder that is already there.") });
    plan.target = platform::joinPath(missing.folder, missing.names.first());
    // A total that leaves out what could not be read is not the items' size, and a ZIP of them would not
    // be whole.
    std::optional<std::pair<QString, platform::TreeTrouble>> unreadable;
    const quint64 total = totalBytes(plan.items, &unreadable);
    // Gone from where it was a moment ago, or no longer the folder listed: the item changed meanwhile.
    if (unreadable) {
        const int error = unreadable->second.error;
        const QString shown = door.shownPath(unreadable->first);
        return unexpected(error == ENOENT || error == ELOOP || error == ENOTDIR
                              ? changedWhileZipped(shown)
                              : unreadableFailure(shown, unreadable->second, QString::fromLatin1(notWhole)));
    }
    if (total > largestTotal)
        return unexpected(ToolFailure { Kind::refused,
                                        QStringLiteral("That is ") + byteCountText(total)
                                            + QStringLiteral(" to zip, more than Orvane zips in one go (")
                                            + byteCountText(largestTotal)
                                            + QStringLiteral("). In the file manager, select it, then choose "
                                                             "Compress in the right-click menu.") });
    const QString label = plan.items.size() == 1
        ? platform::itemName(plan.items.first().path)
        : QString::number(plan.items.size()) + QStringLiteral(" items");
    plan.will = QStringLiteral("Make ") + platform::itemName(plan.target) + QStringLiteral(" from ") + label;
    plan.did = QStringLiteral("Made ") + door.shownPath(plan.target) + QStringLiteral(" from ") + label;
    return plan;
}

Expected<QByteArray, ToolFailure> MakeZipTool::archive(const QList<PathDoor::Item> &items,
                                                       const QString &archiveName, const PathDoor *door,
                                                       QStringList *leftOut)
{
    ZipWriter writer;
    // Each item's folder opened without following links and, with a door, judged where it is; the item
    // is then read from that open folder. One folder named through a link is zipped as the folder the
    // link leads to, found by its real path.
    const auto add = [&](const PathDoor::Item &item, const QByteArray &entry, bool follow) {
        const QString path
            = follow && item.isLink ? platform::realPath(item.path).value_or(item.path) : item.path;
        const QString shown = door ? door->shownPath(item.path) : item.path;
        const QString verb = QStringLiteral("zip ") + platform::itemName(item.path);
        if (door && door->isAllowed(path) && !door->isAllowed(platform::parentPath(path))) {
            // An allowed folder itself, whose folder is none: reached as the allowed folder it is, and read
            // from the folder holding it only while that entry is still it.
            const auto held = FileSteps::heldFolder(path, *door, verb);
            if (!held)
                return writer.refuse(held.error());
            const QString above = platform::parentPath(path);
            auto opened = platform::openFolderRefusingLinks(above);
            if (const int *error = std::get_if<int>(&opened))
                return writer.refuse(
                    *error == ELOOP || *error == ENOTDIR || *error == ENOENT
                        ? ToolFailure { Kind::precondition,
                                        FileSteps::folderChanged(verb, door->shownPath(above)) }
                        : fileFailure(platform::SystemError { *error }, verb));
            return writer.addTree(std::get<platform::FolderRef>(opened),
                                  QFile::encodeName(platform::itemName(path)), shown, entry,
                                  (*held)->identity());
        }
        if (door) {
            const auto spot = FileSteps::spotOf(path, *door, verb);
            if (!spot)
                return writer.refuse(spot.error());
            return writer.addTree(spot->folder, spot->name, shown, entry);
        }
        auto opened = platform::openFolderRefusingLinks(platform::parentPath(path));
        if (const int *error = std::get_if<int>(&opened))
            return writer.refuse(fileFailure(platform::SystemError { *error }, verb));
        writer.addTree(std::get<platform::FolderRef>(opened), QFile::encodeName(platform::itemName(path)),
                       shown, entry);
    };
    if (items.size() == 1 && items.first().isFolder) {
        // One folder (or a link to one) is zipped as that folder.
        add(items.first(), QFile::encodeName(platform::itemName(items.first().path)), true);
    } else {
        // Anything else goes into a folder named like the archive, each item under its own name or,
        // when a name is taken whatever its letter case, the next numbered one ("Notes 2.txt").
        const QByteArray folder = withoutExtension(archiveName).toUtf8();
        writer.addFolder(folder);
        QSet<QString> taken;
        for (const PathDoor::Item &item : items) {
            const QByteArray name = QFile::encodeName(platform::itemName(item.path));
            QByteArray entry;
            for (int attempt = 1; entry.isEmpty() || taken.contains(shownName(entry).toLower()); ++attempt)
                entry = platform::trashNames::candidate(name, attempt);
            taken.insert(shownName(entry).toLower());
            add(item, folder + '/' + entry, false);
        }
    }
    const QByteArray bytes = writer.finish();
    if (writer.refusal())
        return unexpected(*writer.refusal());
    if (!writer.ok() || !bytes.startsWith("PK"))
        return unexpected(
            ToolFailure { Kind::transient,
                          QStringLiteral("The system could not make the ZIP")
                              + (writer.failure().isEmpty() ? QStringLiteral(".")
                                                            : QStringLiteral(": ") + writer.failure()) });
    if (leftOut)
        *leftOut = writer.leftOut();
    return bytes;
}

QCoro::Task<Expected<QList<Change>, ToolError>> MakeZipTool::planCall(ToolCall call, ToolContext context)
{
    return offloadTask(Quality::userInitiated,
                       [tool = *this, call = std::move(call),
                        scope = context.scope]() -> Expected<QList<Change>, ToolError> {
                           const auto plan = tool.makePlan(call, scope);
                           if (!plan)
                               return unexpected(plan.error());
                           Change change;
                           change.id = QUuid::createUuid();
                           change.kind = Change::Kind::created;
                           change.path = plan->target;
                           change.summary = plan->will;
                           return QList<Change> { change };
                       });
}

QCoro::Task<Expected<ToolResult, ToolError>> MakeZipTool::runCall(ToolCall call, ToolContext context)
{
    return offloadTask(Quality::userInitiated,
                       [tool = *this, call = std::move(call), context = std::move(context)] {
                           return tool.runHere(call, context);
                       });
}

Expected<ToolResult, ToolError> MakeZipTool::runHere(const ToolCall &call, const ToolContext &context) const
{
    if (context.cancel.isCancelled())
        return unexpected(ToolError::cancelled());
    const auto plan = makePlan(call, context.scope);
    if (!plan)
        return unexpected(plan.error());
    const PathDoor door(context.scope);
    QStringList leftOut;
    auto bytes = archive(plan->items, platform::itemName(plan->target), &door, &leftOut);
    if (!bytes)
        return unexpected(bytes.error());
    const FileStep step { FileStep::Write { plan->target, std::move(*bytes) }, Change::Kind::created,
                          plan->will, plan->did, std::nullopt };
    const auto ran = FileSteps::run({ step }, context);
    if (!ran)
        return unexpected(ran.error());
    ToolResult result;
    result.digest = plan->did + u'.' + leftOutNote(leftOut);
    result.changes = ran->changes;
    result.undo = ran->undo;
    return result;
}

} // namespace orvane::tools

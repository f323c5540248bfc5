#include "OrvaneTools/FileTools/MakeZipTool.h"

#include "OrvaneCore/Wording.h"
#include "OrvaneSpec/Concurrency/Offload.h"
#include "OrvaneTools/FileTools/FileSteps.h"
#include "OrvaneTools/Files/LocalOnly.h"
#include "OrvaneTools/Wording/Arguments.h"
#include "Platform/FileNames.h"
#include "Platform/FileTree.h"
#include "Platform/Paths.h"
#include "Platform/SystemError.h"
#include "Platform/TrashNames.h"

#include <QFile>
#include <QSet>
#include <QUuid>

#include <ctime>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

namespace orvane::tools {

namespace {

using Kind = ToolFailure::Kind;

// One archive being built in memory.
class ZipWriter {
public:
    ZipWriter()
    {
        zip_error_t error;
        zip_error_init(&error);
        m_buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
        if (m_buffer) {
            zip_source_keep(m_buffer);
            m_archive = zip_open_from_source(m_buffer, ZIP_TRUNCATE, &error);
        }
        if (!m_archive)
            m_failure = QString::fromUtf8(zip_error_strerror(&error));
        zip_error_fini(&error);
    }
    ~ZipWriter()
    {
        if (m_archive)
            zip_discard(m_archive);
        if (m_buffer)
            zip_source_free(m_buffer);
    }
    ZipWriter(const ZipWriter &) = delete;
    ZipWriter &operator=(const ZipWriter &) = delete;

    bool ok() const { return m_failure.isEmpty(); }
    const QString &failure() const { return m_failure; }

    // The item at `path` and, for a folder, everything inside it, under the entry name `name`.
    void addTree(const QString &path, const QString &name, bool followTop)
    {
        if (!ok())
            return;
        struct stat facts { };
        const QByteArray native = QFile::encodeName(path);
        if ((followTop ? ::stat(native.constData(), &facts) : ::lstat(native.constData(), &facts)) != 0)
            return fail(platform::SystemError::last().text());
        addEntry(path, name, facts);
        if (S_ISDIR(facts.st_mode)) {
            platform::walkTree(path, [&](const QString &relative, const struct stat &entry) {
                addEntry(platform::joinPath(path, relative), name + u'/' + relative, entry);
                return ok() ? platform::WalkStep::into : platform::WalkStep::stop;
            });
        }
    }

    // A folder entry of its own, made now.
    void addFolder(const QString &name)
    {
        if (!ok())
            return;
        const zip_int64_t index = zip_dir_add(m_archive, name.toUtf8().constData(), ZIP_FL_ENC_UTF_8);
        if (index < 0)
            return fail(QString::fromUtf8(zip_strerror(m_archive)));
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
        if (zip_close(m_archive) != 0) {
            fail(QString::fromUtf8(zip_strerror(m_archive)));
            return {};
        }
        m_archive = nullptr;
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_source_stat(m_buffer, &stat) != 0 || zip_source_open(m_buffer) != 0) {
            fail(QString::fromUtf8(zip_error_strerror(zip_source_error(m_buffer))));
            return {};
        }
        QByteArray bytes(qsizetype(stat.size), Qt::Uninitialized);
        const zip_int64_t read = zip_source_read(m_buffer, bytes.data(), stat.size);
        zip_source_close(m_buffer);
        if (read != zip_int64_t(stat.size)) {
            fail(QStringLiteral("the archive could not be read back"));
            return {};
        }
        return bytes;
    }

private:
    void fail(const QString &reason)
    {
        if (m_failure.isEmpty())
            m_failure = reason;
    }

    void setAttributes(zip_int64_t index, const struct stat &facts)
    {
        zip_file_set_external_attributes(m_archive, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX,
                                         zip_uint32_t(facts.st_mode & 0177777) << 16);
        zip_file_set_mtime(m_archive, zip_uint64_t(index), facts.st_mtime, 0);
    }

    void addEntry(const QString &path, const QString &name, const struct stat &facts)
    {
        const QByteArray entry = name.toUtf8();
        zip_int64_t index = -1;
        if (S_ISDIR(facts.st_mode)) {
            index = zip_dir_add(m_archive, entry.constData(), ZIP_FL_ENC_UTF_8);
        } else if (S_ISLNK(facts.st_mode)) {
            // Stored as the link it is: its text, with the link's mode, so unzip makes the link again.
            QByteArray target(4096, '\0');
            const ssize_t length
                = ::readlink(QFile::encodeName(path).constData(), target.data(), size_t(target.size()));
            if (length < 0)
                return fail(platform::SystemError::last().text());
            target.truncate(length);
            m_links.append(target);
            zip_source_t *source
                = zip_source_buffer(m_archive, m_links.last().constData(), zip_uint64_t(length), 0);
            index = source ? zip_file_add(m_archive, entry.constData(), source, ZIP_FL_ENC_UTF_8) : -1;
            if (source && index < 0)
                zip_source_free(source);
            if (index >= 0)
                zip_set_file_compression(m_archive, zip_uint64_t(index), ZIP_CM_STORE, 0);
        } else if (S_ISREG(facts.st_mode)) {
            zip_source_t *source = zip_source_file(m_archive, QFile::encodeName(path).constData(), 0, -1);
            index = source ? zip_file_add(m_archive, entry.constData(), source, ZIP_FL_ENC_UTF_8) : -1;
            if (source && index < 0)
                zip_source_free(source);
            if (index >= 0)
                zip_set_file_compression(m_archive, zip_uint64_t(index), ZIP_CM_DEFLATE, MakeZipTool::level);
        } else {
            return; // devices, sockets and pipes are not archived
        }
        if (index < 0)
            return fail(QString::fromUtf8(zip_strerror(m_archive)));
        setAttributes(index, facts);
    }

    zip_source_t *m_buffer = nullptr;
    zip_t *m_archive = nullptr;
    QList<QByteArray> m_links; // link texts, kept until the archive is closed
    QString m_failure;
};

// The name without its last extension ("Handover.zip" gives "Handover").
QString withoutExtension(const QString &name)
{
    const QString extension = platform::extensionOf(name);
    return extension.isEmpty() ? name : name.left(name.size() - extension.size() - 1);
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

quint64 MakeZipTool::totalBytes(const QList<PathDoor::Item> &items)
{
    quint64 total = 0;
    for (const PathDoor::Item &item : items) {
        struct stat facts { };
        if (::stat(QFile::encodeName(item.path).constData(), &facts) != 0)
            continue;
        if (!S_ISDIR(facts.st_mode)) {
            total += quint64(std::max<off_t>(facts.st_size, 0));
            continue;
        }
        platform::walkTree(item.path, [&](const QString &, const struct stat &entry) {
            if (S_ISREG(entry.st_mode))
                total += quint64(std::max<off_t>(entry.st_size, 0));
            return platform::WalkStep::into;
        });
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
    if (const quint64 total = totalBytes(plan.items); total > largestTotal)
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
                                                       const QString &archiveName)
{
    ZipWriter writer;
    if (items.size() == 1 && items.first().isFolder) {
        // One folder (or a link to one) is zipped as that folder.
        writer.addTree(items.first().path, platform::itemName(items.first().path), true);
    } else {
        // Anything else goes into a folder named like the archive, each item under its own name or,
        // when a name is taken whatever its letter case, the next numbered one ("Notes 2.txt").
        const QString folder = withoutExtension(archiveName);
        writer.addFolder(folder);
        QSet<QString> taken;
        for (const PathDoor::Item &item : items) {
            const QByteArray name = QFile::encodeName(platform::itemName(item.path));
            QString entry;
            for (int attempt = 1; entry.isEmpty() || taken.contains(entry.toLower()); ++attempt)
                entry = QFile::decodeName(platform::trashNames::candidate(name, attempt));
            taken.insert(entry.toLower());
            writer.addTree(item.path, folder + u'/' + entry, false);
        }
    }
    const QByteArray bytes = writer.finish();
    if (!writer.ok() || !bytes.startsWith("PK"))
        return unexpected(
            ToolFailure { Kind::transient,
                          QStringLiteral("The system could not make the ZIP")
                              + (writer.failure().isEmpty() ? QStringLiteral(".")
                                                            : QStringLiteral(": ") + writer.failure()) });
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
                       [tool = *this, call = std::move(call),
                        context = std::move(context)]() -> Expected<ToolResult, ToolError> {
                           if (context.cancel.isCancelled())
                               return unexpected(ToolError::cancelled());
                           const auto plan = tool.makePlan(call, context.scope);
                           if (!plan)
                               return unexpected(plan.error());
                           auto bytes = archive(plan->items, platform::itemName(plan->target));
                           if (!bytes)
                               return unexpected(bytes.error());
                           const FileStep step { FileStep::Write { plan->target, std::move(*bytes) },
                                                 Change::Kind::created, plan->will, plan->did, std::nullopt };
                           const auto ran = FileSteps::run({ step }, context);
                           if (!ran)
                               return unexpected(ran.error());
                           ToolResult result;
                           result.digest = plan->did + u'.';
                           result.changes = ran->changes;
                           result.undo = ran->undo;
                           return result;
                       });
}

} // namespace orvane::tools

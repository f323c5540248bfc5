/*
 * Asks the platform's metadata index for files and passes them on as facts. run and probe both
 * check that there is an index and then take one of two shared passes, which limits how many index
 * calls the process makes at once. Apart from these, shape remembers what a content type is, and
 * the trace functions append lines to a log.
 */
#include "HomeLibrary/Spotlight.h"

#include "OrvaneCore/Mutex.h"
#include "Platform/ContentTypes.h"
#include "Platform/MetadataIndex.h"

#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QLocale>

#include <mutex>
#include <semaphore>

namespace orvane::library::spotlight {

namespace {

std::counting_semaphore<2> &gate()
{
    static std::counting_semaphore<2> semaphore(2);
    return semaphore;
}

// Released on every way out.
struct GatePass {
    // A third caller waits here until a pass is free. Copying is deleted because a copy would
    // release the same pass twice.
    GatePass() { gate().acquire(); }
    ~GatePass() { gate().release(); }
    GatePass(const GatePass &) = delete;
    GatePass &operator=(const GatePass &) = delete;
};

} // namespace

// Asked once and kept until the process ends.
bool hasIndex()
{
    static const bool exists = platform::metadataIndex::exists();
    return exists;
}

// None means no index or a failed query, false a partial result, true a complete one. Hits whose
// facts cannot be read are dropped without changing that. The pass is held while consumer runs, so
// consumer must not call run or probe: two such callers could wait for each other.
std::optional<bool> run(const QString &query, const QStringList &scopes, qint64 limit, double timeLimit,
                        const std::function<bool(const QString &)> &filter,
                        const std::function<void(Facts &&)> &consumer)
{
    if (!hasIndex())
        return std::nullopt;
    const GatePass pass;
    const std::optional<platform::metadataIndex::Hits> hits
        = platform::metadataIndex::runInFolders(query, scopes, limit, timeLimit);
    if (!hits)
        return std::nullopt;
    for (const QString &path : hits->paths)
        if (!filter || filter(path))
            if (std::optional<Facts> facts = Facts::read(path))
                consumer(std::move(*facts));
    return !hits->isPartial;
}

Probe probe(const QString &folder)
{
    if (!hasIndex())
        return Probe::emptyFinish;
    const GatePass pass;
    return platform::metadataIndex::isIndexed(folder) ? Probe::found : Probe::emptyFinish;
}

Shape shape(const QString &contentType)
{
    static Mutex<QHash<QString, Shape>> cache;
    const std::optional<Shape> known
        = cache.withLock([&](const QHash<QString, Shape> &c) -> std::optional<Shape> {
              const auto found = c.constFind(contentType);
              return found == c.cend() ? std::nullopt : std::optional<Shape>(*found);
          });
    // The lock is not held during the type lookup. Two threads may work out the same type, and
    // both store the same answer.
    if (known)
        return *known;
    Shape made;
    made.isFolder = contentType == u"public.folder" || contentType == u"public.volume";
    if (const std::optional<platform::ContentType> type = platform::ContentType::withIdentifier(contentType))
        made.isPackage = type->conformsTo(QStringLiteral("com.apple.package"));
    cache.withLock([&](QHash<QString, Shape> &c) { c.insert(contentType, made); });
    return made;
}

void trace(const std::function<QString()> &message)
{
    static const QString path = qEnvironmentVariable("ORVANE_LIBRARY_LOG");
    traceTo(path, message);
}

// message is called only when there is a path, and before the lock is taken, so it may itself
// trace.
void traceTo(const QString &path, const std::function<QString()> &message)
{
    if (path.isEmpty())
        return;
    static std::mutex lock;
    const double seconds = double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
    const QByteArray line
        = QByteArray::number(seconds, 'f', QLocale::FloatingPointShortest) + ' ' + message().toUtf8() + '\n';
    const std::lock_guard guard(lock);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Append))
        file.write(line);
}

} // namespace orvane::library::spotlight

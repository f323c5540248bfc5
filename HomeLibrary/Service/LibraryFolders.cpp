// Readings of one folder's own entries, exact and fresh for a folder the user is looking at.
#include "HomeLibrary/Service/Library.h"
#include "HomeLibrary/Service/LibraryCore.h"
#include "OrvaneSpec/Concurrency/Offload.h"
#include "Platform/FileNames.h"
#include "Platform/Paths.h"

#include <QDir>

namespace orvane::library {

namespace {

// The extension is lowered before it is compared, so "Movie.PART" counts as unfinished just as
// "movie.part" does.
bool isUnfinishedDownload(const QString &name)
{
    const QString extension = platform::extensionOf(name).toLower();
    return extension == u"download" || extension == u"crdownload" || extension == u"part"
        || extension == u"partial";
}

// Visits the folder's visible direct entries; a folder that cannot be listed has none.
template <typename Visit> void eachEntry(const QString &folder, Visit visit)
{
    const QDir dir(folder);
    // Hidden entries are left out because QDir::Hidden is not asked for, while QDir::System brings
    // in entries such as broken links. Sorting is left off since Ranked puts the entries in order
    // later.
    const QStringList names
        = dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System, QDir::NoSort);
    // The root already ends in a slash, so it is joined on its own: "tmp" in "/" becomes "/tmp",
    // not "//tmp".
    for (const QString &name : names)
        visit(folder == u"/" ? QString(u'/' + name) : QString(folder + u'/' + name), name);
}

} // namespace

namespace {

// The folder's entries with facts, passing `keep`, ranked by `order`.
template <typename Keep> QFuture<Ranked> rankEntries(QString path, qint64 limit, Order order, Keep keep)
{
    // Captures are copies because the work runs on a pool thread, apart from the frame that called
    // this.
    return offload(Quality::userInitiated, [path, limit, order, keep] {
        Ranked result(limit, order);
        eachEntry(path, [&](const QString &entry, const QString &name) {
            // The name is tested before the facts are read, so a name that `keep` turns away costs
            // no file access.
            if (!keep(name))
                return;
            // An entry whose facts cannot be read is passed over. With a limit below 1 nothing is
            // added, so the count stays 0 too, whereas Ranked::add alone would still count.
            if (const std::optional<Facts> facts = Facts::read(entry))
                if (limit >= 1)
                    result.add(*facts);
        });
        return result;
    });
}

} // namespace

QCoro::Task<QList<FileItem>> Library::itemsInFolder(QString folder, qint64 limit)
{
    const QString path = platform::resolvedPath(folder);
    // The scope judges the resolved path, the same one that is then listed. A folder outside it
    // gives an empty list, just like an empty folder.
    if (!m_core->scope.listsFolder(path))
        co_return QList<FileItem> {};
    QFuture<Ranked> rankedWork
        = rankEntries(path, limit, Order::newest(), [](const QString &) { return true; });
    Ranked ranked = co_await rankedWork;
    co_return ranked.finishItems();
}

QCoro::Task<QList<FileItem>> Library::arrivalsInFolder(QString folder, qint64 limit)
{
    const QString path = platform::resolvedPath(folder);
    if (!m_core->scope.listsFolder(path))
        co_return QList<FileItem> {};
    QFuture<Ranked> rankedWork = rankEntries(path, limit, Order::recentlyAdded(),
                                             [](const QString &name) { return !isUnfinishedDownload(name); });
    Ranked ranked = co_await rankedWork;
    co_return ranked.finishItems();
}

QCoro::Task<QList<FileItem>> Library::itemsDirectlyIn(SmartList list, QString folder, qint64 limit)
{
    // The worker's lambda holds its own share of the core, so the core outlives the work even if
    // the Library goes first.
    const std::shared_ptr<LibraryCore> core = m_core;
    // Entries are judged one at a time below, never against each other, so the duplicates list
    // gets no answer here.
    if (list == SmartList::duplicates)
        co_return QList<FileItem> {};
    const std::optional<SmartListDefinition> definition
        = SmartListDefinition::make(list, core->options.now(), core->options.calendar, core->scope.home());
    if (!definition)
        co_return QList<FileItem> {};
    const QString path = platform::resolvedPath(folder);
    if (!core->scope.listsFolder(path))
        co_return QList<FileItem> {};
    QFuture<Ranked> rankedWork = offload(Quality::userInitiated, [core, definition, path, limit] {
        Ranked result(limit, definition->order);
        ProjectMemory memory;
        memory.stopFolder = core->scope.home();
        eachEntry(path, [&](const QString &entry, const QString &) {
            if (!core->scope.contains(entry))
                return;
            const std::optional<Facts> facts = Facts::read(entry);
            // The rule is tried on the facts first, and only a file that matches goes on to
            // `admit` with the memory shared by this one listing.
            if (!facts || !definition->rule.matches(*facts))
                return;
            // Unlike the catalog's reading, a folder reading lists files whatever their file system.
            if (!definition->admit(*facts, memory, false))
                return;
            if (limit >= 1)
                result.add(*facts);
        });
        return result;
    });
    Ranked ranked = co_await rankedWork;
    co_return ranked.finishItems();
}

} // namespace orvane::library

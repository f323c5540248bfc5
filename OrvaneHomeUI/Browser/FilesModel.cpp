/*
 * Fills a page from the library and keeps its list, selection and header totals in step. load()
 * fetches by destination, sorts where the library was not given the order, stores the items,
 * prunes the selection and then chooses files that reveal() left waiting. watch() repeats that for
 * a folder after each change signal. Coroutines can outlive the model, so after each wait they
 * check the alive flag before using members.
 */
#include "OrvaneHomeUI/Browser/FilesModel.h"

#include "OrvaneHomeUI/Browser/FilesPageWords.h"
#include "OrvaneSpec/Concurrency/UnlessCancelled.h"
#include "OrvaneSpec/Library/LibraryProviding.h"

#include <QGuiApplication>

#include <algorithm>

namespace orvane::homeui {

FilesModel::~FilesModel()
{
    m_watching.cancel();
}

// The destination parameter is moved into the base class first, so the limit and the defaults
// below must read this->destination(); the parameter is already moved from.
FilesModel::FilesModel(HomeDestination destination, std::shared_ptr<LibraryProviding> library,
                       std::optional<KnownTotals> known, std::optional<qint64> limit,
                       std::shared_ptr<const ViewMemory> memory, QObject *parent)
    : FilePage(std::move(destination), std::move(memory), parent)
    , m_library(std::move(library))
    , m_known(known)
    , m_limit(limit.value_or(this->destination().is<HomeDestination::Kind>() ? kindLimit : otherLimit))
{
    readSettings(defaultLayout(this->destination()), defaultOrder(this->destination()));
    connect(this, &FilePage::itemsChanged, this, &FilesModel::wordsChanged);
    connect(this, &FilePage::orderChanged, this, &FilesModel::wordsChanged);
    // Needed besides itemsChanged: a first load that finds no files leaves the list equal to the
    // empty one it began with, and this signal alone then refreshes the words.
    connect(this, &FilesModel::hasLoadedChanged, this, &FilesModel::wordsChanged);
}

FileOrder FilesModel::defaultOrder(const HomeDestination &destination)
{
    if (destination.is<HomeDestination::Search>())
        return FileOrder::bestMatch;
    const auto *list = destination.as<HomeDestination::List>();
    if (!list)
        return FileOrder::newest;
    switch (list->list) {
    case SmartList::recents:
        return FileOrder::recentlyOpened;
    case SmartList::screenshots:
        return FileOrder::newest;
    case SmartList::oldScreenshots:
        return FileOrder::oldest;
    default:
        return FileOrder::largest;
    }
}

FileLayout FilesModel::defaultLayout(const HomeDestination &destination)
{
    if (const auto *kind = destination.as<HomeDestination::Kind>())
        return kind->kind == LibraryKind::images || kind->kind == LibraryKind::videos ? FileLayout::grid
                                                                                      : FileLayout::list;
    if (const auto *list = destination.as<HomeDestination::List>()) {
        const SmartList l = list->list;
        return l == SmartList::screenshots || l == SmartList::oldScreenshots || l == SmartList::bigOldVideos
            ? FileLayout::grid
            : FileLayout::list;
    }
    return FileLayout::list;
}

void FilesModel::setKnown(std::optional<KnownTotals> known)
{
    if (known == m_known)
        return;
    m_known = known;
    emit wordsChanged();
}

// With known totals the count decides: 1000 items listed of 4200 is cut. Without them a list that
// reaches the limit is taken as cut, since its length cannot tell whether more files follow.
bool FilesModel::isCut() const
{
    if (!m_hasLoaded)
        return false;
    if (m_known)
        return items().size() < m_known->count;
    return items().size() >= m_limit;
}

void FilesModel::setIsLoading(bool loading)
{
    if (loading == m_isLoading)
        return;
    m_isLoading = loading;
    emit isLoadingChanged();
}

QCoro::Task<QList<FileItem>> FilesModel::fetch()
{
    const HomeDestination &place = destination();
    // This query alone is given the page's order; the results of the others are sorted in load()
    // where needed.
    if (const auto *kind = place.as<HomeDestination::Kind>())
        return m_library->itemsOf(kind->kind, order().querySort(), m_limit);
    if (const auto *list = place.as<HomeDestination::List>())
        return m_library->itemsIn(list->list, m_limit);
    if (const auto *source = place.as<HomeDestination::Source>())
        return m_library->itemsFromSource(source->key, m_limit);
    if (const auto *folder = place.as<HomeDestination::Folder>())
        return m_library->itemsInFolder(folder->path, m_limit);
    return []() -> QCoro::Task<QList<FileItem>> { co_return QList<FileItem> {}; }();
}

QCoro::Task<> FilesModel::load(CancellationFlag task)
{
    const int generation = ++m_loads;
    setIsLoading(true);
    // An empty answer means the model was destroyed during the wait, so not even the loading flag
    // may be touched.
    const auto answer = co_await unlessCancelled(alive(), fetch());
    if (!answer)
        co_return; // the model is gone
    if (task.isCancelled()) {
        // Just the latest started load may clear the flag; an older one ending must not hide that
        // a newer one is still running.
        if (generation == m_loads)
            setIsLoading(false);
        co_return;
    }
    // Say loads 1 and 2 are running. If 2 answers first, m_applied is 2 and load 1 stops here. If
    // 1 answers first it is applied, and 2 replaces it later.
    if (m_applied >= generation)
        co_return; // a newer load was applied first
    m_applied = generation;

    QList<FileItem> result = *answer;
    // Kind pages were queried in their order, and for the others the library's own sequence is
    // taken as the default order, so sorting is left to a differing choice.
    if (!destination().is<HomeDestination::Kind>() && !(order() == defaultOrder(destination())))
        FileSorter::sort(result, order());
    setItems(std::move(result));
    const QStringList listed = listedPaths();
    changeSelection([&listed](FileSelection &s) { s.keepListed(listed); }, true);
    // A reading that lists none of the files waiting to be chosen leaves them waiting: it may have
    // started before they were put back, and the one their return starts lists them.
    if (m_pending
        && std::ranges::any_of(listed, [this](const QString &path) { return m_pending->contains(path); })) {
        // Emptied before revealing, so later loads do not choose the same files again.
        const QSet<QString> pending = *std::exchange(m_pending, std::nullopt);
        changeSelection([&](FileSelection &s) { s.reveal(pending, listed); }, true);
    }
    if (generation == m_loads)
        setIsLoading(false);
    if (!m_hasLoaded) {
        m_hasLoaded = true;
        emit hasLoadedChanged();
    }
}

QCoro::Task<> FilesModel::watch(CancellationFlag task)
{
    const auto *folder = destination().as<HomeDestination::Folder>();
    if (!folder)
        co_return;
    auto changes = m_library->changesInFolder(folder->path);
    // A copy kept by the coroutine itself, so it can still be asked once the model is gone.
    const CancellationFlag gone = alive();
    while (true) {
        const auto signal = co_await unlessCancelled(gone, changes.next());
        if (!signal || !*signal || task.isCancelled())
            co_return;
        // The next signal is awaited after this load ends, so loads started by one watch do not
        // overlap.
        co_await load(task);
        // load() also returns normally when the model has gone, so its return alone proves
        // nothing.
        if (gone.isCancelled())
            co_return;
    }
}

void FilesModel::startWatching()
{
    m_watching.cancel();
    // A cancelled flag stays with the old watch, which ends when it next checks; the new watch
    // needs a fresh one.
    m_watching = CancellationFlag();
    watch(m_watching);
}

void FilesModel::reveal(const QSet<QString> &paths)
{
    const QStringList listed = listedPaths();
    // Files the page does not list yet (put back from the Trash a moment ago, before the library read
    // the folder again) are chosen once a reading lists them.
    if (!m_hasLoaded
        || std::ranges::none_of(listed, [&](const QString &path) { return paths.contains(path); })) {
        // A later call replaces the waiting paths rather than adding to them.
        m_pending = paths;
        return;
    }
    changeSelection([&](FileSelection &s) { s.reveal(paths, listed); }, true);
}

// Both totals stop at zero: with 3 files and 500 bytes known, dropping one of 200 leaves 2 and
// 300, and dropping another of 400 leaves 1 and 0.
void FilesModel::takeAway(const QSet<QString> &paths)
{
    const QList<FileItem> dropped = dropItems(paths);
    if (dropped.isEmpty() || !m_known)
        return;
    KnownTotals left = *m_known;
    for (const FileItem &item : dropped) {
        left.count = std::max<qint64>(left.count - 1, 0);
        const quint64 size = quint64(std::max<qint64>(item.shownSize(), 0)); // as the library counts them
        left.bytes = left.bytes > size ? left.bytes - size : 0;
    }
    setKnown(left);
}

void FilesModel::orderWasSet()
{
    // The limit makes order matter for the query: the 1000 largest files of a kind are not the
    // 1000 newest, so these pages load again. Other queries take no order, so re-sorting the files
    // already held is enough.
    if (destination().is<HomeDestination::Kind>()) {
        load();
        return;
    }
    QList<FileItem> sorted = items();
    FileSorter::sort(sorted, order());
    setItems(std::move(sorted));
}

std::optional<QString> FilesModel::headerLine() const
{
    return words::headerLine({ destination(), items(), m_known, m_hasLoaded, isCut(), order() });
}

std::optional<QString> FilesModel::detail() const
{
    return words::detail(destination());
}

QString FilesModel::loadingText() const
{
    return words::loadingText(destination());
}

EmptyState FilesModel::emptyState() const
{
    // The path's state is looked up on every call, and for folder pages alone; other destinations
    // count as present.
    const auto *folder = destination().as<HomeDestination::Folder>();
    return words::emptyState(destination(),
                             folder ? words::folderState(folder->path) : words::FolderState::present,
                             { QGuiApplication::applicationDisplayName(), {} });
}

} // namespace orvane::homeui

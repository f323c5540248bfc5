/*
 * Reads the library and the storage overview in passes, holds what they bring as optional parts
 * and signals the parts that differ from those held. run() fills the page from a snapshot or a
 * reading, then follows the library's change signals; run() and read() share one reading at a time
 * through m_reading. A pass hands its parts to apply(), which compares and signals through
 * store(), then raises the generation and saves a snapshot. The model may be destroyed while a
 * coroutine is suspended, so the ones that use it after a co_await check a QPointer first.
 */
#include "OrvaneHomeUI/HomeModel/HomeModel.h"

#include "OrvaneHomeUI/HomeModel/HomeWords.h"
#include "OrvaneHomeUI/Sidebar/HomeSidebar.h"
#include "OrvaneQuonLive/Storage/StorageProviding.h"
#include "OrvaneSpec/Concurrency/Clock.h"
#include "OrvaneSpec/Concurrency/Offload.h"
#include "OrvaneSpec/Concurrency/ThreadMailbox.h"
#include "OrvaneSpec/Library/LibraryProviding.h"
#include "Platform/MemoryRelief.h"
#include "Platform/Paths.h"
#include "Platform/UserFolders.h"

#include <QPointer>

#include <algorithm>
#include <coroutine>
#include <vector>

namespace orvane::homeui {

// One reading (a pass and the passes asked for during it). Every caller that joins it waits for its
// end; the waiters resume from the event loop, never inside finish(). Main thread only.
class HomeModel::Reading {
public:
    void finish()
    {
        // Set before the waiters are posted: a wait() that comes later must not suspend, as
        // nothing would resume it.
        m_done = true;
        for (std::coroutine_handle<> waiter : std::exchange(m_waiters, {}))
            ThreadMailbox::current().post([waiter] { waiter.resume(); });
    }

    auto wait()
    {
        // Holds a bare pointer to the reading, so whoever awaits has to keep a shared_ptr to it
        // until resumed, as read() and run() do with a local; m_reading alone is not enough,
        // because readingLoop() resets it before finish().
        struct Awaiter {
            Reading *reading;
            bool await_ready() const { return reading->m_done; }
            void await_suspend(std::coroutine_handle<> waiter) { reading->m_waiters.push_back(waiter); }
            void await_resume() const { }
        };
        return Awaiter { this };
    }

private:
    bool m_done = false;
    std::vector<std::coroutine_handle<>> m_waiters;
};

namespace {

bool isTile(const CleanUpCard &card)
{
    return isCleanUp(card.list);
}

// Applies what one child of a pass brings, unless the model went away meanwhile.
template <typename PartType, typename Value>
QCoro::Task<> deliver(QPointer<HomeModel> model, QCoro::Task<Value> work)
{
    Value value = co_await work;
    if (model)
        model->apply(HomeModel::Part(PartType { std::move(value) }));
}

// The clean-up cards, then the freeable space of their lists, which starts as soon as they are in.
QCoro::Task<> deliverCleanUp(QPointer<HomeModel> model, QCoro::Task<QList<CleanUpCard>> work,
                             LibraryProviding *library, QStringList reach)
{
    // The full list as the library gave it; apply() filters and sorts a copy of its own, so the
    // freeable total is asked for all the cards, not just for the tiles.
    const QList<CleanUpCard> cards = co_await work;
    if (!model)
        co_return;
    model->apply(HomeModel::Part(HomeModel::CleanUpPart { cards }));
    const std::optional<quint64> freeable
        = co_await FreeableSpace::total(cards, *library, reach, FreeableSpace::homeLimit);
    if (model)
        model->apply(HomeModel::Part(HomeModel::FreeablePart { freeable }));
}

QCoro::Task<> deliverStorage(QPointer<HomeModel> model, live::StorageProviding *storage)
{
    std::optional<StorageOverview> overview = co_await storage->lastOverview();
    if (model)
        model->apply(
            HomeModel::Part(HomeModel::StoragePart { std::move(overview), storage->cleaningEnabled() }));
}

} // namespace

HomeModel::Options HomeModel::Options::make(const QString &home, std::optional<QStringList> locations,
                                            std::optional<QStringList> reach)
{
    Options options;
    // One trailing slash goes, so "/home/u/" becomes "/home/u"; a lone "/" stays, as chopping it
    // would leave an empty path.
    options.home = home.size() > 1 && home.endsWith(u'/') ? home.chopped(1) : home;
    const QStringList standard = platform::everydayFolders(platform::UserFolderPlaces::of(options.home));
    options.locations = locations.value_or(standard);
    // Only an absent list takes the standard folders: one that is given but empty stays empty,
    // here and for the locations. A folder without a real path is kept as it was given.
    for (const QString &folder : reach.value_or(standard))
        options.reach.append(platform::realPath(folder).value_or(folder));
    return options;
}

// Without a storage reader the storage part counts as read from the start; otherwise
// freeableTotal() would wait for it for ever.
HomeModel::HomeModel(LibraryProviding &library, live::StorageProviding *storage, Options options,
                     Clock &clock, QObject *parent)
    : QObject(parent)
    , m_library(library)
    , m_storage(storage)
    , m_options(std::move(options))
    , m_clock(clock)
    , m_storageRead(storage == nullptr)
    , m_sidebarPace([this] { emit sidebarChanged(); })
{
    // Unless storage is on demand, this starts a storage reading inside the constructor when there
    // is a reader, so that part may come in before run() has any picture.
    setStorageWanted(!m_options.storageOnDemand);
    m_sidebarPace.setPace(m_options.pace);
    // These are the parts sidebarSections() and knownTotals() draw on; another part used there
    // needs its signal here too. The flag is looked at when a signal comes, so a change outside a
    // pass is told without delay.
    for (auto changed : { &HomeModel::summaryChanged, &HomeModel::cleanUpChanged,
                          &HomeModel::largeFilesChanged, &HomeModel::sourcesChanged })
        connect(this, changed, this, [this] { m_sidebarPace.changed(m_isReading); });
}

HomeModel::~HomeModel() = default;

template <typename T, typename Signal> void HomeModel::store(T &member, T value, Signal changed)
{
    if (member == value)
        return;
    // Written before the signal goes out, so that a slot calling the getter finds the new value.
    member = std::move(value);
    emit(this->*changed)();
}

void HomeModel::apply(const Part &part)
{
    if (const auto *summary = std::get_if<SummaryPart>(&part)) {
        store(m_summary, std::optional(summary->summary), &HomeModel::summaryChanged);
    } else if (const auto *freeable = std::get_if<FreeablePart>(&part)) {
        // Stored even when it is none, so a total that could not be had takes the former figure
        // away.
        store(m_freeable, freeable->bytes, &HomeModel::freeableChanged);
    } else if (const auto *sources = std::get_if<SourcesPart>(&part)) {
        store(m_sources, std::optional(sources->groups), &HomeModel::sourcesChanged);
    } else if (const auto *recents = std::get_if<RecentsPart>(&part)) {
        store(m_recents, std::optional(recents->files), &HomeModel::recentsChanged);
    } else if (const auto *storage = std::get_if<StoragePart>(&part)) {
        // A part without an overview clears the space held before, yet still counts as read below.
        std::optional<RebuildableSpace> space;
        if (storage->overview)
            space = RebuildableSpace::make(*storage->overview, storage->cleaningEnabled);
        store(m_rebuildable, std::move(space), &HomeModel::rebuildableChanged);
        // Raised after the space is stored: freeableTotal() takes the flag as the sign that
        // m_rebuildable has been settled.
        store(m_storageRead, true, &HomeModel::storageReadChanged);
    } else if (const auto *cleanUp = std::get_if<CleanUpPart>(&part)) {
        QList<CleanUpCard> tiles;
        std::copy_if(cleanUp->cards.cbegin(), cleanUp->cards.cend(), std::back_inserter(tiles), isTile);
        // Largest first; cards of equal size go by name, so that they do not change places from
        // one reading to the next.
        std::stable_sort(tiles.begin(), tiles.end(), [](const CleanUpCard &a, const CleanUpCard &b) {
            if (a.bytes != b.bytes)
                return a.bytes > b.bytes;
            return toString(a.list) < toString(b.list);
        });
        QStringList names;
        for (const CleanUpCard &card : tiles)
            names.append(toString(card.list));
        // The order only grows: a name whose card has gone keeps its place for when the card
        // returns. It is stored before the tiles, so that a slot of cleanUpChanged finds the name
        // of each tile in it.
        store(m_cleanUpOrder, mergedOrder(names, m_cleanUpOrder), &HomeModel::cleanUpOrderChanged);
        store(m_cleanUp, std::optional(std::move(tiles)), &HomeModel::cleanUpChanged);
        // Looked for among all the cards rather than the tiles; when there is none, the card held
        // before is cleared.
        const auto large
            = std::find_if(cleanUp->cards.cbegin(), cleanUp->cards.cend(),
                           [](const CleanUpCard &card) { return card.list == SmartList::largeFiles; });
        store(m_largeFiles, large == cleanUp->cards.cend() ? std::nullopt : std::optional(*large),
              &HomeModel::largeFilesChanged);
    }
}

void HomeModel::takeAway(const QStringList &paths)
{
    QSet<QString> taken(paths.cbegin(), paths.cend());
    if (taken.isEmpty())
        return;
    // The count makes each call a new value, so that taking away the same paths twice can still be
    // told apart.
    m_takenAway = TakenAway { m_takenAway.count + 1, std::move(taken) };
    emit takenAwayChanged();
}

std::optional<quint64> HomeModel::freeableTotal() const
{
    if (!m_freeable || !m_storageRead)
        return std::nullopt;
    // With 300 bytes freeable and 200 ready to rebuild the total is 500; it is 300 while cleaning
    // is off or when the storage part came without an overview.
    quint64 total = *m_freeable;
    if (m_rebuildable && m_rebuildable->cleaningEnabled)
        total += m_rebuildable->readyBytes();
    return total;
}

std::optional<CleanUpCard> HomeModel::cleanUpCard(SmartList list) const
{
    // apply() keeps this card apart from the tiles, so it has to be answered before they are
    // searched.
    if (list == SmartList::largeFiles)
        return m_largeFiles;
    if (!m_cleanUp)
        return std::nullopt;
    const auto found = std::find_if(m_cleanUp->cbegin(), m_cleanUp->cend(),
                                    [list](const CleanUpCard &card) { return card.list == list; });
    return found == m_cleanUp->cend() ? std::nullopt : std::optional(*found);
}

// None stands for two cases, no summary yet and a summary without this kind; cleanUpCard() and
// sourceGroup() likewise do not tell the two apart.
std::optional<CategorySummary> HomeModel::kindCategory(LibraryKind kind) const
{
    if (!m_summary)
        return std::nullopt;
    const auto found
        = std::find_if(m_summary->categories.cbegin(), m_summary->categories.cend(),
                       [kind](const CategorySummary &category) { return category.kind == kind; });
    return found == m_summary->categories.cend() ? std::nullopt : std::optional(*found);
}

std::optional<SourceGroup> HomeModel::sourceGroup(const QString &key) const
{
    if (!m_sources)
        return std::nullopt;
    const auto found = std::find_if(m_sources->cbegin(), m_sources->cend(),
                                    [&key](const SourceGroup &group) { return group.key == key; });
    return found == m_sources->cend() ? std::nullopt : std::optional(*found);
}

// Made anew on each call from what is held now. While a sidebar change is held back by the pace, a
// call may therefore already give more than the last sidebarChanged told of.
QList<SidebarSection> HomeModel::sidebarSections() const
{
    return HomeSidebar::sections(m_summary, m_cleanUp, m_largeFiles, m_sources, m_options.locations);
}

std::optional<KnownTotals> HomeModel::knownTotals(const HomeDestination &destination) const
{
    const auto totals = [](const auto &found) -> std::optional<KnownTotals> {
        if (!found)
            return std::nullopt;
        // The size is signed: a negative one becomes 0, where a plain cast would turn -1 into the
        // largest quint64.
        return KnownTotals { found->count, quint64(std::max<qint64>(found->bytes, 0)) };
    };
    if (const auto *kind = destination.as<HomeDestination::Kind>())
        return totals(kindCategory(kind->kind));
    if (const auto *list = destination.as<HomeDestination::List>())
        return totals(cleanUpCard(list->list));
    if (const auto *source = destination.as<HomeDestination::Source>())
        return totals(sourceGroup(source->key));
    return std::nullopt;
}

std::optional<QString> HomeModel::libraryLine(const QLocale &locale) const
{
    return HomeWords::libraryLine(m_summary, locale);
}

// For example, new names c, a with old names a, b give a, b, c. Only the old names are checked, so
// the new ones must hold each name once.
QStringList HomeModel::mergedOrder(const QStringList &newNames, const QStringList &oldNames)
{
    QStringList merged = oldNames;
    for (const QString &name : newNames) {
        if (!oldNames.contains(name))
            merged.append(name);
    }
    return merged;
}

void HomeModel::raiseGeneration()
{
    // Goes up even when a pass found nothing new and store() signalled nothing, so it marks the
    // end of a reading rather than a change.
    ++m_generation;
    emit generationChanged();
}

QCoro::Task<> HomeModel::run()
{
    if (m_isRunning)
        co_return;
    m_isRunning = true;
    // A new flag for each run: one raised by an earlier stop() would end this run's start delay at
    // once.
    m_stopping = CancellationFlag();
    QPointer<HomeModel> guard(this);
    if (!m_summary)
        store(m_summary, m_library.lastSummary(), &HomeModel::summaryChanged);
    // Subscribed before any reading, so that changes made during the first one are signalled.
    m_changes = m_library.changes();

    std::optional<HomeSnapshot> snapshot;
    // The outer optional says whether the file was read with the options, the inner one whether it
    // gave a snapshot. It is taken out of the options, so a later run() reads the file instead of
    // showing this one again.
    if (m_options.snapshotRead) {
        // Read with the options: applied before this returns, so before the page is first made.
        snapshot = *std::exchange(m_options.snapshotRead, std::nullopt);
        // freshSnapshot() judges the age itself, so only a snapshot that came with the options
        // needs the test here.
        if (snapshot && !isFresh(*snapshot))
            snapshot.reset();
    } else {
        snapshot = co_await freshSnapshot();
        if (!guard)
            co_return;
    }
    if (snapshot)
        applySnapshot(*snapshot);
    // From here what the model holds is the page's picture, and a reading that ends may write it.
    m_holdsPicture = bool(snapshot);
    // The snapshot holds no summary: without the library's kept one the page would wait on its
    // placeholders until the next change, so a whole pass reads it; so does a snapshot without the
    // clean-up cards, which a start that ended early may have left.
    if (snapshot && snapshot->cleanUp && m_summary) {
        // The snapshot's recent files are shown already: the fresh ones are read once the window's
        // start is done, in the background, so that the walk they may need holds up neither the start
        // nor the processors the window wants.
        if (m_options.startRefreshDelay > std::chrono::milliseconds(0)) {
            const bool waited = co_await m_clock.sleep(m_options.startRefreshDelay, m_stopping);
            if (!guard)
                co_return;
            // stop() ended the delay. The flag is cleared so that run() can be called again, and
            // the change stream is not followed.
            if (!waited) {
                m_isRunning = false;
                co_return;
            }
        }
        // This is not a pass: isReading stays as it is and no snapshot is saved. Only the recent
        // files are renewed; the other parts keep their values until the next reading.
        const QList<FileItem> recents
            = co_await m_library.itemsInRefreshed(SmartList::recents, m_options.recentsLimit);
        if (!guard)
            co_return;
        apply(RecentsPart { recents });
        raiseGeneration();
    } else {
        co_await read(false);
        if (!guard)
            co_return;
    }

    for (;;) {
        const std::optional<std::monostate> signal = co_await m_changes.next();
        if (!guard)
            co_return;
        // The stream has ended, through stop() or from the library's side.
        if (!signal)
            break;
        // Any number of signals while inactive leave this one mark, which setActive() turns into a
        // single reading.
        if (!m_isActive) {
            m_isStale = true;
            continue;
        }
        // A signal during a reading starts nothing of its own: it waits for that reading.
        const std::shared_ptr<Reading> reading = m_reading ? m_reading : startReading();
        co_await reading->wait();
        if (!guard)
            co_return;
    }
    m_isRunning = false;
}

void HomeModel::stop()
{
    // run() may be held in the start's delay, which the flag ends, or in the wait for the next
    // signal, which the stream's cancel ends. A reading under way still runs to its end.
    m_stopping.cancel();
    m_changes.cancel();
}

QCoro::Task<> HomeModel::read(bool again)
{
    if (m_reading) {
        // One flag for all callers: ten requests during a pass make one further pass. The reading
        // finishes only after it, so each of these callers also waits for a pass begun after its
        // request.
        if (again)
            m_readAgain = true;
        const std::shared_ptr<Reading> joined = m_reading;
        co_await joined->wait();
        co_return;
    }
    const std::shared_ptr<Reading> reading = startReading();
    co_await reading->wait();
}

QCoro::Task<> HomeModel::libraryDidChange()
{
    // Comes before the reading, which would otherwise be given what the library held from before
    // the files moved.
    m_library.filesChanged();
    // A pass under way may have asked before the files moved, so it is followed by another.
    if (m_isActive)
        co_await read(true);
    else
        m_isStale = true;
}

std::shared_ptr<HomeModel::Reading> HomeModel::startReading()
{
    auto reading = std::make_shared<Reading>();
    // Set before the loop is called, because a QCoro task runs at once up to its first suspension.
    // Set afterwards, a loop that ended within the call would leave its finished reading here, and
    // later calls would join it and read nothing.
    m_reading = reading;
    // The task is dropped, but the coroutine runs on to its end without it.
    readingLoop(reading);
    return reading;
}

QCoro::Task<> HomeModel::readingLoop(std::shared_ptr<Reading> reading)
{
    QPointer<HomeModel> guard(this);
    m_readAgain = false;
    co_await readParts();
    while (guard && m_readAgain) {
        // Cleared before the pass, so that a request made while it runs is kept for one more.
        m_readAgain = false;
        co_await readParts();
    }
    if (guard) {
        // Has to happen before or together with the end of the reading: a read() that found it
        // still set would join it and return without having read.
        if (m_reading == reading)
            m_reading.reset();
        // The page may have asked for the storage part after this reading began without it: read it
        // now rather than at some later change, or the sections that wait for it stay hidden.
        if (m_storage && m_storageWanted && !m_storageRead)
            readStorage();
    }
    // Outside the guard, because callers waiting on this reading must be resumed even when the
    // model has gone; otherwise their coroutines would stay suspended.
    reading->finish();
}

QCoro::Task<> HomeModel::readParts()
{
    QPointer<HomeModel> guard(this);
    store(m_isReading, true, &HomeModel::isReadingChanged);
    if (m_options.readingDelay > std::chrono::milliseconds(0)) {
        co_await m_clock.sleep(m_options.readingDelay);
        if (!guard)
            co_return;
    }
    LibraryProviding *library = &m_library;
    // The children are already running when they are put here, so the parts arrive in whatever
    // order they finish. Awaiting them one after another below only waits for the last.
    std::vector<QCoro::Task<>> children;
    children.push_back(deliver<SummaryPart>(guard, library->summary()));
    children.push_back(deliverCleanUp(guard, library->cleanUp(), library, m_options.reach));
    children.push_back(deliver<SourcesPart>(guard, library->sources(m_options.sourcesLimit)));
    children.push_back(
        deliver<RecentsPart>(guard, library->itemsIn(SmartList::recents, m_options.recentsLimit)));
    if (m_storage && m_storageWanted)
        children.push_back(deliverStorage(guard, m_storage));
    for (QCoro::Task<> &child : children)
        co_await child;
    if (!guard)
        co_return;
    // The flag falls first, so that later changes are told at once and listeners to the held
    // sidebar change see the reading as ended. The generation follows when the sidebar has been
    // told.
    store(m_isReading, false, &HomeModel::isReadingChanged);
    m_sidebarPace.release();
    raiseGeneration();
    m_holdsPicture = true;
    // The future is dropped, which does not stop the write. Each pass saves, also when another one
    // follows in the same reading.
    save();
    handMemoryBack();
}

QCoro::Task<> HomeModel::readStorage()
{
    if (!m_storage)
        co_return;
    // This may run beside a pass or outside any; it touches neither isReading nor the generation,
    // so only the storage signals tell of it.
    QPointer<HomeModel> guard(this);
    live::StorageProviding *storage = m_storage;
    std::optional<StorageOverview> overview = co_await storage->lastOverview();
    if (!guard)
        co_return;
    apply(StoragePart { std::move(overview), storage->cleaningEnabled() });
    // Read before the start's picture is in (the page shows while the kept snapshot is still being
    // read), a snapshot would hold the storage part alone and, being newer, replace the whole one
    // kept: the next start would show it and read nothing.
    if (m_holdsPicture)
        save();
}

void HomeModel::storageDidChange()
{
    if (!m_storage || !m_storageWanted)
        return;
    [[maybe_unused]] QCoro::Task<> reading = readStorage();
}

void HomeModel::setStorageWanted(bool wanted)
{
    if (m_storageWanted == wanted)
        return;
    m_storageWanted = wanted;
    emit storageWantedChanged();
    // With a reading under way nothing is started here: readingLoop() looks at its end whether the
    // part is still missing.
    if (wanted && !m_storageRead && !m_reading)
        readStorage();
}

void HomeModel::setActive(bool active)
{
    if (m_isActive == active)
        return;
    m_isActive = active;
    emit isActiveChanged();
    if (active && m_isStale) {
        m_isStale = false;
        read(false);
    }
}

QCoro::Task<std::optional<HomeSnapshot>> HomeModel::freshSnapshot()
{
    if (!m_options.snapshotFile)
        co_return std::nullopt;
    QPointer<HomeModel> guard(this);
    // The worker gets a copy of the path and nothing of the model, which may be destroyed while
    // the file is being read.
    const QString path = *m_options.snapshotFile;
    QFuture<std::optional<HomeSnapshot>> reading
        = offload(Quality::userInitiated, [path] { return HomeSnapshot::readFile(path); });
    std::optional<HomeSnapshot> snapshot = co_await reading;
    if (!guard || !snapshot || !isFresh(*snapshot))
        co_return std::nullopt;
    co_return snapshot;
}

bool HomeModel::isFresh(const HomeSnapshot &snapshot) const
{
    // The limit is in seconds: the default of 21600 is six hours. Wall time is used since the
    // snapshot may come from an earlier run of the process.
    return snapshot.isFresh(m_clock.wallNow(), m_options.snapshotFresh);
}

HomeSnapshot HomeModel::snapshot() const
{
    HomeSnapshot made;
    made.read = m_clock.wallNow();
    if (m_cleanUp) {
        // Puts the tiles and the large-files card back into one list, the form that apply() splits
        // again when the snapshot is shown. The place of the added card does not matter, as
        // apply() finds it by its list.
        QList<CleanUpCard> cards = *m_cleanUp;
        if (m_largeFiles)
            cards.append(*m_largeFiles);
        made.cleanUp = std::move(cards);
    }
    made.sources = m_sources;
    made.recents = m_recents;
    made.freeable = m_freeable;
    made.rebuildable = m_rebuildable;
    made.storageRead = m_storageRead;
    return made;
}

QFuture<void> HomeModel::save()
{
    if (!m_options.snapshotFile)
        return QtFuture::makeReadyFuture();
    const QString path = *m_options.snapshotFile;
    const HomeSnapshot made = snapshot();
    // Noted when the write is asked for, not when it is done; from here on keep() has a picture to
    // write again.
    m_pictureRead = made.read;
    // Encoded on the calling thread, so the worker deals only with its own copies and needs no
    // model.
    const std::optional<QByteArray> bytes = made.encoded();
    return offload(Quality::background,
                   [path, bytes, read = made.read] { HomeSnapshot::writeFile(path, bytes, read); });
}

QFuture<void> HomeModel::keep()
{
    if (!m_options.snapshotFile || !m_pictureRead)
        return QtFuture::makeReadyFuture();
    const QString path = *m_options.snapshotFile;
    HomeSnapshot made = snapshot();
    // The parts are those held now, but the date stays that of the last save(): a picture saved at
    // 10:00 and kept at 15:00 still says 10:00, so its age counts from there.
    made.read = *m_pictureRead;
    const std::optional<QByteArray> bytes = made.encoded();
    return offload(Quality::background,
                   [path, bytes, read = made.read] { HomeSnapshot::writeFile(path, bytes, read); });
}

void HomeModel::applySnapshot(const HomeSnapshot &snapshot)
{
    // A part this run has read already is newer than the kept picture: the storage part, above all,
    // read as soon as the page shows, which may come before the snapshot is in. Taken back to the
    // snapshot's "not read", the clean-up section would wait for a reading nothing starts again.
    if (snapshot.cleanUp && !m_cleanUp)
        apply(CleanUpPart { *snapshot.cleanUp });
    // These parts are optional in the snapshot too; one it lacks equals the empty one held, so
    // store() signals nothing.
    if (!m_sources)
        store(m_sources, snapshot.sources, &HomeModel::sourcesChanged);
    if (!m_recents)
        store(m_recents, snapshot.recents, &HomeModel::recentsChanged);
    if (!m_freeable)
        store(m_freeable, snapshot.freeable, &HomeModel::freeableChanged);
    // The flag is tested rather than the space, because a storage part read without an overview
    // leaves the space empty and is still the newer answer.
    if (!m_storageRead) {
        store(m_rebuildable, snapshot.rebuildable, &HomeModel::rebuildableChanged);
        store(m_storageRead, snapshot.storageRead, &HomeModel::storageReadChanged);
    }
}

void HomeModel::handMemoryBack()
{
    // Nothing waits for this, and the lambda captures nothing of the model, so it may run after
    // the model has gone.
    static_cast<void>(offload(Quality::background, [] { platform::handMemoryBack(); }));
}

} // namespace orvane::homeui

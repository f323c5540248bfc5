/*
 * Answers questions about the files of a place by combining two sources, an index asked per root
 * and walks of the disk. findEach() carries every search, find() being a pass of one question: it
 * first sorts each question's roots into those for the index and those to be walked, hands on the
 * index's hits as they come, then takes one snapshot() per distinct root and tests its entries for
 * all questions together. Camera facts are filled into a copy of a snapshot between the walk and
 * that test. Verdicts, walks and camera readings outlive a pass and are shared between threads,
 * each under its own mutex, and no walk, probe or camera reading runs while one is held.
 */
#include "HomeLibrary/Catalog.h"

#include "HomeLibrary/Spotlight.h"
#include "OrvaneCore/WorkerThreads.h"
#include "Platform/Paths.h"
#include "Platform/UserFolders.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <malloc.h>
#include <vector>

namespace orvane::library {

// The clock is kept by reference, so it must outlive the catalog.
Catalog::Catalog(LibraryScope scope, CatalogOptions options, const Clock &clock)
    : m_scope(std::move(scope))
    , m_options(options)
    , m_clock(clock)
{
}

// Filled parts stay where they are: when the outer list grows, only the parts' handles move. Item
// 4095 is the last of part 0, and item 4096 opens part 1 at position 0, which is what the index
// operators compute by division and remainder.
void WalkedFacts::push_back(Facts &&facts)
{
    if (m_parts.empty() || m_parts.back().size() == partSize) {
        m_parts.emplace_back();
        m_parts.back().reserve(partSize);
    }
    m_parts.back().push_back(std::move(facts));
    ++m_count;
}

// No folder means no restriction, so every path passes.
bool isSameOrInside(const QString &path, const std::optional<QString> &folder)
{
    return !folder || platform::isSameOrInside(path, *folder);
}

// Leaves out places that do not exist, so an absent folder gives an empty list and a reading that
// is complete with no files. `children` has no roots because findEach() lists that folder
// directly.
QStringList Catalog::roots(const Place &place) const
{
    auto exists = [](const QString &path) { return QFileInfo::exists(path); };
    QStringList list;
    switch (place.which) {
    case Place::Case::home:
        if (exists(m_scope.home()))
            list.append(m_scope.home());
        break;
    case Place::Case::apps:
        for (const QString &folder : m_scope.appFolders())
            if (exists(folder))
                list.append(folder);
        if (exists(m_scope.home()))
            list.append(m_scope.home());
        break;
    case Place::Case::folder:
        if (exists(place.path))
            list.append(place.path);
        break;
    case Place::Case::children:
        break;
    }
    return list;
}

qint64 Catalog::walksMade() const
{
    return m_walksMade.withLock([](qint64 n) { return n; });
}

qint64 Catalog::passesMade() const
{
    return m_passesMade.load();
}

qint64 Catalog::pathsRemembered() const
{
    return m_pathsRemembered.load();
}

QHash<QString, bool> Catalog::indexVerdicts() const
{
    return m_indexed.withLock([](const QHash<QString, bool> &v) { return v; });
}

void Catalog::askForFolders()
{
    // The flag is set before the listing starts, so a second thread goes on at once instead of
    // waiting for the first one's listing.
    const bool was = m_askedForFolders.withLock([](bool &asked) { return std::exchange(asked, true); });
    if (was)
        return;
    // Listing the protected folders once asks for access to them where the desktop guards them.
    for (const QString &folder : platform::everydayFolders(platform::UserFolderPlaces::of(m_scope.home())))
        (void)QDir(folder).entryList();
}

// The verdict for a root, probing when there is none: true found, false not known, none no answer.
std::optional<bool> Catalog::verdictOrProbe(const QString &root)
{
    // The lock is released before the probe, so a slow probe holds up no other root. Two threads
    // may then probe the same root, and the later answer overwrites the earlier.
    const std::optional<bool> known
        = m_indexed.withLock([&](const QHash<QString, bool> &v) -> std::optional<bool> {
              const auto found = v.constFind(root);
              return found == v.cend() ? std::nullopt : std::optional<bool>(*found);
          });
    if (known)
        return known;
    switch (spotlight::probe(root)) {
    case spotlight::Probe::found:
        spotlight::trace(
            [&]() -> QString { return QStringLiteral("knows ") + root + QStringLiteral(": true"); });
        m_indexed.withLock([&](QHash<QString, bool> &v) { v.insert(root, true); });
        return true;
    case spotlight::Probe::emptyFinish:
        spotlight::trace(
            [&]() -> QString { return QStringLiteral("knows ") + root + QStringLiteral(": false"); });
        m_indexed.withLock([&](QHash<QString, bool> &v) { v.insert(root, false); });
        return false;
    // Nothing is stored here, so the next call for this root probes again.
    case spotlight::Probe::noAnswer:
        break;
    }
    spotlight::trace(
        [&]() -> QString { return QStringLiteral("knows ") + root + QStringLiteral(": could not tell"); });
    return std::nullopt;
}

namespace {

// One bit per question of a pass.
using Marks = quint32;
// Must equal the number of bits in Marks: findEach() splits longer lists by it, which keeps every
// shift by a question's number within the type.
constexpr qsizetype marksWide = 32;

// What one question reads and has already handed on during a pass. `folder` narrows a walk that
// covers more than the place asked for, and `walkRoots` keeps the order in which its walks are
// handed on.
struct Plan {
    QStringList walkRoots;
    std::optional<QString> folder;
    QSet<QString> seen;
    // The paths handed on so far are remembered only where a path could come twice: from the index
    // and a walk, from the index alone, or from walks of several roots (app folders inside the home).
    // One walk hands each path once.
    bool remembers = true;
    qint64 remembered = 0;
    // Has a side effect: asking about a path also records it, so ask only once the file is certain
    // to go to the consumer.
    bool isNew(const QString &path)
    {
        if (!remembers)
            return true;
        if (!insertText(seen, path))
            return false;
        ++remembered;
        return true;
    }
};

// Which questions take each entry of a kept walk, among those `asked`. A search of a warm catalog is
// this loop over every file of the home folder, so a large walk is tested on several threads; a rule is
// a pure function of an entry's facts, and the answers are handed on in walk order all the same.
std::vector<Marks> takenBy(const QList<CatalogQuestion> &questions, const std::vector<Plan> &plans,
                           Marks asked, const WalkedFacts &all)
{
    std::vector<Marks> taken(all.size(), 0);
    const auto test = [&](size_t from, size_t to) {
        for (size_t i = from; i < to; ++i) {
            Marks marks = 0;
            // The bit is tested first, so a question that does not read this root costs neither a
            // path comparison nor a rule match.
            for (qsizetype q = 0; q < questions.size(); ++q)
                if ((asked >> q & 1u) && isSameOrInside(all[i].path, plans[size_t(q)].folder)
                    && questions[q].rule.matches(all[i]))
                    marks |= Marks(1) << q;
            taken[i] = marks;
        }
    };
    // Small walks stay on the calling thread. With 40,000 entries and at least 3 cores, (40,000 +
    // 16,383) / 16,384 gives 3 threads and a step of 13,334, the last one ending at 40,000. The
    // ranges do not overlap, so the threads write to `taken` without a lock. An empty walk gives 0
    // threads and returns before the division below.
    constexpr size_t perThread = 16'384;
    const size_t cores = size_t(DiskWalk::defaultThreads());
    const size_t threads = std::min(cores, (all.size() + perThread - 1) / perThread);
    if (threads <= 1) {
        test(0, all.size());
        return taken;
    }
    const size_t step = (all.size() + threads - 1) / threads;
    runOnThreads(threads, [&](size_t t) { test(t * step, std::min(all.size(), (t + 1) * step)); });
    return taken;
}

} // namespace

Reading Catalog::find(const Rule &rule, const Place &place, qint64 limit, std::optional<double> timeLimit,
                      const std::function<void(const Facts &)> &consumer)
{
    return findEach({ CatalogQuestion { rule, place } }, limit, timeLimit,
                    [&](qsizetype, const Facts &facts) { consumer(facts); })
        .front();
}

QList<Reading> Catalog::findEach(const QList<CatalogQuestion> &questions, qint64 limit,
                                 std::optional<double> timeLimit,
                                 const std::function<void(qsizetype question, const Facts &)> &consumer,
                                 WalkKeeping keeping)
{
    // 70 questions become passes of 32, 32 and 6, and the consumer still gets the numbers of the
    // full list because `from` is added back. Each part counts as a pass and has its own camera
    // cap and deadline.
    if (questions.size() > marksWide) {
        QList<Reading> readings;
        for (qsizetype from = 0; from < questions.size(); from += marksWide)
            readings += findEach(
                questions.mid(from, marksWide), limit, timeLimit,
                [&](qsizetype q, const Facts &facts) { consumer(from + q, facts); }, keeping);
        return readings;
    }
    ++m_passesMade;
    QList<Reading> readings(questions.size());
    std::vector<Plan> plans(size_t(questions.size()));
    // Where the computer keeps no index, no root is probed or asked: each is read from the disk, as
    // when the index may not be asked at all.
    const bool asksIndex = m_options.useSpotlight && spotlight::hasIndex();
    bool askedForFolders = false;
    for (qsizetype q = 0; q < questions.size(); ++q) {
        const Rule &rule = questions[q].rule;
        const Place &place = questions[q].place;
        Reading &reading = readings[q];
        Plan &plan = plans[size_t(q)];
        // Neither the index nor a kept walk is used: the folder is listed afresh, and its matches
        // are handed on before later questions are looked at.
        if (place.which == Place::Case::children) {
            std::vector<WalkEntry> entries;
            listFolder(QFile::encodeName(place.path), m_scope, {}, {}, false, entries);
            for (const WalkEntry &entry : entries)
                if (entry.facts && rule.matches(*entry.facts))
                    consumer(q, *entry.facts);
            reading = { true, false, rule.needsIndex() };
            continue;
        }
        // Done at most once per pass, and not at all when every question is about a folder's
        // children.
        if (!std::exchange(askedForFolders, true))
            askForFolders();
        const QStringList rootList = roots(place);
        QStringList indexList;
        // A root whose probe gave no answer is treated as indexed: it is asked of the index and
        // not walked on that account. Only a verdict of false sends a root to the disk.
        if (asksIndex)
            for (const QString &root : rootList)
                if (verdictOrProbe(root).value_or(true))
                    indexList.append(root);
        QStringList walkList;
        for (const QString &root : rootList) {
            if (!asksIndex) {
                walkList.append(root);
                continue;
            }
            // A root without a stored verdict is probed a second time here. If that probe says
            // false, the root is in both lists, and isNew() keeps its files from being handed on
            // twice.
            const std::optional<bool> verdict = verdictOrProbe(root);
            if (verdict == false)
                walkList.append(root);
        }
        plan.folder = place.which == Place::Case::folder ? std::optional<QString>(place.path) : std::nullopt;

        if (!indexList.isEmpty()) {
            QElapsedTimer started;
            started.start();
            ScopeMemo memo(m_scope);
            qint64 count = 0;
            const QString query = rule.queryText();
            // `limit` applies to the index query alone; files found by a walk are not counted
            // against it.
            const std::optional<bool> answer = spotlight::run(
                query, indexList, limit, timeLimit.value_or(m_options.queryTimeLimit),
                [&](const QString &path) { return memo.allows(path) && isSameOrInside(path, plan.folder); },
                [&](Facts &&facts) {
                    // The recheck comes first, so a path it rejects is not remembered and a walk
                    // can still hand it on.
                    if (rule.recheck(facts) && plan.isNew(facts.path)) {
                        ++count;
                        consumer(q, facts);
                    }
                });
            // A query that gives no answer leaves the reading incomplete, though the files already
            // handed on stand.
            reading.isComplete = answer.value_or(false);
            spotlight::trace([&] {
                return QStringLiteral("spotlight %1 in %2 places: %3 kept, complete %4, %5 ms")
                    .arg(query.left(60))
                    .arg(indexList.size())
                    .arg(count)
                    .arg(reading.isComplete ? QStringLiteral("true") : QStringLiteral("false"))
                    .arg(started.elapsed());
            });
        }

        if (!walkList.isEmpty()) {
            spotlight::trace([&]() -> QString {
                QStringList quoted;
                for (const QString &path : walkList)
                    quoted.append(u'"' + path + u'"');
                return QStringLiteral("from disk: [") + quoted.join(QStringLiteral(", ")) + u']';
            });
            reading.readDisk = true;
            // Words are then matched against names only; a camera is read from the pictures when a
            // reader was given.
            reading.missedContents
                = rule.holds(Rule::Case::term) || (rule.holds(Rule::Case::camera) && !m_options.cameras.read);
            // A folder inside the home is answered from the home's walk, unless it is a hidden app
            // folder. A question about the home and one about its Pictures folder thus share a
            // single snapshot, and `plan.folder` drops what lies outside Pictures.
            for (const QString &path : walkList) {
                QString root = path;
                if (platform::isSameOrInside(path, m_scope.home()) && !m_scope.isHiddenAppFolder(path)
                    && !plan.walkRoots.contains(m_scope.home()))
                    root = m_scope.home();
                if (!plan.walkRoots.contains(root))
                    plan.walkRoots.append(root);
            }
        }
        // With no index query and a single walk, isNew() accepts every path without storing it,
        // which spares a set as large as the result.
        plan.remembers = !indexList.isEmpty() || plan.walkRoots.size() > 1;
    }

    // Each root's walk is read once, for every question that reads it.
    QStringList walked;
    // `shots` and `taken` are filled in the order of `walked`, so a root's position in it finds
    // both later on.
    for (const Plan &plan : plans)
        for (const QString &root : plan.walkRoots)
            if (!walked.contains(root))
                walked.append(root);
    std::vector<Snapshot> shots;
    std::vector<std::vector<Marks>> taken;
    // One search's camera readings share its cap and its time limit across its roots.
    qint64 cameraReads = 0;
    // Fixed before the first walk, so time spent walking also uses up the time for cameras.
    const Clock::MonotonicTime cameraDeadline = m_clock.monotonicNow()
        + std::chrono::duration_cast<Clock::MonotonicTime::duration>(m_options.cameras.timeLimit);
    for (const QString &root : walked) {
        Marks asked = 0;
        QList<std::optional<QString>> cameraFolders;
        QList<qsizetype> cameraQuestions;
        for (size_t q = 0; q < plans.size(); ++q)
            if (plans[q].walkRoots.contains(root)) {
                asked |= Marks(1) << q;
                if (m_options.cameras.read && questions[qsizetype(q)].rule.holds(Rule::Case::camera)) {
                    cameraFolders.append(plans[q].folder);
                    cameraQuestions.append(qsizetype(q));
                }
            }
        shots.push_back(snapshot(root, keeping));
        if (!cameraQuestions.isEmpty()) {
            Reading::CamerasCut cut = Reading::CamerasCut::no;
            // Only this pass's snapshot is pointed at the filled copy. The walk kept for other
            // readers stays without cameras.
            shots.back().facts
                = withCameras(shots.back().facts, cameraFolders, cut, cameraReads, cameraDeadline);
            // The first reason met stays when a later root is cut for another one.
            for (const qsizetype q : cameraQuestions)
                if (readings[q].camerasCut == Reading::CamerasCut::no)
                    readings[q].camerasCut = cut;
        }
        // Has to follow the camera step, since a rule that names a camera is tested against the
        // filled facts.
        taken.push_back(takenBy(questions, plans, asked, *shots.back().facts));
    }
    // Files are handed on only after all walks are done, question by question and root by root, so
    // the consumer is called on the calling thread although the tests may have run on several.
    for (qsizetype q = 0; q < questions.size(); ++q) {
        Plan &plan = plans[size_t(q)];
        const Marks mine = Marks(1) << q;
        for (const QString &root : plan.walkRoots) {
            const size_t at = size_t(walked.indexOf(root));
            const WalkedFacts &all = *shots[at].facts;
            const std::vector<Marks> &marks = taken[at];
            for (size_t i = 0; i < all.size(); ++i)
                if ((marks[i] & mine) && plan.isNew(all[i].path))
                    consumer(q, all[i]);
            // One partial walk makes the whole reading incomplete, and a whole walk does not mend
            // an index query that fell short.
            readings[q].isComplete = readings[q].isComplete && shots[at].isWhole;
        }
        m_pathsRemembered += plan.remembered;
    }
    return readings;
}

// Works on positions rather than pointers, because the copy made below has the same order as the
// original. `reads` and `cut` belong to the caller and carry over from root to root.
std::shared_ptr<const WalkedFacts> Catalog::withCameras(const std::shared_ptr<const WalkedFacts> &facts,
                                                        const QList<std::optional<QString>> &folders,
                                                        Reading::CamerasCut &cut, qint64 &reads,
                                                        Clock::MonotonicTime deadline)
{
    // The pictures inside the asked folders, newest first: a cut search has read the newest.
    std::vector<size_t> pictures;
    for (size_t i = 0; i < facts->size(); ++i) {
        const Facts &file = (*facts)[i];
        if (file.isFolder || file.libraryKind() != LibraryKind::images)
            continue;
        if (std::any_of(folders.cbegin(), folders.cend(), [&file](const std::optional<QString> &folder) {
                return isSameOrInside(file.path, folder);
            }))
            pictures.push_back(i);
    }
    // Without a picture to look at, the shared facts are returned as they are and no copy is made.
    if (pictures.empty())
        return facts;
    // Pictures without a modification time come last, and those with equal times keep their walk
    // order.
    std::stable_sort(pictures.begin(), pictures.end(), [&facts](size_t a, size_t b) {
        return (*facts)[a].modified.value_or(QDateTime()) > (*facts)[b].modified.value_or(QDateTime());
    });
    // The original may be in use by other readers at this moment, so it is copied and not written
    // to.
    auto filled = std::make_shared<WalkedFacts>(*facts);
    for (const size_t i : pictures) {
        Facts &file = (*filled)[i];
        // A picture whose size or modification time changed gets a new key and is read again. A
        // missing time counts as 0.
        const FileAsItIs key { file.inode, file.size,
                               file.modified ? file.modified->toMSecsSinceEpoch() : 0 };
        std::optional<CameraFacts> camera
            = m_cameras.withLock([&key](const QHash<FileAsItIs, CameraFacts> &kept) {
                  const auto found = kept.constFind(key);
                  return found == kept.cend() ? std::nullopt : std::optional(*found);
              });
        if (!camera) {
            // The loop goes on instead of stopping, because an older picture may have a kept
            // reading, which costs nothing. With a cap of 300 and 500 unread pictures, the newest
            // 300 are tried and the other 200 keep empty camera fields.
            if (reads >= m_options.cameras.cap) {
                cut = Reading::CamerasCut::cap;
                continue;
            }
            const Clock::MonotonicTime now = m_clock.monotonicNow();
            if (now >= deadline) {
                cut = Reading::CamerasCut::timeLimit;
                continue;
            }
            // Counted before the outcome is known, so a picture that cannot be read also uses up
            // the cap.
            ++reads;
            // The reader gets only what is left of the search's time: with a limit of 15 s and 12
            // s gone, 3,000 ms.
            camera = m_options.cameras.read(
                file.path, std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now));
            if (!camera) {
                // Unread within the time left: asked again by a later search.
                if (m_clock.monotonicNow() >= deadline)
                    cut = Reading::CamerasCut::timeLimit;
                continue;
            }
            // A picture that names no camera is kept too, with empty fields, so it is not read
            // again either.
            m_cameras.withLock([&](QHash<FileAsItIs, CameraFacts> &kept) { kept.insert(key, *camera); });
        }
        file.cameraMake = camera->make;
        file.cameraModel = camera->model;
    }
    return filled;
}

// Returns a walk of `root` no older than `walkFreshness`, making one if needed. The entry in
// `m_walks` is either a finished snapshot or the group of a walk under way, and whoever puts the
// group there does the walk.
Catalog::Snapshot Catalog::snapshot(const QString &root, WalkKeeping keeping)
{
    const auto freshness = std::chrono::duration_cast<Clock::MonotonicTime::duration>(
        std::chrono::duration<double>(walkFreshness));
    for (;;) {
        std::shared_ptr<Group> waitFor;
        std::shared_ptr<Group> mine;
        std::optional<Snapshot> use;
        // Looking up and registering happen under one lock, so two readers cannot both decide to
        // walk the same root.
        m_walks.withLock([&](QHash<QString, Walk> &walks) {
            const auto found = walks.constFind(root);
            if (found != walks.cend()) {
                if (const auto *group = std::get_if<std::shared_ptr<Group>>(&*found)) {
                    waitFor = *group;
                    // Raised under the lock of `m_walks`, where the walking reader later checks it
                    // to decide whether the result must be left for someone.
                    ++waitFor->waiting;
                    return;
                }
                const Snapshot &kept = std::get<Snapshot>(*found);
                if (m_clock.monotonicNow() - kept.at < freshness) {
                    use = kept;
                    return;
                }
            }
            mine = std::make_shared<Group>();
            walks.insert(root, mine);
        });
        if (use)
            return *use;
        if (waitFor) {
            std::unique_lock guard(waitFor->lock);
            // The walker may finish before this wait begins; the condition on `left` then lets it
            // pass without a notification. The loop afterwards looks the root up anew, as the walk
            // may not have been kept.
            waitFor->done.wait(guard, [&] { return waitFor->left; });
            continue;
        }
        // Read before the walk starts, so that a change reported at any point during it shows as a
        // difference afterwards.
        const qint64 changesBefore = m_changes.withLock([](qint64 n) { return n; });
        const auto limit = std::chrono::duration_cast<Clock::MonotonicTime::duration>(
            std::chrono::duration<double>(m_options.walkTimeLimit));
        const DiskWalk walk(m_scope, m_options.walkLimit, m_clock.monotonicNow() + limit,
                            m_options.walkThreads, m_clock);
        auto facts = std::make_shared<WalkedFacts>();
        const bool whole = walk.run(root, [&facts](Facts &&f) { facts->push_back(std::move(f)); });
        m_walksMade.withLock([](qint64 &n) { ++n; });
        // The age counts from the end of the walk, so a walk of 20 s is still served for the full
        // 60 s.
        Snapshot shot { std::move(facts), whole, m_clock.monotonicNow() };
        const qint64 changesAfter = m_changes.withLock([](qint64 n) { return n; });
        m_walks.withLock([&](QHash<QString, Walk> &walks) {
            // A reading that waits for this walk decides again once it is left, and must find it.
            if (changesAfter == changesBefore && (keeping == WalkKeeping::keep || mine->waiting > 0))
                walks.insert(root, shot);
            else
                walks.remove(root);
        });
        {
            // `left` is set only after the map was updated. A reader woken earlier would find this
            // same group again and wait on it once more.
            const std::lock_guard guard(mine->lock);
            mine->left = true;
        }
        mine->done.notify_all();
        ::malloc_trim(0);
        // The caller gets its facts even when a change kept them out of the map; readers that
        // waited then walk again, one of them for all.
        return shot;
    }
}

void Catalog::forgetWalks()
{
    // Raised before the kept walks are dropped, so a walk that finishes in between already sees
    // the change and is not kept.
    m_changes.withLock([](qint64 &n) { ++n; });
    m_walks.withLock([](QHash<QString, Walk> &walks) {
        for (auto it = walks.begin(); it != walks.end();) {
            // Groups stay, since their walkers replace or remove them at the end. Readers still
            // using a dropped snapshot hold its facts through their own shared pointer.
            if (std::holds_alternative<Snapshot>(*it))
                it = walks.erase(it);
            else
                ++it;
        }
    });
}

} // namespace orvane::library

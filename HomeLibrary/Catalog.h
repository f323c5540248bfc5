// Answers which files of a place satisfy a library rule. Without an index every root is read from the
// disk; a walk of a root is kept for 60 seconds and shared: while one reader walks a root, the others
// wait for its result instead of walking it again. The change watcher makes the catalog forget its
// kept walks.
#pragma once

#include "HomeLibrary/CameraReading.h"
#include "HomeLibrary/DiskWalk.h"
#include "HomeLibrary/Facts.h"
#include "HomeLibrary/LibraryScope.h"
#include "HomeLibrary/Rule.h"
#include "OrvaneCore/Mutex.h"
#include "OrvaneSpec/Concurrency/Clock.h"

#include <QHash>
#include <QString>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <variant>
#include <vector>

namespace orvane::library {

struct Place {
    enum class Case { home, apps, folder, children };
    Case which = Case::home;
    QString path; // for folder and children

    static Place home() { return { Case::home, {} }; }
    static Place apps() { return { Case::apps, {} }; }
    static Place folder(QString path) { return { Case::folder, std::move(path) }; }
    static Place children(QString path) { return { Case::children, std::move(path) }; }
    bool operator==(const Place &) const = default;
};

struct Reading {
    // Why the cameras of the pictures a walk met were not all read.
    enum class CamerasCut { no, cap, timeLimit };

    bool isComplete = true;
    bool readDisk = false;
    bool missedContents = false;
    CamerasCut camerasCut = CamerasCut::no;
    bool operator==(const Reading &) const = default;
};

// One question of several asked of the catalog together.
struct CatalogQuestion {
    Rule rule;
    Place place;
};

struct CatalogOptions {
    bool useSpotlight = true; // whether the index may be asked, where the computer keeps one
    double queryTimeLimit = 30;
    qint64 walkLimit = 300'000;
    double walkTimeLimit = 20;
    int walkThreads = DiskWalk::defaultThreads();
    CameraReader cameras; // none: a walk matches no camera
};

// Whether the walk a reading makes is kept for the readings after it (for `Catalog::walkFreshness`),
// or let go as soon as the readings that waited for it have it: a refresh nothing waits for need not
// hold every item's facts for a minute.
enum class WalkKeeping { keep, forWaitingReadings };

// A walk's facts in the order it handed them on, kept in parts of a fixed size: each item is moved once,
// into its place as the walk hands it on. A list grown item by item would move every item again at
// each doubling, and one made of exactly their number at the end would move each once more, both into
// fresh memory.
class WalkedFacts {
public:
    static constexpr size_t partSize = 4096;

    size_t size() const { return m_count; }
    const Facts &operator[](size_t index) const { return m_parts[index / partSize][index % partSize]; }
    Facts &operator[](size_t index) { return m_parts[index / partSize][index % partSize]; }
    void push_back(Facts &&facts);

private:
    std::vector<std::vector<Facts>> m_parts;
    size_t m_count = 0;
};

class Catalog {
public:
    struct Snapshot {
        std::shared_ptr<const WalkedFacts> facts;
        bool isWhole = true;
        Clock::MonotonicTime at;
    };

    static constexpr double walkFreshness = 60;

    explicit Catalog(LibraryScope scope, CatalogOptions options = {}, const Clock &clock = Clock::system());

    // Hands every file of `place` that satisfies `rule` to `consumer`, at most once per path; blocks.
    Reading find(const Rule &rule, const Place &place, qint64 limit, std::optional<double> timeLimit,
                 const std::function<void(const Facts &)> &consumer);
    // The same for several questions in one pass: each kept walk is read once, every file tested against
    // every question whose place holds it, and each question's files handed to `consumer` with the
    // question's index, in the order find() would hand them. One reading per question.
    QList<Reading> findEach(const QList<CatalogQuestion> &questions, qint64 limit,
                            std::optional<double> timeLimit,
                            const std::function<void(qsizetype question, const Facts &)> &consumer,
                            WalkKeeping keeping = WalkKeeping::keep);
    void forgetWalks();

    const LibraryScope &scope() const { return m_scope; }
    // How many walks this catalog has made (for the library's own checks and the tests).
    qint64 walksMade() const;
    // How many passes its readings have made over the kept walks, one for each findEach (and find) asked
    // (for the library's own checks and the tests).
    qint64 passesMade() const;
    // How many paths its readings have remembered to hand each file at most once: a question answered
    // from one walk alone needs none, its paths being distinct already (for the tests).
    qint64 pathsRemembered() const;
    QStringList roots(const Place &place) const;
    // Index verdicts written so far.
    QHash<QString, bool> indexVerdicts() const;

private:
    struct Group {
        std::mutex lock;
        std::condition_variable done;
        bool left = false;
        int waiting = 0; // readings that wait for it; changed under the lock of `m_walks`
    };
    using Walk = std::variant<std::shared_ptr<Group>, Snapshot>;

    Snapshot snapshot(const QString &root, WalkKeeping keeping);
    // The walk's facts with the cameras of the pictures inside `folders` filled in, as far as the kept
    // readings, the cap and the time limit allow; says in `cut` why some were not read.
    std::shared_ptr<const WalkedFacts> withCameras(const std::shared_ptr<const WalkedFacts> &facts,
                                                   const QList<std::optional<QString>> &folders,
                                                   Reading::CamerasCut &cut, qint64 &reads,
                                                   Clock::MonotonicTime deadline);
    void askForFolders();
    std::optional<bool> verdictOrProbe(const QString &root);

    LibraryScope m_scope;
    CatalogOptions m_options;
    const Clock &m_clock;
    Mutex<QHash<QString, bool>> m_indexed;
    Mutex<QHash<QString, Walk>> m_walks;
    Mutex<qint64> m_changes { 0 };
    Mutex<bool> m_askedForFolders { false };
    Mutex<qint64> m_walksMade { 0 };
    std::atomic<qint64> m_pathsRemembered { 0 };
    std::atomic<qint64> m_passesMade { 0 };
    // The cameras read so far, by the file as it was when read.
    struct FileAsItIs {
        quint64 inode = 0;
        quint64 size = 0;
        qint64 modified = 0; // milliseconds since the epoch
        bool operator==(const FileAsItIs &) const = default;
        friend size_t qHash(const FileAsItIs &file, size_t seed = 0)
        {
            return qHashMulti(seed, file.inode, file.size, file.modified);
        }
    };
    Mutex<QHash<FileAsItIs, CameraFacts>> m_cameras;
};

bool isSameOrInside(const QString &path, const std::optional<QString> &folder);

} // namespace orvane::library

// The parts of the library that its operations share, held together so that work still running in
// the background keeps them alive, and the adapter that lets the library listen to a watcher.
#pragma once

#include "HomeLibrary/Catalog.h"
#include "HomeLibrary/Duplicates.h"
#include "HomeLibrary/LibraryScope.h"
#include "HomeLibrary/Service/Library.h"
#include "HomeLibrary/Service/Ranked.h"
#include "OrvaneCore/Mutex.h"
#include "OrvaneSpec/Concurrency/Channel.h"

#include <QFuture>

#include <memory>
#include <optional>
#include <variant>

namespace orvane::library {

// The most rows one catalog reading hands back to the library's own lists and searches.
inline constexpr qint64 catalogAnswer = 1'000'000;

struct RankedReading {
    Ranked ranked;
    Reading reading;
};

// Adapts one of the catalog's watchers to what the library asks of a watcher.
template <typename Watcher> class Listening final : public ChangeListening {
public:
    template <typename... Args>
    explicit Listening(Args &&...args)
        : m_watcher(std::forward<Args>(args)...)
    {
    }
    quint64 addListener(std::function<void()> listener) override
    {
        return m_watcher.addListener(std::move(listener));
    }
    void removeListener(quint64 id) override { m_watcher.removeListener(id); }

private:
    Watcher m_watcher;
};

struct LibraryCore : std::enable_shared_from_this<LibraryCore> {
    struct Desk {
        std::optional<DuplicateScan> latest;
        std::optional<QFuture<DuplicateScan>> running;
        int followUps = 0;
        qint64 searches = 0;
    };
    struct FolderFollow {
        std::shared_ptr<LatestValueChannel<LibraryChange>> channel;
        std::shared_ptr<ChangeListening> watcher;
        quint64 listener = 0;
    };

    LibraryCore(const QString &home, const std::optional<QStringList> &appFolders,
                std::shared_ptr<ModelClient> client, LibraryOptions libraryOptions);

    // The handlers the change watcher calls.
    void heard();
    void filesChangedQuietly();

    // The duplicate desk: answers a fresh latest search or the running one, or starts a search.
    std::variant<DuplicateScan, QFuture<DuplicateScan>> decide(bool again, bool unlimited);
    bool needsScan(const QDateTime &cutoff);
    // Whether the latest search no longer answers for the files: one runs, or files changed since the
    // latest started. Before the first search there is nothing to be behind.
    bool isBehind();
    DuplicateScan runDesk();
    DuplicateScan runDuplicateSearch();
    // The candidates of the home folder compared, from their contents or from the kept digests alone.
    DuplicateScan compareCandidates(DigestSource source);
    // While the desk has no search of its own (none ran in this process): the comparison an earlier
    // search left in the fingerprint cache, made without reading any file's contents. A complete one
    // answers for the files as they are, and is put on the desk as its latest search; an incomplete one
    // holds the groups of the sets whose every file is as it was. Blocks; none while a search runs or
    // one is on the desk.
    std::optional<DuplicateScan> keptComparison();

    RankedReading smartListReading(SmartList list, qint64 limit);
    // Several lists in one pass over the catalog, each with its own limit, in the order asked; the
    // duplicates list, which comes from the duplicate search, reads empty here.
    QList<RankedReading> smartListReadings(const QList<std::pair<SmartList, qint64>> &lists,
                                           WalkKeeping keeping = WalkKeeping::keep);
    // The recent files without a walk: a file is recent only when the desktop's list of recent uses
    // names a visit to it, so that list names every file that can be one. Each file it names inside the
    // home is judged by the scope's rules for its path and read as a walk reads it, through its folder
    // opened below the home without following a link; a home that cannot be opened gives no complete
    // reading. Blocks.
    RankedReading recentsFromUses(qint64 limit);
    void signalChange();
    void stopListeningIfIdle();

    LibraryScope scope;
    Catalog catalog;
    LibraryOptions options;
    std::shared_ptr<ModelClient> model;
    Duplicates finder;
    Mutex<Desk> desk;
    Mutex<bool> stale { false };
    Mutex<std::optional<LibrarySummary>> kept;
    // Whether the kept summary file was read, found missing or set aside: one that could not be read for
    // the moment is tried again.
    Mutex<bool> loaded { false };
    // When the summary kept from an earlier run was read, once it is shown: the change watcher tells
    // what changed since then, while the application was closed, as a change.
    Mutex<std::optional<timespec>> shownSince;
    LatestValueChannel<LibraryChange> channel;
    Mutex<std::optional<quint64>> listening;
    Mutex<QList<FolderFollow>> folders;
    std::unique_ptr<ChangeListening> watcher; // last: goes first, before what its handlers touch
};

QCoro::Task<DuplicateScan> duplicateScan(std::shared_ptr<LibraryCore> core, bool again, bool unlimited);

} // namespace orvane::library

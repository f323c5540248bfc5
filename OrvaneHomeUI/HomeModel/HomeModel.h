// The model behind the Home page: what the last reading of the home folder found (library summary,
// clean-up cards, large-files card, download sources, recent files, freeable and rebuildable space)
// and the flags that say whether a reading runs. It lives on the main thread for the life of the
// process. A reading asks the library and the storage overview reader for six parts at once and
// applies each as it arrives; a fresh snapshot fills the page at start without any reading; every
// change signal of the library reads again. A new value equal to the held one notifies nobody.
#pragma once

#include "OrvaneHomeUI/HomeModel/ChangePace.h"
#include "OrvaneHomeUI/HomeModel/HomeSnapshot.h"
#include "OrvaneHomeUI/HomeModel/HomeSpace.h"
#include "OrvaneHomeUI/Navigation/HomeDestination.h"
#include "OrvaneSpec/Concurrency/CancellationFlag.h"
#include "OrvaneSpec/Concurrency/Channel.h"
#include "OrvaneSpec/Library/LibraryRecords.h"

#include <QCoroTask>
#include <QFuture>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QtQmlIntegration>

#include <chrono>
#include <memory>
#include <optional>
#include <variant>

namespace orvane {
class Clock;
class LibraryProviding;
namespace live {
class StorageProviding;
}
} // namespace orvane

namespace orvane::homeui {

struct SidebarSection;

class HomeModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The application makes the one Home model.")
    Q_PROPERTY(bool isReading READ isReading NOTIFY isReadingChanged)
    Q_PROPERTY(bool storageRead READ storageRead NOTIFY storageReadChanged)
    Q_PROPERTY(bool storageWanted READ storageWanted WRITE setStorageWanted NOTIFY storageWantedChanged)
    Q_PROPERTY(int generation READ generation NOTIFY generationChanged)

public:
    struct Options {
        QString home;
        QStringList locations; // the home window's sidebar locations
        qint64 recentsLimit = 16;
        qint64 sourcesLimit = 60;
        std::chrono::milliseconds readingDelay { 0 };
        // How long after a start that showed a snapshot its recent files are read again: the walk they
        // may need waits until the window's own start is done.
        std::chrono::milliseconds startRefreshDelay { 0 };
        // While a reading brings its parts in, how often at most the sidebar and the Home page are told
        // of them (`ChangePace`); the reading's end tells what is still held at once. None: at once.
        std::chrono::milliseconds pace { 0 };
        std::optional<QString> snapshotFile;
        // The snapshot file's contents (none when it gave none) when the file was read together with
        // the options, on the worker that made them: the model takes them when it starts, before the
        // page is first made, so that the page is made once, from the snapshot, rather than from
        // nothing and again when a read of the file comes in. Not set: the model reads the file itself.
        std::optional<std::optional<HomeSnapshot>> snapshotRead;
        double snapshotFresh = 21600.0; // seconds
        bool storageOnDemand = false;
        QStringList reach; // real paths; the freeable figure counts only files inside them

        // Locations and reach default to the home's Desktop, Documents and Downloads; every reach
        // folder that resolves is replaced by its real path. Reads the disk: call it off the main thread.
        static Options make(const QString &home, std::optional<QStringList> locations = std::nullopt,
                            std::optional<QStringList> reach = std::nullopt);

        bool operator==(const Options &) const = default;
    };

    struct SummaryPart {
        LibrarySummary summary;
    };
    struct CleanUpPart {
        QList<CleanUpCard> cards;
    };
    struct FreeablePart {
        std::optional<quint64> bytes;
    };
    struct SourcesPart {
        QList<SourceGroup> groups;
    };
    struct RecentsPart {
        QList<FileItem> files;
    };
    struct StoragePart {
        std::optional<StorageOverview> overview;
        bool cleaningEnabled = false;
    };
    using Part = std::variant<SummaryPart, CleanUpPart, FreeablePart, SourcesPart, RecentsPart, StoragePart>;

    struct TakenAway {
        qint64 count = 0; // how many times files were taken away
        QSet<QString> paths; // the paths taken away last
        bool operator==(const TakenAway &) const = default;
    };

    // `storage` may be null; `clock` gives the snapshot's dates and the reading delay. Neither the
    // library, the storage reader nor the clock is owned; each outlives the model.
    HomeModel(LibraryProviding &library, live::StorageProviding *storage, Options options, Clock &clock,
              QObject *parent = nullptr);
    ~HomeModel() override;

    const Options &options() const { return m_options; }
    LibraryProviding &library() const { return m_library; }

    const std::optional<LibrarySummary> &summary() const { return m_summary; }
    const std::optional<QList<CleanUpCard>> &cleanUp() const { return m_cleanUp; }
    const QStringList &cleanUpOrder() const { return m_cleanUpOrder; }
    const std::optional<CleanUpCard> &largeFiles() const { return m_largeFiles; }
    const std::optional<RebuildableSpace> &rebuildable() const { return m_rebuildable; }
    bool storageRead() const { return m_storageRead; }
    const std::optional<quint64> &freeable() const { return m_freeable; }
    const std::optional<QList<SourceGroup>> &sources() const { return m_sources; }
    const std::optional<QList<FileItem>> &recents() const { return m_recents; }
    bool isReading() const { return m_isReading; }
    bool isActive() const { return m_isActive; }
    bool isStale() const { return m_isStale; }
    bool storageWanted() const { return m_storageWanted; }
    int generation() const { return m_generation; }
    const TakenAway &takenAway() const { return m_takenAway; }
    bool isRunning() const { return m_isRunning; }
    bool readsNow() const { return bool(m_reading); }

    // Applies one part of a reading (or of a snapshot).
    void apply(const Part &part);
    // Records the old paths of items just moved to the Trash; an empty list changes nothing.
    void takeAway(const QStringList &paths);
    // What the Home page says can be freed: none until both the freeable part and the storage part
    // are in; the rebuildable space's ready bytes count only while cleaning is enabled.
    std::optional<quint64> freeableTotal() const;
    // What the model already knows for the home window: the card of one smart list (large files
    // included), the summary's category of a kind, the source group of a key (its name plays no part).
    std::optional<CleanUpCard> cleanUpCard(SmartList list) const;
    std::optional<CategorySummary> kindCategory(LibraryKind kind) const;
    std::optional<SourceGroup> sourceGroup(const QString &key) const;
    // The home window's sidebar drawn from what the model holds: "top", "library", "cleanUp" (only with
    // a card to show), "lists" and "locations" (only with locations), in that order.
    QList<SidebarSection> sidebarSections() const;
    // The count and bytes of a kind's category, a list's card or a source's group; none for the other
    // destinations and for what the model does not hold.
    std::optional<KnownTotals> knownTotals(const HomeDestination &destination) const;
    // "12,345 files · 4.2 GB"; none before the first summary.
    std::optional<QString> libraryLine(const QLocale &locale) const;

    // The old names, then each new name the old ones lack, in the new order.
    static QStringList mergedOrder(const QStringList &newNames, const QStringList &oldNames);

    // Shows a fresh snapshot or reads, then follows the library's changes until stop() or the
    // stream's end. A second call while one runs returns at once.
    QCoro::Task<> run();
    // Ends a run() that follows the change stream.
    void stop();
    // Starts a reading unless one runs, and returns when the reading that ran (or the new one) ended;
    // with `again`, a running reading is followed by exactly one more pass.
    QCoro::Task<> read(bool again);
    // Files were moved to the Trash or put back: the library forgets what it held, and Home reads again.
    QCoro::Task<> libraryDidChange();

    void setStorageWanted(bool wanted);
    void setActive(bool active);
    // The storage overview changed elsewhere (the Storage page scanned again): where Home shows the
    // storage part, it reads the provider's overview again, so its caches card tells of that scan.
    void storageDidChange();

    // Writes the snapshot from a worker thread; the future ends when the file is written (or not).
    QFuture<void> save();
    // As the application quits: the picture last written this run, written again dated as it was, so
    // that a quit keeps the page's picture whole (a write cut short by a signal or a crash before is
    // made good) and never makes it look newer than its reading. Nothing when none was written.
    QFuture<void> keep();
    // Fills from a kept snapshot the parts the model does not hold yet.
    void applySnapshot(const HomeSnapshot &snapshot);
    HomeSnapshot snapshot() const;

signals:
    void summaryChanged();
    void cleanUpChanged();
    void cleanUpOrderChanged();
    void largeFilesChanged();
    void rebuildableChanged();
    void storageReadChanged();
    void freeableChanged();
    void sourcesChanged();
    void recentsChanged();
    void isReadingChanged();
    void isActiveChanged();
    void storageWantedChanged();
    void generationChanged();
    void takenAwayChanged();
    // Any of the parts the sidebar sections and known totals are made of changed: told at the
    // options' pace while a reading runs.
    void sidebarChanged();

private:
    class Reading;

    template <typename T, typename Signal> void store(T &member, T value, Signal changed);
    void raiseGeneration();
    std::shared_ptr<Reading> startReading();
    QCoro::Task<> readingLoop(std::shared_ptr<Reading> reading);
    QCoro::Task<> readParts();
    QCoro::Task<> readStorage();
    QCoro::Task<std::optional<HomeSnapshot>> freshSnapshot();
    bool isFresh(const HomeSnapshot &snapshot) const;
    void handMemoryBack();

    LibraryProviding &m_library;
    live::StorageProviding *m_storage;
    Options m_options;
    Clock &m_clock;

    std::optional<LibrarySummary> m_summary;
    std::optional<QList<CleanUpCard>> m_cleanUp;
    QStringList m_cleanUpOrder;
    std::optional<CleanUpCard> m_largeFiles;
    std::optional<RebuildableSpace> m_rebuildable;
    bool m_storageRead = false;
    std::optional<quint64> m_freeable;
    std::optional<QList<SourceGroup>> m_sources;
    std::optional<QList<FileItem>> m_recents;
    bool m_isReading = false;
    bool m_isActive = true;
    bool m_isStale = false;
    bool m_storageWanted = false;
    int m_generation = 0;
    TakenAway m_takenAway;
    std::shared_ptr<Reading> m_reading;
    bool m_isRunning = false;
    bool m_readAgain = false;
    // The model holds a whole picture of the page (a kept snapshot or a finished pass), which alone
    // may be written as the snapshot by a storage reading.
    bool m_holdsPicture = false;
    // When the picture last written this run was taken; none before the first write.
    std::optional<QDateTime> m_pictureRead;
    // The change signals run() follows; destroying the model ends them.
    LatestValueStream<std::monostate> m_changes;
    // Raised by stop(): the start's refresh delay ends with it, not after it.
    CancellationFlag m_stopping;
    ChangePace m_sidebarPace;
};

} // namespace orvane::homeui

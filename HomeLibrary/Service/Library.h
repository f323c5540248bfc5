// The library service: the one implementation of LibraryProviding over the catalog of the home folder.
// A thin frame around its parts (scope, catalog, duplicate finder and desk, change watcher, kept
// summary, an optional language-model client) that routes each operation to the reading that does
// the work. Every reading runs off the caller's thread; none of the operations fails.
#pragma once

#include "HomeLibrary/Catalog.h"
#include "HomeLibrary/ChangeWatcher.h"
#include "HomeLibrary/Duplicates.h"
#include "HomeLibrary/LibraryScope.h"
#include "HomeLibrary/Rule.h"
#include "HomeLibrary/Search/LibraryCalendar.h"
#include "HomeLibrary/Search/SearchParser.h"
#include "HomeLibrary/Service/Ranked.h"
#include "HomeLibrary/Service/SmartLists.h"
#include "OrvaneSpec/Agent/ModelClient.h"
#include "OrvaneSpec/Library/LibraryProviding.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace orvane::library {

// What the library needs of a watcher: listeners that are called after a change went quiet. The first
// listener starts the watching and the last one to leave stops it.
class ChangeListening {
public:
    virtual ~ChangeListening() = default;
    virtual quint64 addListener(std::function<void()> listener) = 0;
    virtual void removeListener(quint64 id) = 0;
};

struct LibraryOptions {
    bool useSpotlight = true;
    double queryTimeLimit = 30;
    qint64 walkLimit = 300'000;
    double walkTimeLimit = 20;
    double duplicateTimeLimit = 45;
    double duplicateFreshness = 60;
    bool duplicatesOnDemand = false;
    std::optional<QString> fingerprintFile;
    std::optional<QString> summaryFile;
    std::chrono::milliseconds modelTimeLimit = std::chrono::seconds(8);
    qint64 samples = 4;
    double changeLatency = 1;
    double changeQuiet = 3;
    double changeLongestWait = 15;
    double changeCooldown = 60;
    // How long the home's watcher waits before it sets up its watches (`ChangeWatcherOptions`).
    std::chrono::milliseconds changeSetUpDelay { 0 };
    // How long what the library shows is trusted for the changes no folder's times tell
    // (`ChangeWatcherOptions::shownTrustedFor`); none: never trusted for them.
    std::optional<std::chrono::seconds> shownTrustedFor;
    // The clock, asked afresh whenever the library needs the current date.
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTimeUtc(); };
    LibraryCalendar calendar = LibraryCalendar::current();
    // Reads the camera of pictures a walk meets for a search that names one; none: no camera matches.
    CameraReader cameras;

    // Seams for tests; none makes the real watchers.
    using WatcherMaker = std::function<std::unique_ptr<ChangeListening>(
        const LibraryScope &scope, const ChangeWatcherOptions &options, std::function<void()> heard,
        std::function<void()> filesChanged)>;
    using FolderWatcherMaker = std::function<std::unique_ptr<ChangeListening>(const QString &folder,
                                                                              double latency, double quiet)>;
    WatcherMaker makeWatcher;
    FolderWatcherMaker makeFolderWatcher;
};

struct LibraryCore;

class Library final : public LibraryProviding {
public:
    // With no app folders given, the app folders of this machine; a given list is taken whole.
    Library(const QString &home, const std::optional<QStringList> &appFolders = std::nullopt,
            std::shared_ptr<ModelClient> model = nullptr, LibraryOptions options = {});
    ~Library() override;
    Library(const Library &) = delete;
    Library &operator=(const Library &) = delete;

    QCoro::Task<LibrarySummary> summary() override;
    std::optional<LibrarySummary> lastSummary() override;
    QCoro::Task<QList<CleanUpCard>> cleanUp() override;
    QCoro::Task<QList<SourceGroup>> sources(qint64 limit) override;
    QCoro::Task<QList<FileItem>> itemsIn(SmartList list, qint64 limit) override;
    QCoro::Task<QList<FileItem>> itemsInRefreshed(SmartList list, qint64 limit) override;
    QCoro::Task<QList<QList<FileItem>>> itemsInEach(QList<std::pair<SmartList, qint64>> lists) override;
    QCoro::Task<QList<FileItem>> itemsDirectlyIn(SmartList list, QString folder, qint64 limit) override;
    QCoro::Task<QList<FileItem>> itemsOf(LibraryKind kind, FileQuery::Sort sort, qint64 limit) override;
    QCoro::Task<QList<FileItem>> itemsInFolder(QString folder, qint64 limit) override;
    QCoro::Task<QList<FileItem>> arrivalsInFolder(QString folder, qint64 limit) override;
    QCoro::Task<QList<FileItem>> itemsFromSource(QString source, qint64 limit) override;
    QCoro::Task<QList<DuplicateGroup>> duplicates(qint64 limit) override;
    QCoro::Task<DuplicateLook> duplicateLook(qint64 limit, bool goingOn) override;
    QCoro::Task<SearchResult> search(QString sentence) override;
    QCoro::Task<SearchResult> searchWithLimit(QString sentence, std::optional<qint64> limit) override;
    ParsedSearch understand(const QString &sentence) override;
    QCoro::Task<QList<FileItem>> quickSearch(QString sentence, qint64 limit) override;
    std::optional<QString> listsNothingBecause(const QString &sentence) override;
    QCoro::Task<QList<FileItem>> itemsAtPaths(QStringList paths, std::optional<QString> fitting) override;
    LatestValueStream<LibraryChange> changes() override;
    LatestValueStream<LibraryChange> changesInFolder(const QString &folder) override;
    void filesChanged() override;

    const LibraryScope &scope() const;
    const LibraryOptions &options() const;
    Catalog &catalog();

    // The translation of a query into the catalog's rule and place.
    static std::pair<Rule, Place> ruleAndPlace(const FileQuery &query);
    static std::optional<Rule> dateRule(const FileQuery &query);
    // The parser of this moment.
    SearchParser parser() const;
    // Whether the duplicate desk holds a running search (for the tests).
    bool isSearchingDuplicates() const;
    // How many duplicate searches ran.
    qint64 duplicateSearches() const;

private:
    std::shared_ptr<LibraryCore> m_core;
};

} // namespace orvane::library

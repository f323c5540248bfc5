// The home window's own work behind its views: the page models of the destinations within reach of
// the history (the page store), the refresh of the shown page after each Home reading, removals and
// pending choices passed on to the page models, and the search field's live reading.
#pragma once

#include "OrvaneHomeUI/Browser/FilesModel.h"
#include "OrvaneHomeUI/Commands/HomeCommands.h"
#include "OrvaneHomeUI/Inspector/InspectorModel.h"
#include "OrvaneHomeUI/Navigation/HomeNavigation.h"
#include "OrvaneHomeUI/Pages/DuplicatesModel.h"
#include "OrvaneHomeUI/Search/FileSearchModel.h"
#include "OrvaneSpec/Library/LibraryRecords.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QtQmlIntegration>

#include <functional>
#include <memory>
#include <optional>

namespace orvane::homeui {

class HomeModel;

// What the shell reads of the Home model.
struct HomeFacts {
    std::shared_ptr<LibraryProviding> library;
    QString home;
    std::optional<QStringList> reach;
    std::function<std::optional<KnownTotals>(const HomeDestination &)> knownTotals;
    std::function<std::optional<CleanUpCard>(SmartList)> cleanUpCard;
    // Opens a file that is not a plain folder (none: opening does nothing).
    std::function<void(const FileItem &)> open;
    // Hands a request of the window to the application's request handler: every page's request
    // arrives here through the commands (`HomeCommands::ask`).
    std::function<void(const HomeRequest &)> ask;
    // Keeps searches in the sidebar; none: the search page offers no saving.
    std::optional<SearchSaving> saving;
};

class HomeShell : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the application")
    Q_PROPERTY(orvane::homeui::HomeNavigation *navigation READ navigation CONSTANT)
    Q_PROPERTY(orvane::homeui::HomeCommands *commands READ commands CONSTANT)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(QVariantList liveChips READ liveChips NOTIFY queryChanged)
    Q_PROPERTY(bool searchFocused READ searchFocused WRITE setSearchFocused NOTIFY searchFocusedChanged)
    Q_PROPERTY(bool showsLiveChips READ showsLiveChips NOTIFY liveChipsShownChanged)
    Q_PROPERTY(bool isSearching READ isSearching NOTIFY isSearchingChanged)
    Q_PROPERTY(orvane::homeui::HomeShell::PageKind pageKind READ pageKind NOTIFY pageChanged)
    Q_PROPERTY(QObject *page READ page NOTIFY pageChanged)
    Q_PROPERTY(QString home READ home CONSTANT)
    Q_PROPERTY(orvane::homeui::InspectorModel *inspector READ inspector CONSTANT)
    Q_PROPERTY(bool hasOpener READ hasOpener CONSTANT)
    Q_PROPERTY(QVariant reach READ reachValue CONSTANT)
    Q_PROPERTY(bool savesSearches READ savesSearches CONSTANT)
    Q_PROPERTY(int savedSearchesRevision READ savedSearchesRevision NOTIFY savedSearchesChanged)

public:
    // The page the current destination shows, each made from its own file but Home (the tab's).
    enum class PageKind { Home, Files, Search, Duplicates, Sources };
    Q_ENUM(PageKind)

    HomeShell(HomeFacts facts, HomeNavigation *navigation, HomeCommands *commands,
              std::shared_ptr<const ViewMemory> memory, QObject *parent = nullptr);

    HomeNavigation *navigation() const { return m_navigation; }
    HomeCommands *commands() const { return m_commands; }
    const QString &home() const { return m_facts.home; }
    InspectorModel *inspector() const { return m_inspector; }
    // For views: moves to the destination a sidebar row or a card carries.
    Q_INVOKABLE void goTo(const QVariant &destination);
    Q_INVOKABLE void openPath(const QString &path);
    Q_INVOKABLE void goSource(const QString &key, const QString &name);
    // File URLs of paths, for the file commands.
    Q_INVOKABLE static QList<QUrl> urlsOf(const QStringList &paths);
    bool hasOpener() const { return bool(m_facts.open); }
    QVariant reachValue() const { return m_facts.reach ? QVariant(*m_facts.reach) : QVariant(); }

    // Saving searches to the sidebar, when the application gave the means; the revision changes with
    // each save, so views ask `isSearchSaved` again.
    bool savesSearches() const { return m_facts.saving && m_facts.saving->isSaved && m_facts.saving->save; }
    int savedSearchesRevision() const { return m_savedSearchesRevision; }
    Q_INVOKABLE bool isSearchSaved(const QString &words) const;
    Q_INVOKABLE void saveSearch(const QString &words);

    FilesModel *filesPageModel(const HomeDestination &destination);
    FileSearchModel *searchPageModel(const QString &text);
    DuplicatesModel *duplicatesPageModel();
    SourcesModel *sourcesPageModel();
    void keepOnly(const QSet<HomeDestination> &kept);
    // How many page models the store holds (for tests).
    int storedModels() const;

    // Follows the Home model for as long as both live: every new reading refreshes the pages
    // (`refreshPages`) and every removal is passed on to them (`passTakenAway`).
    void follow(HomeModel *model);
    // After each Home reading: keep only the shown page's model and load it again.
    void refreshPages();
    // Files just moved to the Trash leave every kept page at once.
    void passTakenAway(const QSet<QString> &paths);
    void applyChoice();

    QString query() const { return m_query; }
    void setQuery(const QString &query);
    const std::optional<ParsedSearch> &live() const { return m_live; }
    QVariantList liveChips() const;
    bool searchFocused() const { return m_searchFocused; }
    void setSearchFocused(bool focused);
    // Gives the search field the keys, wherever they are: the field's own focus within its scope can
    // stay set while another part of the window has the keys, so a change of `searchFocused` alone
    // would not always reach it.
    Q_INVOKABLE void focusSearch();
    bool showsLiveChips() const;
    bool isSearching();
    Q_INVOKABLE void submitSearch();

    // The kind of page the current destination shows, and the model it shows (none for Home).
    PageKind pageKind() const;
    QObject *page();

signals:
    void queryChanged();
    void searchFocusedChanged();
    // The search field is to take the keys now (focusSearch).
    void searchFocusRequested();
    void liveChipsShownChanged();
    void pageChanged();
    // A search started or ended; the page in front stays the same page.
    void isSearchingChanged();
    void savedSearchesChanged();

private:
    void destinationChanged();
    void setDuplicatesPartial(DuplicatesModel *model) const;

    HomeFacts m_facts;
    HomeNavigation *m_navigation;
    HomeCommands *m_commands;
    std::shared_ptr<const ViewMemory> m_memory;
    QHash<HomeDestination, FilesModel *> m_files;
    QHash<QString, FileSearchModel *> m_searches;
    QPointer<DuplicatesModel> m_duplicates;
    QPointer<SourcesModel> m_sources;
    QString m_query;
    std::optional<ParsedSearch> m_live;
    bool m_searchFocused = false;
    int m_savedSearchesRevision = 0;
    InspectorModel *m_inspector;
};

} // namespace orvane::homeui

/*
 * Ties the window's navigation to the page models. A change of destination trims the store to what
 * the navigation still keeps, updates the search field, hands over any waiting choice of files and
 * then announces the page. Models are made on first request, owned by the shell as their parent,
 * and looked up again by destination or search text. A new Home reading trims harder, to the
 * current page alone, and reloads it. What the search field shows depends on the query, its live
 * reading, the focus and the current destination together.
 */
#include "OrvaneHomeUI/Shell/HomeShell.h"

#include "OrvaneHomeUI/HomeModel/HomeModel.h"
#include "OrvaneHomeUI/HomeModel/HomeRequests.h"
#include "OrvaneSpec/Library/LibraryProviding.h"

#include <QVariantMap>

namespace orvane::homeui {

// Both navigation and commands are used unchecked and are not owned, so they must be non-null and
// outlive the shell's use of them. The inspector reads m_facts.home, as facts has been moved from
// by then, which relies on m_facts being declared first.
HomeShell::HomeShell(HomeFacts facts, HomeNavigation *navigation, HomeCommands *commands,
                     std::shared_ptr<const ViewMemory> memory, QObject *parent)
    : QObject(parent)
    , m_facts(std::move(facts))
    , m_navigation(navigation)
    , m_commands(commands)
    , m_memory(std::move(memory))
    , m_inspector(new InspectorModel(commands, m_facts.home, this))
{
    // Set directly and not through setQuery, so the starting text gets no live reading and sends
    // no signal.
    m_query = m_navigation->currentText();
    connect(m_navigation, &HomeNavigation::currentChanged, this, &HomeShell::destinationChanged);
    connect(m_navigation, &HomeNavigation::choiceRequestsChanged, this, &HomeShell::applyChoice);
    connect(m_navigation, &HomeNavigation::searchRequestsChanged, this, &HomeShell::focusSearch);
    connect(m_commands, &HomeCommands::asked, this, [this](const HomeRequest &request) {
        if (m_facts.ask)
            m_facts.ask(request);
    });
}

bool HomeShell::isSearchSaved(const QString &words) const
{
    // The test of savesSearches comes first because saving may be empty, and so may the functions
    // in it.
    return savesSearches() && m_facts.saving->isSaved(words);
}

void HomeShell::saveSearch(const QString &words)
{
    // Blank or already saved words leave the revision as it is, so views are not made to ask again
    // for nothing.
    if (!savesSearches() || words.trimmed().isEmpty() || isSearchSaved(words))
        return;
    m_facts.saving->save(words);
    ++m_savedSearchesRevision;
    emit savedSearchesChanged();
}

FilesModel *HomeShell::filesPageModel(const HomeDestination &destination)
{
    // A missing key gives a null pointer, so one lookup both tests for and fetches the model.
    if (FilesModel *held = m_files.value(destination))
        return held;
    const auto known = m_facts.knownTotals ? m_facts.knownTotals(destination) : std::nullopt;
    auto *made = new FilesModel(destination, m_facts.library, known, std::nullopt, m_memory, this);
    m_files.insert(destination, made);
    return made;
}

FileSearchModel *HomeShell::searchPageModel(const QString &text)
{
    if (FileSearchModel *held = m_searches.value(text))
        return held;
    auto *made = new FileSearchModel(text, m_facts.library, m_memory, this);
    // Each stored search model reports here, even one not in front; isSearching then reads the
    // state of the current destination only.
    connect(made, &FileSearchModel::isSearchingChanged, this, &HomeShell::isSearchingChanged);
    m_searches.insert(text, made);
    return made;
}

void HomeShell::setDuplicatesPartial(DuplicatesModel *model) const
{
    // Without a card, or without the means to get one, the list counts as complete.
    const auto card = m_facts.cleanUpCard ? m_facts.cleanUpCard(SmartList::duplicates) : std::nullopt;
    model->setIsPartial(card && card->isPartial);
}

DuplicatesModel *HomeShell::duplicatesPageModel()
{
    if (!m_duplicates) {
        m_duplicates = new DuplicatesModel(m_facts.library, 500, m_facts.reach, this);
        connect(m_duplicates, &DuplicatesModel::requestMade, m_commands, &HomeCommands::ask);
        setDuplicatesPartial(m_duplicates);
    }
    return m_duplicates;
}

SourcesModel *HomeShell::sourcesPageModel()
{
    if (!m_sources)
        m_sources = new SourcesModel(m_facts.library, this);
    return m_sources;
}

// Drops the stored models whose destination is not in kept. Each leaves the store at once but is
// deleted later, so a view or caller still using it in the current event stays valid, while the
// next request makes a new model.
void HomeShell::keepOnly(const QSet<HomeDestination> &kept)
{
    for (auto it = m_files.begin(); it != m_files.end();) {
        if (kept.contains(it.key())) {
            ++it;
            continue;
        }
        it.value()->deleteLater();
        // erase returns the next entry, so the iterator moves forward by hand only for kept ones.
        it = m_files.erase(it);
    }
    for (auto it = m_searches.begin(); it != m_searches.end();) {
        if (kept.contains(HomeDestination::search(it.key()))) {
            ++it;
            continue;
        }
        it.value()->deleteLater();
        it = m_searches.erase(it);
    }
    if (m_duplicates && !kept.contains(HomeDestination::list(SmartList::duplicates))) {
        m_duplicates->deleteLater();
        // Cleared by hand because a QPointer turns null only when the object is really destroyed,
        // which deleteLater puts off.
        m_duplicates = nullptr;
    }
    if (m_sources && !kept.contains(HomeDestination::sources())) {
        m_sources->deleteLater();
        m_sources = nullptr;
    }
}

int HomeShell::storedModels() const
{
    return int(m_files.size() + m_searches.size()) + (m_duplicates ? 1 : 0) + (m_sources ? 1 : 0);
}

void HomeShell::follow(HomeModel *model)
{
    connect(model, &HomeModel::generationChanged, this, &HomeShell::refreshPages);
    // The paths are read from the model when the signal arrives, so each call passes on what it
    // holds at that moment.
    connect(model, &HomeModel::takenAwayChanged, this,
            [this, model] { passTakenAway(model->takenAway().paths); });
}

// Looks models up without making them, so a page that was never asked for is not loaded here.
// Other pages in the history lose their models and get new ones when shown again.
void HomeShell::refreshPages()
{
    const HomeDestination current = m_navigation->current();
    keepOnly({ current });
    if (FilesModel *files = m_files.value(current)) {
        files->setKnown(m_facts.knownTotals ? m_facts.knownTotals(current) : std::nullopt);
        files->load();
    }
    if (m_sources && current.is<HomeDestination::Sources>())
        m_sources->load();
    if (m_duplicates && current == HomeDestination::list(SmartList::duplicates)) {
        setDuplicatesPartial(m_duplicates);
        m_duplicates->load(false);
    }
    if (const auto *search = current.as<HomeDestination::Search>())
        if (FileSearchModel *model = m_searches.value(search->text); model && model->hasResult())
            model->search();
}

void HomeShell::passTakenAway(const QSet<QString> &paths)
{
    // Every kept page lets the files go at once, not only the duplicates page: the pages not shown are
    // dropped at the next Home reading anyway, but one may be shown again before it.
    for (FilesModel *files : std::as_const(m_files))
        files->takeAway(paths);
    for (FileSearchModel *search : std::as_const(m_searches))
        search->takeAway(paths);
    if (m_duplicates)
        m_duplicates->takeAway(paths);
}

void HomeShell::applyChoice()
{
    const HomeDestination current = m_navigation->current();
    // The choice is taken before the kind of page is known, so it is used up even where no page
    // can show it.
    const auto paths = m_navigation->takeChoice(current);
    if (!paths)
        return;
    if (const auto *search = current.as<HomeDestination::Search>()) {
        // May make the model before any view asks for the page; the model then holds the paths
        // until its first answer.
        searchPageModel(search->text)->reveal(*paths);
        return;
    }
    if (current == HomeDestination::list(SmartList::duplicates) || current.is<HomeDestination::Home>()
        || current.is<HomeDestination::Sources>())
        return; // those pages keep no choice of files: the paths are dropped
    filesPageModel(current)->reveal(*paths);
}

void HomeShell::destinationChanged()
{
    // The choice is applied before pageChanged, so views that read the page on that signal get a
    // model that already has it. isSearchingChanged follows because that value depends on the
    // current destination, even when no search started or ended.
    keepOnly(m_navigation->keptDestinations());
    setQuery(m_navigation->currentText());
    applyChoice();
    emit pageChanged();
    emit isSearchingChanged();
}

void HomeShell::setQuery(const QString &query)
{
    if (query == m_query)
        return;
    // Taken before the query and its reading change, so the signal below goes out only when the
    // chips really appear or vanish.
    const bool shown = showsLiveChips();
    m_query = query;
    const QString trimmed = query.trimmed();
    // The reading ignores outer spaces while m_query keeps them as typed; a blank query has no
    // reading.
    m_live = trimmed.isEmpty() ? std::nullopt : std::optional(m_facts.library->understand(trimmed));
    emit queryChanged();
    if (shown != showsLiveChips())
        emit liveChipsShownChanged();
}

QVariantList HomeShell::liveChips() const
{
    QVariantList chips;
    if (m_live)
        for (const Chip &chip : m_live->chips)
            chips.append(QVariantMap { { QStringLiteral("label"), chip.label },
                                       { QStringLiteral("value"), chip.value } });
    return chips;
}

void HomeShell::setSearchFocused(bool focused)
{
    if (focused == m_searchFocused)
        return;
    const bool shown = showsLiveChips();
    m_searchFocused = focused;
    emit searchFocusedChanged();
    if (shown != showsLiveChips())
        emit liveChipsShownChanged();
}

void HomeShell::focusSearch()
{
    setSearchFocused(true);
    emit searchFocusRequested();
}

// Chips show while the field has focus and the reading has some, except when the page in front is
// already that search. On the page for "tax", typing "tax " keeps them hidden and "tax 2023" can
// show them.
bool HomeShell::showsLiveChips() const
{
    if (!m_live || m_live->chips.isEmpty() || !m_searchFocused)
        return false;
    const auto *search = m_navigation->current().as<HomeDestination::Search>();
    return !search || search->text != m_query.trimmed();
}

// Not const, because asking for the current search page makes its model when the store has none.
bool HomeShell::isSearching()
{
    const auto *search = m_navigation->current().as<HomeDestination::Search>();
    return search && searchPageModel(search->text)->isSearching();
}

void HomeShell::submitSearch()
{
    const QString trimmed = m_query.trimmed();
    if (trimmed.isEmpty())
        return;
    // The focus goes first, which hides the live chips before the page changes. The trimmed text
    // becomes the store's key, so "tax" and " tax " lead to the same model.
    setSearchFocused(false);
    m_navigation->go(HomeDestination::search(trimmed));
}

void HomeShell::goTo(const QVariant &destination)
{
    // A value that holds no destination is ignored.
    if (destination.canConvert<HomeDestination>())
        m_navigation->go(destination.value<HomeDestination>());
}

QList<QUrl> HomeShell::urlsOf(const QStringList &paths)
{
    QList<QUrl> urls;
    for (const QString &path : paths)
        urls.append(QUrl::fromLocalFile(path));
    return urls;
}

void HomeShell::goSource(const QString &key, const QString &name)
{
    m_navigation->go(HomeDestination::source(key, name));
}

// Opens only what the shown page lists: a path not among its items, or a page that is not a
// FilePage, does nothing.
void HomeShell::openPath(const QString &path)
{
    const QObject *shown = page();
    const auto *files = qobject_cast<const FilePage *>(shown);
    if (!files)
        return;
    for (const FileItem &item : files->items()) {
        if (item.path != path)
            continue;
        if (isPlainFolder(item))
            m_navigation->go(HomeDestination::folder(item.path));
        else if (m_facts.open)
            m_facts.open(item);
        // Leaves the loop at once, since moving to a folder can change the page whose items are
        // being walked.
        return;
    }
}

HomeShell::PageKind HomeShell::pageKind() const
{
    const HomeDestination &current = m_navigation->current();
    if (current.is<HomeDestination::Home>())
        return PageKind::Home;
    if (current.is<HomeDestination::Search>())
        return PageKind::Search;
    if (current.is<HomeDestination::Sources>())
        return PageKind::Sources;
    // Compared as a whole value, since other lists are ordinary file pages. A destination that
    // matches none of these tests also counts as Files.
    if (current == HomeDestination::list(SmartList::duplicates))
        return PageKind::Duplicates;
    return PageKind::Files;
}

// Reading this can make the model, so it is not const. The store keeps it, and later reads return
// the same object until keepOnly drops it.
QObject *HomeShell::page()
{
    const HomeDestination current = m_navigation->current();
    switch (pageKind()) {
    case PageKind::Search:
        // as needs no null check here, because pageKind has just found a Search destination.
        return searchPageModel(current.as<HomeDestination::Search>()->text);
    case PageKind::Sources:
        return sourcesPageModel();
    case PageKind::Duplicates:
        return duplicatesPageModel();
    case PageKind::Files:
        return filesPageModel(current);
    case PageKind::Home:
        break;
    }
    return nullptr;
}

} // namespace orvane::homeui

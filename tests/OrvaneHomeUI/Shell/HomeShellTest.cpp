/*
 * Checks HomeShell, which turns the place HomeNavigation is at into a kind of page and its model,
 * keeps the models of pages visited lately, and passes readings, removals, searches and requests
 * between the pages and the application. A test builds the shell from HomeFacts, whose callbacks
 * stand for the application, moves the navigation and then asks for the model of that destination.
 * Library answers are held until the test releases them. Models the shell should let go are
 * watched through QPointer, which turns null once its object is deleted.
 */
#include "OrvaneHomeUI/Shell/HomeShell.h"

#include "HeldLibrary.h"
#include "OrvaneHomeUI/Browser/BrowserSelection.h"
#include "OrvaneHomeUI/Browser/FileBrowserState.h"

#include <QPointer>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace orvane::homeui {
namespace {

// A shell with the parts it needs around it. The shell is the last member because it is handed
// pointers to navigation and commands and its callbacks read `known` and `duplicatesPartial`
// through `this`; the others are built before it and destroyed after it. Since the callbacks hold
// `this`, a Shell must stay where it was made. They read the two values when called, so a test can
// change them later.
struct Shell {
    std::shared_ptr<test::HeldLibrary> library = std::make_shared<test::HeldLibrary>();
    HomeNavigation navigation;
    HomeCommands commands;
    std::optional<KnownTotals> known;
    bool duplicatesPartial = false;
    HomeShell shell { HomeFacts { library, QStringLiteral("/h"), std::nullopt,
                                  [this](const HomeDestination &) { return known; },
                                  [this](SmartList list) {
                                      CleanUpCard card;
                                      card.list = list;
                                      card.isPartial = duplicatesPartial;
                                      return std::optional(card);
                                  } },
                      &navigation, &commands, ViewMemory::inMemory() };
};

// Folders that differ in their number alone, so that a loop can visit as many different
// destinations as it needs.
HomeDestination folderAt(int n)
{
    return HomeDestination::folder(QStringLiteral("/h/f%1").arg(n));
}

TEST(HomeShellTest, PageModelsLiveWithinSixSteps)
{
    Shell s;
    s.navigation.go(folderAt(0));
    // A QPointer, because the test must later notice that the shell has deleted the model without
    // touching a dead object.
    QPointer<FilesModel> first = s.shell.filesPageModel(folderAt(0));
    s.navigation.go(HomeDestination::list(SmartList::recents));
    s.navigation.back();
    EXPECT_EQ(s.shell.filesPageModel(folderAt(0)), first.data()); // found again
    // Seven more folders push folder 0 out of the six steps that are kept. A model is asked for at
    // each stop, as a shown page would do.
    for (int i = 1; i <= 7; ++i) {
        s.navigation.go(folderAt(i));
        s.shell.filesPageModel(folderAt(i));
    }
    // Lets pending events run before the check, so that a deletion left to the event loop has
    // happened too.
    test::drain();
    EXPECT_TRUE(first.isNull()); // seven steps back: dropped
    // The destination itself stays usable: asking again makes a new model.
    EXPECT_NE(s.shell.filesPageModel(folderAt(0)), nullptr);
}

// Each destination shows its kind of page, with the model of that kind (Home's is the tab's own).
TEST(HomeShellTest, EachDestinationShowsItsKindOfPageWithItsModel)
{
    using Kind = HomeShell::PageKind;
    const struct {
        HomeDestination destination;
        Kind kind;
        const char *model; // the class of the page's model; none for Home
    } cases[] = {
        { HomeDestination::home(), Kind::Home, nullptr },
        { folderAt(1), Kind::Files, "orvane::homeui::FilesModel" },
        { HomeDestination::list(SmartList::recents), Kind::Files, "orvane::homeui::FilesModel" },
        { HomeDestination::list(SmartList::duplicates), Kind::Duplicates, "orvane::homeui::DuplicatesModel" },
        { HomeDestination::search(QStringLiteral("tax")), Kind::Search, "orvane::homeui::FileSearchModel" },
        { HomeDestination::sources(), Kind::Sources, "orvane::homeui::SourcesModel" },
    };
    // One shell goes through all the cases, so each step also checks that the kind and the model
    // change from those of the page before.
    Shell s;
    for (const auto &c : cases) {
        s.navigation.go(c.destination);
        EXPECT_EQ(s.shell.pageKind(), c.kind) << c.destination.describe().toStdString();
        // No model was asked for by name beforehand, so page() has to provide it by itself.
        const QObject *page = s.shell.page();
        if (!c.model) {
            EXPECT_EQ(page, nullptr) << c.destination.describe().toStdString();
            continue;
        }
        ASSERT_NE(page, nullptr) << c.destination.describe().toStdString();
        // page() gives a plain QObject, so the class name from its meta object tells which model
        // it is.
        EXPECT_STREQ(page->metaObject()->className(), c.model) << c.destination.describe().toStdString();
    }
}

// A request for the search field, from wherever the window is, gives the field the keys each time, also
// when it holds its focus already, and goes nowhere.
TEST(HomeShellTest, ASearchRequestGivesTheSearchFieldTheKeysEachTime)
{
    Shell s;
    s.navigation.go(folderAt(1));
    QSignalSpy asked(&s.shell, &HomeShell::searchFocusRequested);
    s.navigation.requestSearch();
    EXPECT_TRUE(s.shell.searchFocused());
    s.navigation.requestSearch();
    // The second request finds searchFocused() true already, so a signal sent on changes alone
    // would be counted once. The view needs it both times to move the keys back to the field.
    EXPECT_EQ(asked.count(), 2);
    EXPECT_EQ(s.navigation.current(), folderAt(1));
}

TEST(HomeShellTest, AReadingKeepsAndReloadsOnlyTheShownPage)
{
    Shell s;
    s.navigation.go(HomeDestination::sources());
    // Three models are made, but the navigation ends on folder 1, so the sources and duplicates
    // models belong to pages that are not shown. The refresh drops those two and keeps the
    // folder's.
    QPointer<SourcesModel> sources = s.shell.sourcesPageModel();
    s.navigation.go(folderAt(1));
    QPointer<FilesModel> files = s.shell.filesPageModel(folderAt(1));
    QPointer<DuplicatesModel> duplicates = s.shell.duplicatesPageModel();
    s.known = KnownTotals { 5, 50 };
    s.shell.refreshPages();
    test::drain();
    EXPECT_TRUE(sources.isNull());
    EXPECT_TRUE(duplicates.isNull());
    ASSERT_FALSE(files.isNull());
    // The totals were set after the model was made, so they can have reached it only through the
    // refresh.
    EXPECT_EQ(files->known(), s.known);
    EXPECT_EQ(s.library->fileCalls.size(), 1u);

    s.navigation.go(HomeDestination::list(SmartList::duplicates));
    // The shell learns from the clean-up card whether the duplicates are partial. The library's
    // call is never released here, so the change from true to false below comes from the card and
    // not from an answer.
    s.duplicatesPartial = true;
    duplicates = s.shell.duplicatesPageModel();
    EXPECT_TRUE(duplicates->isPartial());
    s.duplicatesPartial = false;
    s.shell.refreshPages();
    EXPECT_FALSE(duplicates->isPartial());
    EXPECT_EQ(s.library->duplicateCalls.size(), 1u);
    // The refresh asks for what the library already has, not for a fresh search of the disk.
    EXPECT_FALSE(s.library->duplicateCalls[0].fresh);

    s.navigation.go(HomeDestination::search(QStringLiteral("cats")));
    FileSearchModel *search = s.shell.searchPageModel(QStringLiteral("cats"));
    s.shell.refreshPages(); // no result yet: its first search is still to come
    EXPECT_TRUE(s.library->searchCalls.isEmpty());
    search->search();
    // An empty answer is still a result, and having one is what makes the next refresh repeat the
    // search: one call before it, two after.
    s.library->searchCalls[0].release({});
    ASSERT_TRUE(test::settle([&] { return search->hasResult(); }));
    s.shell.refreshPages();
    EXPECT_EQ(s.library->searchCalls.size(), 2u);
}

// A removal reaches every page the store keeps, not only the duplicates page: a kept folder page and a
// search page drop the files (and their choice) before any new reading, the folder's known totals
// with them; a page that lists none of them is left as it was.
TEST(HomeShellTest, ARemovalLeavesEveryKeptPage)
{
    Shell s;
    const QString gone = QStringLiteral("/h/f1/gone.txt");
    s.navigation.go(folderAt(1));
    s.known = KnownTotals { 2, 300 };
    FilesModel *folder = s.shell.filesPageModel(folderAt(1));
    folder->load();
    s.library->fileCalls.last().release(
        { test::file(gone, 100), test::file(QStringLiteral("/h/f1/kept.txt"), 200) });
    ASSERT_TRUE(test::settle([&] { return folder->hasLoaded(); }));
    // Chooses the file that is about to go, so that the removal has a choice to clear.
    folder->click(gone, 0);
    ASSERT_EQ(folder->chosenCount(), 1);

    s.navigation.go(HomeDestination::search(QStringLiteral("notes")));
    FileSearchModel *search = s.shell.searchPageModel(QStringLiteral("notes"));
    search->search();
    SearchResult found;
    found.items = { test::file(gone, 100) };
    found.total = 1;
    s.library->searchCalls.last().release(found);
    ASSERT_TRUE(test::settle([&] { return search->hasResult(); }));

    // The folder page is now two steps back and the search page one. Both are within the steps the
    // shell keeps, so the plain pointers to their models stay valid.
    s.navigation.go(folderAt(2));
    FilesModel *other = s.shell.filesPageModel(folderAt(2));
    QSignalSpy otherItems(other, &FilePage::itemsChanged);

    // The checks follow with no wait in between, so the removal has to be complete when this call
    // returns.
    s.shell.passTakenAway({ gone });
    EXPECT_EQ(folder->listedPaths(), QStringList { QStringLiteral("/h/f1/kept.txt") });
    EXPECT_EQ(folder->chosenCount(), 0);
    // The known 2 files of 300 bytes lose one of 100 bytes.
    EXPECT_EQ(folder->known(), (KnownTotals { 1, 200 }));
    EXPECT_TRUE(search->items().isEmpty());
    // The search keeps its result and lowers the total from 1 to 0, so its page still counts as
    // answered.
    ASSERT_TRUE(search->result());
    EXPECT_EQ(search->result()->total, 0);
    EXPECT_EQ(otherItems.size(), 0);
}

TEST(HomeShellTest, TypingSubmittingAndChoices)
{
    Shell s;
    s.shell.setSearchFocused(true);
    // Blank words make no live search, and submitting them neither leaves the page nor takes the
    // focus from the field.
    s.shell.setQuery(QStringLiteral("   "));
    EXPECT_EQ(s.shell.live(), std::nullopt);
    s.shell.submitSearch();
    EXPECT_EQ(s.navigation.current(), HomeDestination::home());
    EXPECT_TRUE(s.shell.searchFocused());

    // The spaces around the words are trimmed on submitting, in the destination as well as in the
    // field. The field then follows the navigation, so going home empties it.
    s.shell.setQuery(QStringLiteral("  cats "));
    ASSERT_TRUE(s.shell.live().has_value());
    s.shell.submitSearch();
    EXPECT_EQ(s.navigation.current(), HomeDestination::search(QStringLiteral("cats")));
    EXPECT_EQ(s.shell.query(), QStringLiteral("cats"));
    EXPECT_FALSE(s.shell.searchFocused());
    s.navigation.go(HomeDestination::home());
    EXPECT_EQ(s.shell.query(), QString());

    // Goes to the folder with a file to choose there. The files are not listed yet, so the choice
    // waits until the load below is answered.
    s.navigation.choose(folderAt(3), { QStringLiteral("/h/f3/a") });
    FilesModel *files = s.shell.filesPageModel(folderAt(3));
    files->load();
    s.library->fileCalls.last().release(
        { test::file(QStringLiteral("/h/f3/a")), test::file(QStringLiteral("/h/f3/b")) });
    ASSERT_TRUE(test::settle([&] { return files->hasLoaded(); }));
    EXPECT_EQ(files->selection().ids, QSet<QString> { "/h/f3/a" });

    s.navigation.choose(HomeDestination::list(SmartList::duplicates), { QStringLiteral("/x") });
    EXPECT_EQ(s.navigation.choosing(), std::nullopt); // taken and dropped

    Shell quiet;
    quiet.shell.passTakenAway({ QStringLiteral("/x") }); // no duplicates model: nothing happens
    // Passing on a removal does not create a model just to tell it.
    EXPECT_EQ(quiet.shell.storedModels(), 0);
}

} // namespace
} // namespace orvane::homeui

namespace orvane::homeui {
namespace {

TEST(HomeShellTest, SearchesAreSavedOnlyThroughTheApplicationsMeans)
{
    Shell without;
    EXPECT_FALSE(without.shell.savesSearches());
    EXPECT_FALSE(without.shell.isSearchSaved(QStringLiteral("cats")));
    without.shell.saveSearch(QStringLiteral("cats")); // nothing to call: nothing happens
    EXPECT_EQ(without.shell.savedSearchesRevision(), 0);

    // The callbacks below hold this list by reference, so it is declared before the shell and
    // outlives it.
    QStringList kept;
    HomeNavigation navigation;
    HomeCommands commands;
    HomeFacts facts { std::make_shared<test::HeldLibrary>(), QStringLiteral("/h") };
    // Both callbacks work on lower-case words, so "Cats", "cats" and "CATS" are one search. The
    // second one appends without looking for the words first, so a single entry at the end shows
    // that the shell itself asks before it saves.
    facts.saving = SearchSaving { [&kept](const QString &words) { return kept.contains(words.toLower()); },
                                  [&kept](const QString &words) { kept.append(words.toLower()); } };
    HomeShell shell(facts, &navigation, &commands, ViewMemory::inMemory());
    QSignalSpy saved(&shell, &HomeShell::savedSearchesChanged);
    ASSERT_TRUE(shell.savesSearches());
    EXPECT_FALSE(shell.isSearchSaved(QStringLiteral("Cats")));
    shell.saveSearch(QStringLiteral("Cats"));
    EXPECT_TRUE(shell.isSearchSaved(QStringLiteral("cats")));
    // Words already kept and blank words are not saved again.
    shell.saveSearch(QStringLiteral("CATS"));
    shell.saveSearch(QStringLiteral("  "));
    EXPECT_EQ(kept, QStringList { QStringLiteral("cats") });
    // Of the three calls one saved something, so there is one signal and the revision stands at 1.
    EXPECT_EQ(saved.count(), 1);
    EXPECT_EQ(shell.savedSearchesRevision(), 1);
}

// The file browser's request and the duplicates page's reach the application's one handler as they
// were made, through the window's commands, with no view carrying them on.
TEST(HomeShellTest, TheBrowsersAndTheDuplicatesPagesRequestsReachTheOneHandler)
{
    auto library = std::make_shared<test::HeldLibrary>();
    HomeNavigation navigation;
    HomeCommands commands;
    QList<HomeRequest> handled;
    HomeFacts facts { library, QStringLiteral("/h") };
    // Stands for the application's handler and notes the requests in the order they arrive.
    facts.ask = [&handled](const HomeRequest &request) { handled.append(request); };
    HomeShell shell(facts, &navigation, &commands, ViewMemory::inMemory());

    navigation.go(folderAt(1));
    FilesModel *files = shell.filesPageModel(folderAt(1));
    files->load();
    library->fileCalls.last().release({ test::file(QStringLiteral("/h/f1/a.txt"), 10) });
    ASSERT_TRUE(test::settle([&] { return files->hasLoaded(); }));
    FileBrowserState browser;
    browser.setPage(files);
    // The browser is given the window's commands and no link to the shell. The request has to
    // travel from the commands through the shell to facts.ask.
    browser.setCommands(&commands);
    browser.selectAll();
    browser.send(HomeRequestKind::Ask, QStringLiteral("What is in it?"));
    ASSERT_EQ(handled.size(), 1);
    EXPECT_EQ(handled[0].kind, HomeRequestKind::Ask);
    EXPECT_EQ(handled[0].sentence, QStringLiteral("What is in it?"));
    EXPECT_EQ(pathsOf(handled[0].files), QStringList { QStringLiteral("/h/f1/a.txt") });

    DuplicatesModel *duplicates = shell.duplicatesPageModel();
    duplicates->load(false);
    DuplicateGroup group { QStringLiteral("f"), 1000, {} };
    group.items = { test::file(QStringLiteral("/h/d/1"), 1000), test::file(QStringLiteral("/h/d/2"), 1000) };
    library->duplicateCalls.last().release({ { group }, true });
    ASSERT_TRUE(test::settle([&] { return !duplicates->isLoading(); }));
    // No keeper was chosen, so the first copy is kept and the second is the one to delete.
    duplicates->sendRequest();
    ASSERT_EQ(handled.size(), 2);
    EXPECT_EQ(handled[1].kind, HomeRequestKind::DeleteDuplicates);
    EXPECT_EQ(pathsOf(handled[1].files), QStringList { QStringLiteral("/h/d/2") });
    EXPECT_EQ(pathsOf(handled[1].keep), QStringList { QStringLiteral("/h/d/1") });
}

} // namespace
} // namespace orvane::homeui

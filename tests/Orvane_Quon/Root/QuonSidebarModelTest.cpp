// The main window's sidebar: its sections over the Home model's, the clean-up counts, the saved
// searches, and the selection kept in step with the root model both ways without loops.
#include "Orvane_Quon/Root/QuonSidebarModel.h"

#include "OrvaneHomeUI/Navigation/HomeNavigation.h"
#include "tests/Orvane_Quon/Root/QuonProductFixture.h"

#include <QAbstractItemModel>
#include <QSignalSpy>

#include <memory>

namespace orvane::quon {
namespace {

using homeui::HomeDestination;
using homeui::SidebarTrailing;

QStringList sidebarTitles(const QList<QuonSidebarSection> &sections)
{
    QStringList titles;
    for (const QuonSidebarSection &section : sections) {
        QStringList rows;
        for (const QuonSidebarRow &row : section.rows)
            rows.append(row.title);
        titles.append(section.title + u':' + rows.join(u','));
    }
    return titles;
}

const QuonSidebarRow *sidebarRowTitled(const QList<QuonSidebarSection> &sections, const QString &title)
{
    for (const QuonSidebarSection &section : sections) {
        for (const QuonSidebarRow &row : section.rows) {
            if (row.title == title)
                return &row;
        }
    }
    return nullptr;
}

// The row's index across sections, as views count it; -1 when no row has the title.
int sidebarIndexOf(const QList<QuonSidebarSection> &sections, const QString &title)
{
    int index = 0;
    for (const QuonSidebarSection &section : sections) {
        for (const QuonSidebarRow &row : section.rows) {
            if (row.title == title)
                return index;
            ++index;
        }
    }
    return -1;
}

// What a list model told its views while it was watched.
struct ModelWatch {
    explicit ModelWatch(QAbstractItemModel *watched)
        : model(watched)
        , resets(watched, &QAbstractItemModel::modelReset)
        , inserted(watched, &QAbstractItemModel::rowsInserted)
        , removed(watched, &QAbstractItemModel::rowsRemoved)
        , moved(watched, &QAbstractItemModel::rowsMoved)
        , changed(watched, &QAbstractItemModel::dataChanged)
    {
    }
    // Whether rows were made again, came or went.
    bool remade() const { return resets.count() + inserted.count() + removed.count() + moved.count() > 0; }
    // The names of the roles told changed, over every change.
    QSet<QByteArray> changedRoles() const
    {
        QSet<QByteArray> names;
        for (const QList<QVariant> &change : changed)
            for (const int role : change.at(2).value<QList<int>>())
                names.insert(model->roleNames().value(role));
        return names;
    }
    QAbstractItemModel *model;
    QSignalSpy resets, inserted, removed, moved, changed;
};

QVariant roleOf(const QAbstractItemModel &model, int row, const QByteArray &name)
{
    return model.data(model.index(row, 0), int(model.roleNames().key(name, -1)));
}

TEST(QuonSidebarSectionsTest, HomeSectionsCleanUpListsAndSavedSearches)
{
    const QList<homeui::SidebarSection> home {
        { "top",
          std::nullopt,
          { { HomeDestination::home(), "Home", QString("house"), SidebarTrailing::none() } } },
        { "library",
          QString("Library"),
          { { HomeDestination::kind(LibraryKind::images), "Images", QString("photo"),
              SidebarTrailing::count(1234) } } },
        { "cleanUp",
          QString("Clean Up"),
          { { HomeDestination::list(SmartList::duplicates), "Duplicates", std::nullopt, {} } } },
        { "lists", std::nullopt, { { HomeDestination::sources(), "Downloaded from", std::nullopt, {} } } },
    };
    const SavedSearches::Saved saved { QUuid::createUuid(), "Big photos", "big photos" };
    QList<CleanUpCard> cards;
    cards.append({ SmartList::oldInstallers, 3, 100, {}, {}, false });
    cards.append({ SmartList::duplicates, 0, 0, {}, {}, true });
    cards.append({ SmartList::unusedApps, 2, 10, {}, {}, true });

    const QList<QuonSidebarSection> sections = QuonSidebarModel::sectionsFor(home, cards, { saved });
    EXPECT_EQ(
        sidebarTitles(sections),
        QStringList({ ":Home,Health", "Library:Recents,Images,Big photos",
                      "Clean up:Forgotten Downloads,Old Screenshots,Old Installers,Big Old Videos,Unused "
                      "Apps,Duplicates,Storage",
                      ":Downloaded from", "Orvane Quon:Privacy,Settings" }));
    const auto trailing
        = [&sections](const char *title) { return sidebarRowTitled(sections, title)->trailing; };
    EXPECT_EQ(trailing("Old Installers"), SidebarTrailing::count(3));
    EXPECT_EQ(trailing("Forgotten Downloads"), SidebarTrailing::count(0)) << "no card: nothing found";
    EXPECT_EQ(trailing("Duplicates"), SidebarTrailing::none()) << "still comparing";
    EXPECT_EQ(trailing("Unused Apps"), SidebarTrailing::count(2)) << "partial with a count";
    EXPECT_EQ(trailing("Images"), SidebarTrailing::count(1234));
    EXPECT_EQ(sidebarRowTitled(sections, "Downloaded from")->symbol, "folder");
    const QuonSidebarRow *search = sidebarRowTitled(sections, "Big photos");
    EXPECT_EQ(search->target, QuonTarget::home(HomeDestination::search("big photos")));
    EXPECT_EQ(search->savedSearch, saved.id);
    EXPECT_EQ(sidebarRowTitled(sections, "Storage")->target, QuonTarget::page(QuonPage::storage));

    // Before the cards were read, the clean-up rows count nothing.
    const QList<QuonSidebarSection> unread = QuonSidebarModel::sectionsFor(home, std::nullopt, {});
    for (const QuonSidebarRow &row : unread.at(2).rows)
        EXPECT_EQ(row.trailing, SidebarTrailing::none()) << row.title.toStdString();
}

TEST_F(QuonProductTest, SidebarSelectionFollowsAndMovesTheRootModel)
{
    QuonSidebarModel sidebar;
    sidebar.setProduct(product.get());
    EXPECT_EQ(sidebar.selection(), QuonTarget::home(HomeDestination::home()));
    EXPECT_EQ(sidebar.selectedIndex(), sidebarIndexOf(sidebar.sections(), "Home")) << "the overview's row";

    // Choosing Recents while Settings is in front shows Home at Recents.
    product->window().setPage(QuonPage::settings);
    EXPECT_EQ(sidebar.selection(), QuonTarget::page(QuonPage::settings));
    QSignalSpy moves(&product->navigation(), &homeui::HomeNavigation::currentChanged);
    const QuonTarget recents = QuonTarget::home(HomeDestination::list(SmartList::recents));
    sidebar.select(recents);
    EXPECT_EQ(product->window().page(), QuonPage::home);
    EXPECT_EQ(product->navigation().current(), HomeDestination::list(SmartList::recents));
    EXPECT_EQ(sidebar.selection(), recents);
    EXPECT_EQ(moves.count(), 1) << "the root model's move does not come back as a second one";

    // Going back in Home moves the selection without another navigation.
    product->navigation().back();
    EXPECT_EQ(sidebar.selection(), QuonTarget::home(HomeDestination::home()));
    EXPECT_EQ(moves.count(), 2);

    // "Home" at the Home overview changes neither the page nor the navigation; from a list it goes home.
    QSignalSpy pages(&product->window(), &QuonWindowState::pageChanged);
    sidebar.select(QuonTarget::page(QuonPage::home));
    EXPECT_EQ(moves.count(), 2);
    EXPECT_EQ(pages.count(), 0);
    product->navigation().go(HomeDestination::kind(LibraryKind::images));
    sidebar.select(QuonTarget::page(QuonPage::home));
    EXPECT_EQ(product->navigation().current(), HomeDestination::home());

    // A menu's move of the page moves the selection to that page's row.
    product->window().setPage(QuonPage::privacy);
    EXPECT_EQ(sidebar.selection(), QuonTarget::page(QuonPage::privacy));
    EXPECT_EQ(sidebar.selectedIndex(), sidebarIndexOf(sidebar.sections(), "Privacy"));
    // Choosing a row by its index, as the view does.
    sidebar.choose(sidebarIndexOf(sidebar.sections(), "Storage"));
    EXPECT_EQ(product->window().page(), QuonPage::storage);
}

TEST_F(QuonProductTest, SavedSearchRowsComeAndGoAtOnce)
{
    QuonSidebarModel sidebar;
    sidebar.setProduct(product.get());
    QSignalSpy changed(&sidebar, &QuonSidebarModel::sectionsChanged);
    product->saveSearch(QStringLiteral("tax forms"));
    ASSERT_EQ(changed.count(), 1);
    const int index = sidebarIndexOf(sidebar.sections(), "Tax forms");
    ASSERT_GE(index, 0);
    sidebar.removeSavedSearch(sidebarIndexOf(sidebar.sections(), "Home"));
    EXPECT_EQ(product->savedSearches()->all().size(), 1) << "only a saved search's row can be removed";
    sidebar.removeSavedSearch(index);
    EXPECT_EQ(sidebarRowTitled(sidebar.sections(), "Tax forms"), nullptr);
    EXPECT_TRUE(product->savedSearches()->all().isEmpty());
}

// The view's rows are sections kept by their ids, each with its rows kept by their keys: counts that
// come change those rows' ends alone, a saved search inserts its row alone, and no section or row is
// made again.
TEST_F(QuonProductTest, SidebarRowsChangeInPlace)
{
    QuonSidebarModel sidebar;
    sidebar.setProduct(product.get());
    auto *sections = qobject_cast<QAbstractItemModel *>(sidebar.sectionRows());
    ASSERT_TRUE(sections);
    ASSERT_EQ(sections->rowCount(), sidebar.sections().size());
    std::vector<std::unique_ptr<ModelWatch>> watches;
    QHash<QString, ModelWatch *> watchOf;
    for (int row = 0; row < sections->rowCount(); ++row) {
        auto *rows = qobject_cast<QAbstractItemModel *>(roleOf(*sections, row, "rows").value<QObject *>());
        ASSERT_TRUE(rows) << row;
        ASSERT_EQ(rows->rowCount(), sidebar.sections().at(row).rows.size());
        watches.push_back(std::make_unique<ModelWatch>(rows));
        watchOf.insert(roleOf(*sections, row, "id").toString(), watches.back().get());
    }
    ModelWatch sectionsWatch(sections);
    const auto anyRemade = [&] {
        return std::any_of(watches.cbegin(), watches.cend(),
                           [](const auto &watch) { return watch->remade(); })
            || sectionsWatch.remade();
    };
    ModelWatch *cleanUp = watchOf.value(QStringLiteral("cleanUpLists"));
    ModelWatch *library = watchOf.value(QStringLiteral("library"));
    ASSERT_TRUE(cleanUp && library);
    const int installers = sidebarIndexOf(sidebar.sections(), "Old Installers")
        - sidebarIndexOf(sidebar.sections(), "Forgotten Downloads");
    ASSERT_TRUE(roleOf(*cleanUp->model, installers, "trailing").toMap().isEmpty()) << "not read yet";

    // The clean-up cards read: the clean-up rows take their counts in place.
    CleanUpCard card;
    card.list = SmartList::oldInstallers;
    card.count = 3;
    product->home().apply(homeui::HomeModel::CleanUpPart { { card } });
    EXPECT_FALSE(anyRemade());
    EXPECT_EQ(sectionsWatch.changed.count(), 0);
    EXPECT_EQ(cleanUp->changedRoles(), QSet<QByteArray> { "trailing" });
    EXPECT_EQ(roleOf(*cleanUp->model, installers, "trailing").toMap().value("count"), 3);

    // A saved search: its row alone comes, at the library's end; the rows after it move down a place.
    const qsizetype libraryRows = library->model->rowCount();
    product->saveSearch(QStringLiteral("tax forms"));
    ASSERT_EQ(library->inserted.count(), 1);
    EXPECT_EQ(library->inserted.at(0).at(1).toInt(), libraryRows);
    EXPECT_EQ(library->inserted.at(0).at(2).toInt(), libraryRows);
    EXPECT_EQ(roleOf(*library->model, int(libraryRows), "title").toString(), QStringLiteral("Tax forms"));
    EXPECT_EQ(roleOf(*library->model, int(libraryRows), "removable"), true);
    EXPECT_EQ(roleOf(*library->model, int(libraryRows), "place").toInt(),
              sidebarIndexOf(sidebar.sections(), "Tax forms"));
    EXPECT_EQ(library->resets.count() + library->removed.count(), 0);
    library->inserted.clear();
    EXPECT_FALSE(anyRemade());
    EXPECT_EQ(sectionsWatch.changed.count(), 0);
    EXPECT_EQ(roleOf(*cleanUp->model, installers, "place").toInt(),
              sidebarIndexOf(sidebar.sections(), "Old Installers"));
    EXPECT_TRUE(cleanUp->changedRoles().contains("place"));
}

} // namespace
} // namespace orvane::quon

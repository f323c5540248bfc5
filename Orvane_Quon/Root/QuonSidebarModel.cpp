/*
 * Builds the left column's rows from the Home model's sections, the clean-up cards and the saved
 * searches, and keeps one selection in step with the root model. A change signal runs rebuild(),
 * sectionsFor() makes plain value sections, and only a result that differs is turned into maps for
 * the keyed rows. Row indexes run across sections in the order of m_sections, so rowAt(),
 * selectedIndex() and `place` must count alike. The user's choice enters through select(), the
 * root model's moves through targetMoved(), and m_moving holds the second back while the first is
 * at work.
 */
#include "Orvane_Quon/Root/QuonSidebarModel.h"

#include "OrvaneCore/ApplicationName.h"
#include "OrvaneHomeUI/Navigation/HomeNavigation.h"

namespace orvane::quon {

namespace {

using homeui::HomeDestination;
using homeui::SidebarTrailing;

QuonSidebarRow sidebarPageRow(const QString &title, const QString &symbol, QuonPage page)
{
    return { title, symbol, SidebarTrailing::none(), QuonTarget::page(page), std::nullopt };
}

// A clean-up list's count: none before the cards were read and while a card still compares with
// nothing found; 0 for a list without a card.
SidebarTrailing sidebarCleanUpCount(SmartList list, const std::optional<QList<CleanUpCard>> &cards)
{
    if (!cards)
        return SidebarTrailing::none();
    for (const CleanUpCard &card : *cards) {
        if (card.list != list)
            continue;
        // A partial card with 0 shows nothing, a partial card with 3 already shows 3, and a
        // finished card with 0 shows 0.
        if (card.isPartial && card.count == 0)
            return SidebarTrailing::none();
        return SidebarTrailing::count(card.count);
    }
    return SidebarTrailing::count(0);
}

QuonSidebarSection sidebarCleanUpSection(const std::optional<QList<CleanUpCard>> &cards)
{
    QuonSidebarSection section { QStringLiteral("cleanUpLists"), QStringLiteral("Clean up"), {} };
    for (const SmartList list :
         { SmartList::forgottenDownloads, SmartList::oldScreenshots, SmartList::oldInstallers,
           SmartList::bigOldVideos, SmartList::unusedApps, SmartList::duplicates })
        section.rows.append({ title(list), symbol(list), sidebarCleanUpCount(list, cards),
                              QuonTarget::home(HomeDestination::list(list)), std::nullopt });
    // Storage is a page rather than a Home list, so choosing it takes the page branch of select(),
    // and it carries no count.
    section.rows.append(
        sidebarPageRow(QStringLiteral("Storage"), QStringLiteral("internaldrive"), QuonPage::storage));
    return section;
}

} // namespace

QuonSidebarModel::QuonSidebarModel(QObject *parent)
    : QObject(parent)
{
}

QList<QuonSidebarSection> QuonSidebarModel::sectionsFor(const QList<homeui::SidebarSection> &home,
                                                        const std::optional<QList<CleanUpCard>> &cleanUp,
                                                        const QList<SavedSearches::Saved> &saved)
{
    QList<QuonSidebarSection> sections;
    sections.append(
        { QStringLiteral("pages"),
          QString(),
          { sidebarPageRow(QStringLiteral("Home"), QStringLiteral("house"), QuonPage::home),
            sidebarPageRow(QStringLiteral("Health"), QStringLiteral("gauge.with.dots.needle.67percent"),
                           QuonPage::health) } });
    bool cleanUpShown = false;
    for (const homeui::SidebarSection &from : home) {
        // Home sections with these ids are left out; the clean-up rows come from the cards
        // instead.
        if (from.id == u"top" || from.id == u"cleanUp")
            continue;
        // The clean-up section goes in just ahead of this one. Home sections top, library, lists
        // come out as pages, library, cleanUpLists, lists, app.
        if (from.id == u"lists") {
            sections.append(sidebarCleanUpSection(cleanUp));
            cleanUpShown = true;
        }
        QuonSidebarSection section { from.id, from.title.value_or(QString()), {} };
        // The library section gets Recents ahead of Home's own items and the saved searches after
        // them.
        const bool isLibrary = from.id == u"library";
        if (isLibrary)
            section.rows.append(
                { title(SmartList::recents), symbol(SmartList::recents), SidebarTrailing::none(),
                  QuonTarget::home(HomeDestination::list(SmartList::recents)), std::nullopt });
        for (const homeui::SidebarItem &item : from.items)
            section.rows.append({ item.title, item.symbol.value_or(QStringLiteral("folder")), item.trailing,
                                  QuonTarget::home(item.destination), std::nullopt });
        if (isLibrary) {
            // Only these rows carry an id in savedSearch. It makes them removable and serves as
            // their key, so two searches of the same name stay apart.
            for (const SavedSearches::Saved &search : saved)
                section.rows.append({ search.name, QStringLiteral("folder.badge.gearshape"),
                                      SidebarTrailing::none(),
                                      QuonTarget::home(HomeDestination::search(search.words)), search.id });
        }
        sections.append(section);
    }
    // The clean-up lists belong before the fixed lists; they stay when the Home model has none.
    if (!cleanUpShown)
        sections.append(sidebarCleanUpSection(cleanUp));
    sections.append(
        { QStringLiteral("app"),
          applicationName,
          { sidebarPageRow(QStringLiteral("Privacy"), QStringLiteral("hand.raised"), QuonPage::privacy),
            sidebarPageRow(QStringLiteral("Settings"), QStringLiteral("gearshape"), QuonPage::settings) } });
    return sections;
}

void QuonSidebarModel::setProduct(QuonProduct *product)
{
    if (m_product == product)
        return;
    if (m_product)
        disconnect(m_product, nullptr, this, nullptr);
    m_product = product;
    if (product) {
        // Told of the clean-up cards too, at the model's pace while it reads.
        connect(&product->home(), &homeui::HomeModel::sidebarChanged, this, &QuonSidebarModel::rebuild);
        connect(product->savedSearches(), &SavedSearches::allChanged, this, &QuonSidebarModel::rebuild);
        connect(product, &QuonProduct::targetChanged, this, &QuonSidebarModel::targetMoved);
        m_selection = product->target();
    } else {
        m_selection.reset();
    }
    // The rows are rebuilt before the signals below, so their listeners find the new product's
    // rows. rebuild() returns early when the sections are equal, so selectionChanged has to be
    // emitted here as well.
    rebuild();
    emit productChanged();
    emit selectionChanged();
}

void QuonSidebarModel::rebuild()
{
    // Without a product the list stays empty, which clears the rows of the one before.
    QList<QuonSidebarSection> sections;
    if (m_product)
        sections = sectionsFor(m_product->home().sidebarSections(), m_product->home().cleanUp(),
                               m_product->savedSearches()->all());
    // Signals that change no row end here, at the cost of one comparison.
    if (sections == m_sections)
        return;
    // Must be set before the loop, because sectionsForViews() reads m_sections.
    m_sections = sections;
    // Each section's rows before the sections: a section that comes finds its rows there.
    QVariantList sectionRows;
    for (const QVariant &each : sectionsForViews()) {
        QVariantMap section = each.toMap();
        const QString id = section.value(QStringLiteral("id")).toString();
        // A reference into the hash: a new id inserts a null pointer, and the assignment below
        // stores the new object in its place. Nothing may be inserted into the hash while the
        // reference is in use. A section that goes keeps its object and finds it again on return.
        // Section ids must differ, or two sections would share one list of rows.
        design::KeyedMapRows *&rows = m_rowsOfSections[id];
        if (!rows)
            rows = new design::KeyedMapRows({ "key", "title", "symbol", "trailing", "place", "removable" },
                                            "key", this);
        rows->setRows(section.value(QStringLiteral("rows")).toList());
        // The object takes the place of the plain list. Its pointer stays the same for an id, so a
        // changed count alters a row inside it and leaves the section's own map equal.
        section.insert(QStringLiteral("rows"), QVariant::fromValue<QObject *>(rows));
        sectionRows.append(section);
    }
    m_sectionRows.setRows(sectionRows);
    emit sectionsChanged();
    emit selectionChanged(); // the selected row's index may have moved
}

// Another move of the root model: the selection follows unless it already names the new target.
void QuonSidebarModel::targetMoved()
{
    if (m_moving)
        return;
    const QuonTarget target = m_product->target();
    if (m_selection == target)
        return;
    m_selection = target;
    emit selectionChanged();
}

// The selection changes and is announced first, then the root model is moved. With no target, or
// no product, the selection alone changes.
void QuonSidebarModel::select(const std::optional<QuonTarget> &target)
{
    if (m_selection == target)
        return;
    m_selection = target;
    emit selectionChanged();
    if (!target || !m_product)
        return;
    const QuonTarget current = m_product->target();
    if (current == *target)
        return;
    // The root model moves in up to two steps; the selection follows only where they end, so the page
    // change alone never flips it to the Home overview on the way.
    m_moving = true;
    // A Home place takes both steps: the Home page in front, then the navigation to the
    // destination.
    if (const auto *destination = std::get_if<HomeDestination>(&target->value)) {
        m_product->window().setPage(QuonPage::home);
        m_product->navigation().go(*destination);
    } else {
        // std::get throws if the value holds something other than a QuonPage, so a further kind of
        // target would need a branch of its own.
        const QuonPage page = std::get<QuonPage>(target->value);
        m_product->window().setPage(page);
        // "Home" chosen while Home shows a kind, list, folder or search returns to the Home overview.
        if (page == QuonPage::home)
            m_product->navigation().go(HomeDestination::home());
    }
    // Moves made meanwhile were ignored, so the final target is read once below. A return added
    // between setting and clearing this flag would leave targetMoved() ignoring later moves.
    m_moving = false;
    // "Home" carries the page while the root model points at the overview: the row stays chosen.
    if (m_selection != QuonTarget::page(QuonPage::home))
        targetMoved();
}

// Finds a row by its index across sections. With sections of 2 and 3 rows, index 3 passes the
// first (at becomes 2) and gives row 1 of the second. Index -1 passes the first test but fails
// index >= at, so it gives nothing, as does 5.
std::optional<QuonSidebarRow> QuonSidebarModel::rowAt(int index) const
{
    int at = 0;
    for (const QuonSidebarSection &section : m_sections) {
        if (index < at + section.rows.size())
            return index >= at ? std::optional(section.rows.at(index - at)) : std::nullopt;
        at += int(section.rows.size());
    }
    return std::nullopt;
}

void QuonSidebarModel::choose(int index)
{
    if (const auto row = rowAt(index))
        select(row->target);
}

// Does nothing for a row that is no saved search. The rows are not touched here: they follow when
// allChanged runs rebuild().
void QuonSidebarModel::removeSavedSearch(int index)
{
    const auto row = rowAt(index);
    if (m_product && row && row->savedSearch)
        m_product->savedSearches()->remove(*row->savedSearch);
}

// Counts rows as rowAt() does: the pages section comes first, so Home is 0 and Health is 1. The
// first row with an equal target wins.
int QuonSidebarModel::selectedIndex() const
{
    if (!m_selection)
        return -1;
    // No row carries the Home overview itself: the "Home" row stands for it.
    const QuonTarget chosen = *m_selection == QuonTarget::home(HomeDestination::home())
        ? QuonTarget::page(QuonPage::home)
        : *m_selection;
    int index = 0;
    for (const QuonSidebarSection &section : m_sections) {
        for (const QuonSidebarRow &row : section.rows) {
            if (row.target == chosen)
                return index;
            ++index;
        }
    }
    return -1;
}

QVariantList QuonSidebarModel::sectionsForViews() const
{
    QVariantList sections;
    int index = 0;
    for (const QuonSidebarSection &section : m_sections) {
        QVariantList rows;
        for (const QuonSidebarRow &row : section.rows) {
            // The row view formats the count in the locale's integer style.
            QVariantMap trailing;
            if (const auto *count = std::get_if<SidebarTrailing::Count>(&row.trailing.value))
                trailing.insert(QStringLiteral("count"), count->value);
            else if (const auto *badge = std::get_if<SidebarTrailing::Badge>(&row.trailing.value))
                trailing.insert(QStringLiteral("badge"), badge->text);
            // `place` runs on across sections, so the first row after Home and Health gets 2, the
            // number that choose() and removeSavedSearch() take. Rows without a saved search use
            // their title as key, so those titles must differ within a section.
            rows.append(QVariantMap {
                { QStringLiteral("key"), row.savedSearch ? row.savedSearch->toString() : row.title },
                { QStringLiteral("title"), row.title },
                { QStringLiteral("symbol"), row.symbol },
                { QStringLiteral("trailing"), trailing },
                { QStringLiteral("place"), index++ },
                { QStringLiteral("removable"), row.savedSearch.has_value() } });
        }
        sections.append(QVariantMap { { QStringLiteral("id"), section.id },
                                      { QStringLiteral("title"), section.title },
                                      { QStringLiteral("rows"), rows } });
    }
    return sections;
}

} // namespace orvane::quon

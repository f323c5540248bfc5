/*
 * Holds the state shared by file pages and turns gestures from the controls into changes of it.
 * Settings are written to the view memory as they are set, and selection changes run through
 * changeSelection(), which compares before and after to decide which signals to send. A subclass
 * calls readSettings() to take up kept values and supplies orderWasSet() to bring its list into a
 * new order.
 */
#include "OrvaneHomeUI/Browser/FilePage.h"

#include "OrvaneDesign/Format/OrvaneFormat.h"
#include "OrvaneHomeUI/HomeModel/HomeSpace.h"

#include <QLocale>
#include <QVariantMap>

namespace orvane::homeui {

FilePage::FilePage(HomeDestination destination, std::shared_ptr<const ViewMemory> memory, QObject *parent)
    : QObject(parent)
    , m_destination(std::move(destination))
    , m_memory(std::move(memory))
{
}

FilePage::~FilePage()
{
    m_alive.cancel();
}

void FilePage::readSettings(FileLayout defaultLayout, FileOrder defaultOrder)
{
    m_layout = m_memory->readLayout(m_destination).value_or(defaultLayout);
    const auto kept = m_memory->readOrder(m_destination);
    // A kept order whose key this destination does not offer is passed over whole, direction
    // included, in favour of the default.
    m_order = kept && keys().contains(kept->key) ? *kept : defaultOrder;
    m_tileSize = m_memory->readTileSize(m_destination).value_or(TileSize::standard);
}

void FilePage::setSelection(const FileSelection &selection)
{
    changeSelection([&selection](FileSelection &held) { held = selection; }, false);
}

void FilePage::setItems(QList<FileItem> items)
{
    // The comparison covers sequence too, so a list that was merely re-sorted still counts as
    // changed and is announced.
    if (items == m_items)
        return;
    m_items = std::move(items);
    emit itemsChanged();
}

QList<FileItem> FilePage::dropItems(const QSet<QString> &paths)
{
    if (paths.isEmpty() || m_items.isEmpty())
        return {};
    // A listed path matches either as given or in its removal form, so both go into one set.
    const QSet<QString> gone = paths | removalForms(paths);
    QList<FileItem> kept;
    QList<FileItem> dropped;
    for (const FileItem &item : std::as_const(m_items))
        (gone.contains(item.path) ? dropped : kept).append(item);
    if (dropped.isEmpty())
        return {};
    // The list must be replaced first, because listedPaths() reads it and the selection is then
    // pruned to what remains. Listeners to itemsChanged therefore still see the old selection.
    setItems(std::move(kept));
    const QStringList listed = listedPaths();
    changeSelection([&listed](FileSelection &s) { s.keepListed(listed); }, false);
    return dropped;
}

void FilePage::takeAway(const QSet<QString> &paths)
{
    dropItems(paths);
}

void FilePage::setLayout(FileLayout layout)
{
    // Written even when the layout is already showing: choosing the current default stores it as a
    // choice, so it holds should the default passed to readSettings() differ later. setOrder()
    // differs here and writes real changes only.
    m_memory->writeLayout(layout, m_destination);
    if (layout == m_layout)
        return;
    m_layout = layout;
    emit layoutChanged();
}

void FilePage::setLayoutText(const QString &text)
{
    if (const auto layout = fromString<FileLayout>(text))
        setLayout(*layout);
}

void FilePage::setOrder(FileOrder order)
{
    if (order == m_order)
        return;
    m_order = order;
    m_memory->writeOrder(order, m_destination);
    emit orderChanged();
    // Comes last because an implementation reads order() and may replace the items, so the new
    // order must already be held.
    orderWasSet();
}

void FilePage::setTileSize(double size)
{
    const double snapped = TileSize::snapped(size);
    const bool changed = snapped != m_tileSize;
    if (changed || (keepsUnsnappedTileSize() && size != snapped))
        m_memory->writeTileSize(snapped, m_destination);
    if (!changed)
        return;
    m_tileSize = snapped;
    emit tileSizeChanged();
}

QVariantList FilePage::orderChoices() const
{
    QVariantList choices;
    for (const FileOrder::Key key : keys())
        choices.append(QVariantMap { { QStringLiteral("key"), toString(key) },
                                     { QStringLiteral("title"), FileOrder::title(key) } });
    return choices;
}

QVariantList FilePage::directionChoices() const
{
    if (m_order.key == FileOrder::Key::relevance)
        return {};
    const bool first = FileOrder::ascendsByDefault(m_order.key);
    QVariantList choices;
    // The default direction leads: a key that ascends by default gives true, false; another gives
    // false, true.
    for (const bool ascending : { first, !first })
        choices.append(
            QVariantMap { { QStringLiteral("ascending"), ascending },
                          { QStringLiteral("title"), FileOrder::directionTitle(m_order.key, ascending) } });
    return choices;
}

int FilePage::listedIndex(const QString &path) const
{
    for (int i = 0; i < m_items.size(); ++i)
        if (m_items[i].path == path)
            return i;
    return -1;
}

QString FilePage::chosenSize() const
{
    return design::OrvaneFormat::bytes(FileItem::shownTotal(chosenItems()), QLocale());
}

void FilePage::chooseOrderKey(const QString &key)
{
    // Text that names no key, or a key this page does not offer, leaves the order as it is.
    if (const auto picked = fromString<FileOrder::Key>(key); picked && keys().contains(*picked))
        setOrder(m_order.choosing(*picked));
}

void FilePage::chooseOrderDirection(bool ascending)
{
    setOrder(FileOrder::make(m_order.key, ascending));
}

void FilePage::click(const QString &path, int modifier)
{
    // The number comes from a view, so it is forced into 0 to 2 before the cast: -1 becomes 0 and
    // 7 becomes 2.
    const auto mod = FileSelection::Modifier(std::clamp(modifier, 0, 2));
    const QStringList listed = listedPaths();
    changeSelection([&](FileSelection &s) { s.choose(path, listed, mod); }, false);
}

void FilePage::chooseAll()
{
    const QStringList listed = listedPaths();
    changeSelection([&](FileSelection &s) { s.chooseAll(listed); }, false);
}

void FilePage::clearSelection()
{
    // Everything is reset but the reveal counter. Setting that back to zero would make
    // changeSelection() send revealsChanged for a mere clearing.
    changeSelection([](FileSelection &s) { s = FileSelection { .reveals = s.reveals }; }, false);
}

void FilePage::move(int direction, int columns, bool extending)
{
    // Four directions, so the view's number is held to 0 to 3.
    const auto way = FileSelection::Direction(std::clamp(direction, 0, 3));
    const QStringList listed = listedPaths();
    changeSelection([&](FileSelection &s) { s.move(way, listed, columns, extending); }, false);
}

} // namespace orvane::homeui

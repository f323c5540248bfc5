/*
 * Holds the rules for ordering files, sizing tiles and remembering both for each page. A FileOrder
 * is a key with a direction; it words itself for menus and headers, translates itself to a query
 * sort, and turns into text and back for storage. FileSorter applies an order to files, with a
 * collator and a cache of kind descriptions that last as long as the sorter. ViewMemory reaches
 * storage through two functions given to it, and its read methods return nothing for values they
 * can't use, which leaves the default to the caller.
 */
#include "OrvaneHomeUI/Browser/ViewSettings.h"

#include "OrvaneCore/NameOrder.h"
#include "OrvaneCore/VariantNumber.h"
#include "OrvaneDesign/Format/OrvaneFormat.h"
#include "OrvaneHomeUI/Navigation/HomeDestination.h"

#include <algorithm>
#include <cmath>

namespace orvane::homeui {

using Key = FileOrder::Key;

// The second value is the ascending flag, so false puts the newest or largest first. These values
// match what make would return for the same key and direction.
const FileOrder FileOrder::bestMatch { Key::relevance, false };
const FileOrder FileOrder::recentlyOpened { Key::lastOpened, false };
const FileOrder FileOrder::newest { Key::date, false };
const FileOrder FileOrder::oldest { Key::date, true };
const FileOrder FileOrder::largest { Key::size, false };
const FileOrder FileOrder::smallest { Key::size, true };
const FileOrder FileOrder::byName { Key::name, true };

FileOrder FileOrder::make(Key key, std::optional<bool> ascending)
{
    // Relevance has one direction, whatever the caller asks. Orders are compared by both fields,
    // so an ascending relevance would count as a different order from bestMatch.
    if (key == Key::relevance)
        return { key, false };
    return { key, ascending.value_or(ascendsByDefault(key)) };
}

QString FileOrder::title(Key key)
{
    switch (key) {
    case Key::relevance:
        return QStringLiteral("Best Match");
    case Key::name:
        return QStringLiteral("Name");
    case Key::kind:
        return QStringLiteral("Kind");
    case Key::date:
        return QStringLiteral("Date Modified");
    case Key::lastOpened:
        return QStringLiteral("Date Last Opened");
    case Key::size:
        return QStringLiteral("Size");
    }
    return {};
}

bool FileOrder::ascendsByDefault(Key key)
{
    // Text keys start from A; dates, sizes and relevance start from the newest, largest or best.
    return key == Key::name || key == Key::kind;
}

QString FileOrder::directionTitle(Key key, bool ascending)
{
    switch (key) {
    case Key::relevance:
        return QStringLiteral("Best First");
    case Key::name:
    case Key::kind:
        return ascending ? QStringLiteral("A to Z") : QStringLiteral("Z to A");
    case Key::date:
    case Key::lastOpened:
        return ascending ? QStringLiteral("Oldest First") : QStringLiteral("Newest First");
    case Key::size:
        return ascending ? QStringLiteral("Smallest First") : QStringLiteral("Largest First");
    }
    return {};
}

// Picking Size while Name is sorted Z to A gives largest first: the old direction isn't carried
// over to the new key.
FileOrder FileOrder::choosing(Key picked) const
{
    if (picked == key)
        return *this;
    return make(picked);
}

QString FileOrder::label() const
{
    // Relevance has no direction to choose, so its label leaves that part out.
    if (key == Key::relevance)
        return title(key);
    return title(key) + QStringLiteral(", ") + directionTitle(key, ascending);
}

// Written to stand before a number in the middle of a sentence, hence the small first letter;
// headerLine raises it where the phrase opens the line.
QString FileOrder::phrase() const
{
    switch (key) {
    case Key::relevance:
        return QStringLiteral("the best");
    case Key::name:
    case Key::kind:
        return ascending ? QStringLiteral("the first") : QStringLiteral("the last");
    case Key::date:
        return ascending ? QStringLiteral("the oldest") : QStringLiteral("the newest");
    case Key::lastOpened:
        return ascending ? QStringLiteral("the least recently opened")
                         : QStringLiteral("the most recently opened");
    case Key::size:
        return ascending ? QStringLiteral("the smallest") : QStringLiteral("the largest");
    }
    return {};
}

// Both date keys give oldest or newest, so the key can't be recovered from the result.
FileQuery::Sort FileOrder::querySort() const
{
    using Sort = FileQuery::Sort;
    switch (key) {
    case Key::relevance:
        return Sort::relevance;
    case Key::name:
        return ascending ? Sort::name : Sort::nameDescending;
    case Key::kind:
        return ascending ? Sort::kind : Sort::kindDescending;
    case Key::size:
        return ascending ? Sort::smallest : Sort::largest;
    case Key::date:
    case Key::lastOpened:
        return ascending ? Sort::oldest : Sort::newest;
    }
    return Sort::relevance;
}

QString FileOrder::storedValue() const
{
    return toString(key) + (ascending ? QStringLiteral(".ascending") : QStringLiteral(".descending"));
}

// Reads what storedValue writes. "size.descending" splits into a key and a direction; "size"
// alone, an unknown key or another direction word gives nothing. Empty pieces are dropped before
// the count, so a doubled dot does no harm.
std::optional<FileOrder> FileOrder::fromStoredValue(const QString &text)
{
    const QStringList pieces = text.split(u'.', Qt::SkipEmptyParts);
    if (pieces.size() != 2)
        return std::nullopt;
    const auto key = fromString<Key>(pieces[0]);
    if (!key)
        return std::nullopt;
    if (pieces[1] != u"ascending" && pieces[1] != u"descending")
        return std::nullopt;
    // Going through make rather than filling the fields keeps the relevance rule:
    // "relevance.ascending" comes back as descending.
    return make(*key, pieces[1] == u"ascending");
}

bool FileOrder::precedes(const FileItem &a, const FileItem &b) const
{
    FileSorter sorter(*this);
    return sorter(a, b);
}

size_t qHash(const FileOrder &order, size_t seed)
{
    // Doubling the key leaves the lowest bit free for the direction, so the two directions of one
    // key never give the same number to hash.
    return ::qHash(int(order.key) * 2 + (order.ascending ? 1 : 0), seed);
}

// ---- sorting --------------------------------------------------------------------------------------

FileSorter::FileSorter(FileOrder order)
    : m_order(order)
    , m_collator(nameCollator())
{
}

int FileSorter::compareNames(const QString &a, const QString &b) const
{
    return m_collator.compare(a, b);
}

const QString &FileSorter::description(const QString &contentType)
{
    auto found = m_descriptions.constFind(contentType);
    if (found == m_descriptions.constEnd()) {
        // A content type with no description, or an empty one, is shown to the comparison under
        // its own name. The answer is kept, so a type is described once per sorter however many
        // files share it.
        const auto text = design::OrvaneFormat::kindDescription(contentType);
        found = m_descriptions.insert(contentType, text && !text->isEmpty() ? *text : contentType);
    }
    return *found;
}

namespace {

// -1 when `a` comes first, 1 when `b` does, 0 for a tie. A date comes before no date in both directions.
int compareDates(const std::optional<QDateTime> &a, const std::optional<QDateTime> &b, bool ascending)
{
    if (a && !b)
        return -1;
    if (!a && b)
        return 1;
    // Here either both dates are present or both are missing, so testing one is enough to spot the
    // tie of two missing dates.
    if (!a || *a == *b)
        return 0;
    const bool earlier = *a < *b;
    // With a from 2020 and b from 2024, earlier is true: ascending gives -1 and puts a first,
    // descending gives 1 and puts b first.
    return (earlier == ascending) ? -1 : 1;
}

std::optional<QDateTime> dateOf(const FileItem &item)
{
    return item.modified ? item.modified : item.created;
}

} // namespace

bool FileSorter::operator()(const FileItem &a, const FileItem &b)
{
    const bool up = m_order.ascending;
    int outcome = 0;
    switch (m_order.key) {
    case Key::name: {
        const int c = compareNames(a.name, b.name);
        outcome = up ? c : -c;
        break;
    }
    case Key::kind: {
        int c = compareNames(description(a.contentType), description(b.contentType));
        // Files of one kind are ordered by name. The sign is turned after this step, so descending
        // order reverses the names within a kind as well.
        if (c == 0)
            c = compareNames(a.name, b.name);
        outcome = up ? c : -c;
        break;
    }
    case Key::date:
        outcome = compareDates(dateOf(a), dateOf(b), up);
        break;
    case Key::lastOpened:
        outcome = compareDates(a.lastOpened, b.lastOpened, up);
        break;
    case Key::size: {
        const quint64 sa = quint64(a.shownSize());
        const quint64 sb = quint64(b.shownSize());
        if (sa != sb)
            outcome = ((sa < sb) == up) ? -1 : 1;
        break;
    }
    // An item carries no rank that is compared here, so relevance leaves a tie for the path to
    // settle.
    case Key::relevance:
        break;
    }
    if (outcome != 0)
        return outcome < 0;
    // The path gives files with equal keys a fixed order. Two equal paths are before each other in
    // neither direction, as the sort algorithm requires of its comparison.
    return a.path < b.path;
}

void FileSorter::sort(QList<FileItem> &items, FileOrder order)
{
    FileSorter sorter(order);
    // The lambda refers to the one sorter because the algorithm may copy its comparison, and
    // copies of the sorter would each carry a collator and a separate cache.
    std::stable_sort(items.begin(), items.end(),
                     [&sorter](const FileItem &a, const FileItem &b) { return sorter(a, b); });
}

// ---- tile size --------------------------------------------------------------------------------------

double TileSize::snapped(double points)
{
    // NaN would pass through both the rounding and the clamp, so it is caught first.
    if (std::isnan(points))
        return standard;
    const double steps = std::round(points / step); // halves away from zero
    // 103 is 6.44 steps and gives 96, while 104 is 6.5 steps and gives 112. Both limits are whole
    // multiples of the step, so clamping never leaves the grid: 10 rounds to 16 and ends at 64.
    return std::clamp(steps * step, minimum, maximum);
}

double TileSize::stepped(double points, int steps)
{
    // One step up from 96 gives 112, and one step up from 224 stays at 224.
    return snapped(points + step * steps);
}

// ---- memory -------------------------------------------------------------------------------------------

ViewMemory::ViewMemory(Reader read, Writer write)
    : m_read(std::move(read))
    , m_write(std::move(write))
{
}

std::shared_ptr<ViewMemory> ViewMemory::inMemory()
{
    // Both functions share ownership of the table, so it lives as long as either of them. A key
    // never written yields an invalid QVariant, which the read methods take as nothing kept.
    auto box = std::make_shared<QHash<QString, QVariant>>();
    return std::make_shared<ViewMemory>(
        [box](const QString &key) { return box->value(key); },
        [box](const QVariant &value, const QString &key) { box->insert(key, value); });
}

QString ViewMemory::key(const QString &setting, const HomeDestination &destination)
{
    return QStringLiteral("OrvaneHome.") + setting + u'.' + destination.pageWord();
}

std::optional<FileLayout> ViewMemory::readLayout(const HomeDestination &destination) const
{
    const QVariant value = read(key(QStringLiteral("layout"), destination));
    // The type is checked before converting, since toString would also turn a number into text.
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return fromString<FileLayout>(value.toString());
}

std::optional<FileOrder> ViewMemory::readOrder(const HomeDestination &destination) const
{
    const QVariant value = read(key(QStringLiteral("order"), destination));
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return FileOrder::fromStoredValue(value.toString());
}

std::optional<double> ViewMemory::readTileSize(const HomeDestination &destination) const
{
    const std::optional<double> kept = numberOf(read(key(QStringLiteral("tileSize"), destination)));
    if (!kept)
        return std::nullopt;
    // Snapping on the way in brings a kept size back onto the grid and into range: 300 is read as
    // 224. The write side stores the size as given.
    return TileSize::snapped(*kept);
}

void ViewMemory::writeLayout(FileLayout layout, const HomeDestination &destination) const
{
    write(toString(layout), key(QStringLiteral("layout"), destination));
}

void ViewMemory::writeOrder(FileOrder order, const HomeDestination &destination) const
{
    write(order.storedValue(), key(QStringLiteral("order"), destination));
}

void ViewMemory::writeTileSize(double size, const HomeDestination &destination) const
{
    write(size, key(QStringLiteral("tileSize"), destination));
}

// Relevance is offered for searches alone, and the last opened date just for the recents list.
QList<FileOrder::Key> offeredKeys(const HomeDestination &destination)
{
    if (destination.is<HomeDestination::Search>())
        return { Key::relevance, Key::name, Key::kind, Key::date, Key::size };
    if (const auto *list = destination.as<HomeDestination::List>(); list && list->list == SmartList::recents)
        return { Key::name, Key::kind, Key::lastOpened, Key::date, Key::size };
    return { Key::name, Key::kind, Key::date, Key::size };
}

} // namespace orvane::homeui

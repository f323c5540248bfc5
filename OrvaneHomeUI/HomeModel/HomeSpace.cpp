/*
 * Works out how much space could be freed and names where it is. RebuildableSpace::make filters
 * and sorts the overview's categories once, and the other methods read that list, so the notes
 * keep its order. The freeable total instead asks the library for the files behind the cards and
 * adds each path once. The removal forms bring paths to one shape, so that they can be compared as
 * plain strings.
 */
#include "OrvaneHomeUI/HomeModel/HomeSpace.h"

#include "OrvaneCore/Wording.h"
#include "OrvaneSpec/Json/Coding.h"
#include "OrvaneSpec/Library/LibraryProviding.h"
#include "OrvaneSpec/Storage/StorageOverviewJson.h"
#include "Platform/Paths.h"

#include <QSet>

#include <algorithm>
#include <vector>

namespace orvane::homeui {

namespace {

// Titles settle equal sizes, so the order does not hang on the order of the input.
bool largestFirst(quint64 a, const QString &titleA, quint64 b, const QString &titleB)
{
    if (a != b)
        return a > b;
    return titleA < titleB;
}

// The quoted names are the stored JSON keys: after a change to one, data saved earlier no longer
// decodes.
struct RebuildableSpaceForm : json::FieldsForm<RebuildableSpaceForm, RebuildableSpace> {
    static auto fields()
    {
        return std::tuple {
            json::field("categories", &RebuildableSpace::categories),
            json::field("cleaningEnabled", &RebuildableSpace::cleaningEnabled),
            json::field<json::Since2001>("scannedAt", &RebuildableSpace::scannedAt),
        };
    }
};

} // namespace

std::optional<RebuildableSpace> RebuildableSpace::make(const StorageOverview &overview, bool cleaningEnabled)
{
    RebuildableSpace space;
    for (const StorageCategoryInfo &category : overview.categories) {
        if (category.safety == StorageSafety::regenerable && category.bytes != 0)
            space.categories.append(category);
    }
    // No value instead of an empty one, so whoever holds a result of make has at least one
    // category.
    if (space.categories.isEmpty())
        return std::nullopt;
    std::stable_sort(space.categories.begin(), space.categories.end(),
                     [](const StorageCategoryInfo &a, const StorageCategoryInfo &b) {
                         return largestFirst(a.bytes, a.title, b.bytes, b.title);
                     });
    space.cleaningEnabled = cleaningEnabled;
    space.scannedAt = overview.scannedAt;
    return space;
}

quint64 RebuildableSpace::totalBytes() const
{
    quint64 total = 0;
    for (const StorageCategoryInfo &category : categories)
        total += category.bytes;
    return total;
}

quint64 RebuildableSpace::readyBytes() const
{
    quint64 ready = 0;
    for (const StorageCategoryInfo &category : categories)
        ready += category.readyToCleanBytes();
    return ready;
}

quint64 RebuildableSpace::restBytes() const
{
    const quint64 total = totalBytes();
    const quint64 ready = readyBytes();
    // Unsigned numbers would wrap: with 10 in total and 12 ready, the subtraction would give a
    // huge figure instead of 0.
    return ready < total ? total - ready : 0;
}

QStringList RebuildableSpace::notes() const
{
    QStringList found;
    for (const StorageCategoryInfo &category : categories) {
        if (!category.byItsOwnTool && category.note)
            found.append(*category.note);
    }
    return found;
}

QString RebuildableSpace::namesLine() const
{
    // Points into `categories`, which stays unchanged while the pointers are in use.
    std::vector<const StorageCategoryInfo *> ready;
    for (const StorageCategoryInfo &category : categories) {
        if (category.readyToCleanBytes() > 0)
            ready.push_back(&category);
    }
    // Sorted anew, because `categories` is ordered by all bytes. One with 10 bytes and 1 ready
    // comes after one with 5 bytes, all ready.
    std::stable_sort(
        ready.begin(), ready.end(), [](const StorageCategoryInfo *a, const StorageCategoryInfo *b) {
            return largestFirst(a->readyToCleanBytes(), a->title, b->readyToCleanBytes(), b->title);
        });
    QStringList titles;
    if (ready.empty()) {
        for (const StorageCategoryInfo &category : categories)
            titles.append(category.title);
    } else {
        for (const StorageCategoryInfo *category : ready)
            titles.append(category->title);
    }
    return nameList(titles, 2);
}

bool isInsideFolders(const QStringList &folders, const QString &path)
{
    return std::any_of(folders.cbegin(), folders.cend(),
                       [&path](const QString &folder) { return platform::isInside(path, folder); });
}

QString removalForm(const QString &path)
{
    // Only the folder is resolved, so an item that is itself a link keeps its own name, and one
    // already moved away still gets a form. If /link leads to /real, /link/a becomes /real/a. A
    // folder that cannot be resolved is used as given.
    const QString folder = platform::parentPath(path);
    return platform::joinPath(platform::realPath(folder).value_or(folder), platform::itemName(path));
}

QSet<QString> removalForms(const QSet<QString> &paths)
{
    // Two paths to the same item can fall together, so the result may be smaller than `paths`.
    QSet<QString> forms;
    for (const QString &path : paths)
        forms.insert(removalForm(path));
    return forms;
}

namespace FreeableSpace {

// Cards and reach are taken by value because the coroutine may outlast the caller's own; `library`
// is a reference and must live until the task ends.
QCoro::Task<std::optional<quint64>> total(QList<CleanUpCard> cards, LibraryProviding &library,
                                          std::optional<QStringList> reach, qint64 limit)
{
    QList<CleanUpCard> counted;
    for (const CleanUpCard &card : cards) {
        if (!isCleanUp(card.list) || card.count <= 0)
            continue;
        // One list that is too long gives up the whole figure before anything is read, since a sum
        // without it would be too low. With a limit of 20000, a count of 20000 is still read and
        // 20001 is not.
        if (card.count > limit)
            co_return std::nullopt;
        counted.append(card);
    }
    // Every list is asked at once, so that the library answers them in one pass.
    QList<std::pair<SmartList, qint64>> lists;
    for (const CleanUpCard &card : counted)
        lists.append({ card.list, std::max<qint64>(card.count, 1) });
    // Answers are matched to `counted` by position, so both lists must keep the same order.
    const QList<QList<FileItem>> answers = co_await library.itemsInEach(lists);
    // Shared by all lists: a file in two of them is counted in the first, and that card decides
    // which of its sizes is used.
    QSet<QString> seen;
    quint64 sum = 0;
    for (qsizetype n = 0; n < answers.size(); ++n) {
        // Each file counts as its card counts it: an extra copy by its length (what the duplicates
        // card adds up), any other file by the bytes it takes on disk (what the other cards add up).
        const bool copies = counted.at(n).list == SmartList::duplicates;
        for (const FileItem &file : answers.at(n)) {
            // No reach lets every file count; a reach with no folders lets none.
            if (reach && !isInsideFolders(*reach, file.path))
                continue;
            if (seen.contains(file.path))
                continue;
            seen.insert(file.path);
            // A negative size adds 0; cast to unsigned as it is, it would add an enormous number.
            sum += quint64(std::max<qint64>(copies ? file.shownSize() : file.size, 0));
        }
    }
    co_return sum;
}

} // namespace FreeableSpace

} // namespace orvane::homeui

// The form sits in an unnamed namespace, so the coder has to be defined in this same source file.
ORVANE_DEFINE_CODER(orvane::homeui::RebuildableSpace, orvane::homeui::RebuildableSpaceForm)

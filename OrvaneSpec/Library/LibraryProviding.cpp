/*
 * Gives the fallback operations their bodies by reducing them to the reads that every
 * implementation must supply: list requests end in itemsIn(), folder arrivals in itemsInFolder(),
 * searches in search(). Those that filter or sort cut to the caller's limit last, because an
 * earlier cut could drop files that belong in the answer. The coroutines take their parameters by
 * value, so the arguments live in the coroutine's frame while it is suspended.
 */
#include "OrvaneSpec/Library/LibraryProviding.h"

#include <algorithm>

namespace orvane {

namespace {

// The first `limit` of `items`; none when the limit is 0 or less.
template <typename T> QList<T> firstOf(QList<T> items, qint64 limit)
{
    if (limit <= 0)
        return {};
    if (items.size() > limit)
        items.resize(limit);
    return items;
}

// The modification date stands in only when no arrival date is set.
QDateTime arrival(const FileItem &item)
{
    if (item.added)
        return *item.added;
    if (item.modified)
        return *item.modified;
    return {}; // before every valid date
}

bool arrivedLater(const FileItem &a, const FileItem &b)
{
    const QDateTime first = arrival(a);
    const QDateTime second = arrival(b);
    // Undated items go after dated ones. Two undated items compare false both ways, as the
    // ordering for std::stable_sort requires, and so keep the order in which they were read.
    if (!second.isValid())
        return first.isValid();
    return first.isValid() && first > second;
}

} // namespace

std::optional<LibrarySummary> LibraryProviding::lastSummary()
{
    return std::nullopt;
}

QCoro::Task<QList<FileItem>> LibraryProviding::itemsInRefreshed(SmartList list, qint64 limit)
{
    QList<FileItem> items = co_await itemsIn(list, limit);
    co_return items;
}

QCoro::Task<QList<QList<FileItem>>> LibraryProviding::itemsInEach(QList<std::pair<SmartList, qint64>> lists)
{
    QList<QList<FileItem>> answers;
    for (const auto &[list, limit] : lists) {
        QList<FileItem> items = co_await itemsIn(list, limit);
        answers.append(std::move(items));
    }
    co_return answers;
}

QCoro::Task<QList<FileItem>> LibraryProviding::itemsDirectlyIn(SmartList list, QString folder, qint64 limit)
{
    // The closing slash keeps sibling folders apart: "/d/a" becomes "/d/a/", which "/d/ab/x" does
    // not start with.
    if (!folder.endsWith(u'/'))
        folder.append(u'/');
    // Filtering shrinks the list, so more is read than asked for: a limit of 50 reads up to 2000
    // items, a limit of 5000 reads up to 5000.
    const QList<FileItem> all = co_await itemsIn(list, std::max(fallbackReadLimit, limit));
    QList<FileItem> direct;
    for (const FileItem &item : all) {
        // What follows the folder must hold no further slash: in "/d/a/", "/d/a/x.txt" leaves
        // "x.txt" and is kept, while "/d/a/s/y.txt" leaves "s/y.txt" and is dropped.
        if (item.path.startsWith(folder) && !QStringView(item.path).mid(folder.size()).contains(u'/'))
            direct.append(item);
    }
    co_return firstOf(std::move(direct), limit);
}

QCoro::Task<QList<FileItem>> LibraryProviding::arrivalsInFolder(QString folder, qint64 limit)
{
    // The read asks for 2000 items whatever the limit, so the newest files are chosen among those.
    QList<FileItem> items = co_await itemsInFolder(std::move(folder), fallbackReadLimit);
    std::stable_sort(items.begin(), items.end(), arrivedLater);
    co_return firstOf(std::move(items), limit);
}

QCoro::Task<DuplicateLook> LibraryProviding::duplicateLook(qint64 limit, bool)
{
    // Awaited on its own line: g++ 12 destroys a temporary twice when co_await stands inside a braced
    // initializer.
    QList<DuplicateGroup> groups = co_await duplicates(limit);
    co_return DuplicateLook { std::move(groups), true };
}

QCoro::Task<SearchResult> LibraryProviding::searchWithLimit(QString sentence, std::optional<qint64>)
{
    co_return co_await search(std::move(sentence));
}

ParsedSearch LibraryProviding::understand(const QString &sentence)
{
    return wordsOnly(sentence);
}

ParsedSearch LibraryProviding::wordsOnly(const QString &sentence)
{
    QStringList words;
    QString word;
    for (const QChar ch : sentence) {
        if (ch.isSpace()) {
            // Taking the word also empties it for the next one, and the test keeps runs of spaces
            // from adding empty words.
            if (!word.isEmpty())
                words.append(std::exchange(word, {}));
        } else {
            word.append(ch);
        }
    }
    // The last word has no space after it to close it.
    if (!word.isEmpty())
        words.append(word);

    ParsedSearch parsed;
    parsed.query.terms = words;
    parsed.query.dateField = FileQuery::DateField::any;
    parsed.query.sort = FileQuery::Sort::relevance;
    parsed.query.limit = 200;
    if (!words.isEmpty())
        parsed.chips.append(Chip { QStringLiteral("Words"), words.join(u' ') });
    parsed.source = DecisionRecord::Source::rule;
    parsed.milliseconds = 0;
    return parsed;
}

std::optional<QString> LibraryProviding::listsNothingBecause(const QString &)
{
    return std::nullopt;
}

QCoro::Task<QList<FileItem>> LibraryProviding::quickSearch(QString sentence, qint64 limit)
{
    const SearchResult result = co_await search(std::move(sentence));
    co_return firstOf(result.items, limit);
}

QCoro::Task<QList<FileItem>> LibraryProviding::itemsAtPaths(QStringList, std::optional<QString>)
{
    co_return QList<FileItem> {};
}

LatestValueStream<LibraryChange> LibraryProviding::changesInFolder(const QString &)
{
    // Nothing is ever published here and the channel lives as long as the process, so each stream
    // stays open without a signal until its owner drops it.
    static LatestValueChannel<LibraryChange> silent;
    return silent.subscribe();
}

void LibraryProviding::filesChanged() { }

} // namespace orvane

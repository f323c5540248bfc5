/*
 * Runs one sentence through the library and keeps the answer in a form a page can show. A first
 * reading of the sentence exists from construction, and each applied answer replaces it together
 * with the held result. That result stays in the library's ranking while the page's items are a
 * copy in the chosen order, so a new order needs no new search. Removals leave both lists, and
 * paths to reveal that come before the first answer wait for it.
 */
#include "OrvaneHomeUI/Search/FileSearchModel.h"

#include "OrvaneDesign/Format/OrvaneFormat.h"
#include "OrvaneSpec/Concurrency/UnlessCancelled.h"
#include "OrvaneSpec/Library/LibraryProviding.h"

#include <QLocale>
#include <QVariantMap>

namespace orvane::homeui {

using design::OrvaneFormat;

// The base is built from text before m_text moves it away, and m_parsed needs m_library and
// m_text, which are declared before it. Reordering those members would break the call to
// understand.
FileSearchModel::FileSearchModel(QString text, std::shared_ptr<LibraryProviding> library,
                                 std::shared_ptr<const ViewMemory> memory, QObject *parent)
    : FilePage(HomeDestination::search(text), std::move(memory), parent)
    , m_text(std::move(text))
    , m_library(std::move(library))
    , m_parsed(m_library->understand(m_text))
{
    readSettings(FileLayout::list, FileOrder::bestMatch);
}

void FileSearchModel::setIsSearching(bool searching)
{
    if (searching == m_isSearching)
        return;
    m_isSearching = searching;
    emit isSearchingChanged();
}

QList<FileItem> FileSearchModel::ordered(const QList<FileItem> &ranked) const
{
    if (order() == FileOrder::bestMatch)
        return ranked;
    QList<FileItem> sorted = ranked;
    FileSorter::sort(sorted, order());
    return sorted;
}

QCoro::Task<> FileSearchModel::search(CancellationFlag task)
{
    // With searches 1 and 2 running, if 2 answers first m_applied becomes 2 and the late answer 1
    // is dropped, as 2 >= 1. If 1 answers first it is shown, but the page still counts as
    // searching until 2 ends, because only the newest number clears that state.
    const int number = ++m_searches;
    setIsSearching(true);
    const auto answer = co_await unlessCancelled(alive(), m_library->search(m_text));
    if (!answer)
        co_return; // the model is gone
    if (task.isCancelled() || m_applied >= number) {
        if (number == m_searches)
            setIsSearching(false);
        co_return;
    }
    m_applied = number;
    // Compared before the assignment below, which would otherwise make the two equal every time.
    const bool resultDiffers = m_result != *answer;
    m_result = *answer;
    if (m_parsed != answer->parsed) {
        m_parsed = answer->parsed;
        emit parsedChanged();
    }
    // The items are set before resultChanged goes out, since headerLine compares their number with
    // the result's total.
    setItems(ordered(answer->items));
    if (resultDiffers)
        emit resultChanged();
    const QStringList listed = listedPaths();
    changeSelection([&listed](FileSelection &s) { s.keepListed(listed); }, true);
    if (m_pending) {
        // The exchange empties m_pending, so a later search does not reveal the same paths again.
        const QSet<QString> pending = *std::exchange(m_pending, std::nullopt);
        changeSelection([&](FileSelection &s) { s.reveal(pending, listed); }, true);
    }
    if (number == m_searches)
        setIsSearching(false);
}

void FileSearchModel::reveal(const QSet<QString> &paths)
{
    // Before the first answer there are no listed paths to reveal among. A second call in that
    // time replaces the first one's paths.
    if (!m_result) {
        m_pending = paths;
        return;
    }
    const QStringList listed = listedPaths();
    changeSelection([&](FileSelection &s) { s.reveal(paths, listed); }, true);
}

void FileSearchModel::takeAway(const QSet<QString> &paths)
{
    const QList<FileItem> dropped = dropItems(paths);
    if (dropped.isEmpty() || !m_result)
        return;
    // The held result must lose the files too, or the next change of order would bring them back.
    // With 200 of 500 files listed and 3 dropped, 197 of 497 remain.
    m_result->items.removeIf([&dropped](const FileItem &item) { return dropped.contains(item); });
    m_result->total = std::max<qint64>(m_result->total - dropped.size(), 0);
    emit resultChanged();
}

void FileSearchModel::orderWasSet()
{
    // Sorts from the held ranking and not from the current items, so going back to bestMatch
    // restores the library's order.
    if (m_result)
        setItems(ordered(m_result->items));
}

std::optional<QString> FileSearchModel::headerLine() const
{
    if (!m_result)
        return std::nullopt;
    const QLocale locale;
    const qint64 shown = items().size();
    const qint64 total = m_result->total;
    // With 200 of 1240 files listed, the line gives the count of 1240 and then the 200 shown. The
    // size appears only when nothing is left out, because it is summed from the listed items
    // alone.
    if (shown < total) {
        const QString counted
            = OrvaneFormat::count(total, QStringLiteral("file"), QStringLiteral("files"), locale);
        const QString figure = OrvaneFormat::count(shown, locale);
        if (order() == FileOrder::bestMatch)
            return OrvaneFormat::joined({ counted, QStringLiteral("showing the best ") + figure });
        return OrvaneFormat::joined(
            { counted, QStringLiteral("showing ") + figure + QStringLiteral(" of them") });
    }
    return OrvaneFormat::countAndSize(total, FileItem::shownTotal(items()), QStringLiteral("file"),
                                      QStringLiteral("files"), locale);
}

QString FileSearchModel::noResultsLine() const
{
    const QString said = note();
    return said.isEmpty() ? QStringLiteral("Check the spelling or try a new search.") : said;
}

const QStringList &FileSearchModel::widestHeaderLines()
{
    // Built once, on the first call, so the lines keep the locale's number format of that moment.
    static const QStringList lines = [] {
        const QLocale locale;
        const QString many
            = OrvaneFormat::count(88888, QStringLiteral("file"), QStringLiteral("files"), locale);
        const QString shown = OrvaneFormat::count(200, locale);
        return QStringList {
            OrvaneFormat::countAndSize(88888, 888800000000ULL, QStringLiteral("file"),
                                       QStringLiteral("files"), locale),
            OrvaneFormat::joined({ many, QStringLiteral("showing the best ") + shown }),
            OrvaneFormat::joined({ many, QStringLiteral("showing ") + shown + QStringLiteral(" of them") }),
        };
    }();
    return lines;
}

QString FileSearchModel::readingLine() const
{
    return readingLine(m_parsed);
}

QString FileSearchModel::readingLine(const ParsedSearch &parsed)
{
    const QLocale locale;
    const QString reader = parsed.source == DecisionRecord::Source::model
        ? QStringLiteral("Read by the agent’s model on this computer in ")
        : QStringLiteral("Read by rules in ");
    // 999 is still given in ms and 1000 is the first value given in seconds; a negative time
    // counts as 0 ms.
    if (parsed.milliseconds > 999)
        return reader + OrvaneFormat::figure(double(parsed.milliseconds) / 1000.0, 1, locale)
            + QStringLiteral(" s");
    return reader + OrvaneFormat::count(std::max<qint64>(parsed.milliseconds, 0), locale)
        + QStringLiteral(" ms");
}

QVariantList FileSearchModel::chips() const
{
    QVariantList list;
    for (const Chip &chip : m_parsed.chips)
        list.append(
            QVariantMap { { QStringLiteral("label"), chip.label }, { QStringLiteral("value"), chip.value } });
    return list;
}

} // namespace orvane::homeui

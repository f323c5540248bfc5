/*
 * Gathers suggestion cards by searching the allowed folders and reading the space on the home
 * volume. The asynchronous entry takes the time once, then hands a copy of the object to a worker,
 * which runs the same gathering a direct caller can run on its own thread. There, a listing of the
 * downloads folder runs beside one combined search for the other kinds of file, and each answer
 * with hits becomes a card. Cancellation before the start gives an empty list, and so does an
 * exception on the worker.
 */
#include "OrvaneTools/Catalogue/LocalSuggestions.h"

#include "OrvaneSpec/Concurrency/Offload.h"
#include "OrvaneTools/Files/PathDoor.h"
#include "OrvaneTools/Wording/ToolWording.h"
#include "Platform/Installers.h"
#include "Platform/Paths.h"
#include "Platform/VolumeSpace.h"

#include <future>

namespace orvane::tools {

namespace {

// Both the query and the card's wording use this value, so the size shown is the size searched
// for.
constexpr qint64 largeFileBytes = 100'000'000;

// The sizes of what a search found, "Over " in front when it was cut short.
QString suggestionSizeText(const FileSearch::Answer &answer)
{
    // Adds up only the hits that were returned. After a search that was cut short the sum is a
    // lower bound, hence the "Over ".
    qint64 bytes = 0;
    for (const FileHit &hit : answer.hits)
        bytes += hit.facts.size;
    return (answer.complete ? QString() : QStringLiteral("Over ")) + byteCountText(bytes);
}

// "12 files", "1 file", "More than 5,000 files".
QString suggestionCountText(const FileSearch::Answer &answer, const QString &noun)
{
    const qsizetype count = answer.hits.size();
    return (answer.complete ? QString() : QStringLiteral("More than ")) + groupedNumber(count) + u' ' + noun
        + (count == 1 ? QString() : QStringLiteral("s"));
}

// Matches files whose last activity lies before the date; without a kind, files of any kind match.
FileQuery filesBefore(const QDateTime &date, std::optional<FileKind> kind = std::nullopt)
{
    FileQuery query;
    query.kind = std::move(kind);
    query.activity = DateFilter { DateFilter::Side::before, date };
    query.filesOnly = true;
    return query;
}

} // namespace

LocalSuggestions::LocalSuggestions(Scope scope_, std::function<QDateTime()> now_, CancellationFlag cancel)
    : scope(std::move(scope_))
    , now(std::move(now_))
    , volumes(std::make_shared<platform::LinuxVolumeSpace>())
    , m_cancel(std::move(cancel))
{
    search.ceiling = 5'000;
    search.scanTimeLimit = 3;
    search.indexTimeLimit = 4;
}

QCoro::Task<QList<SuggestionCard>> LocalSuggestions::suggestions()
{
    // Read once, on the caller's thread, so the 90-day, 30-day and 2-week limits all count back
    // from the same moment.
    const QDateTime date = now();
    if (m_cancel.isCancelled())
        co_return QList<SuggestionCard> {};
    // The worker gets its own copy of the object, so the search does not depend on this one
    // staying alive.
    QFuture<QList<SuggestionCard>> gathering
        = offload(Quality::userInitiated, [self = *this, date] { return self.gather(date); });
    // An exception thrown on the worker comes out at this await.
    try {
        co_return co_await gathering;
    } catch (...) {
        co_return QList<SuggestionCard> {};
    }
}

QList<SuggestionCard> LocalSuggestions::gather(const QDateTime &date) const
{
    // Tested here too, because gather can be called directly. The flag is not read again after
    // this, so a search under way ends by its own limits.
    if (m_cancel.isCancelled())
        return {};
    const PathDoor door(scope);
    // A copy, because this method is const and the holding place must come from the door.
    FileSearch searching = search;
    searching.holding = door.holding;
    // The forgotten downloads are a listing of one folder, the other three searches share one walk of
    // the allowed folders; the two run side by side, and the cards keep their order.
    std::optional<QString> downloadsFolder = downloads;
    // A folder set explicitly wins; otherwise the first root named "Downloads" is taken. With
    // neither, the forgotten-downloads card is left out.
    if (!downloadsFolder)
        for (const QString &root : door.roots)
            if (platform::itemName(root) == u"Downloads") {
                downloadsFolder = root;
                break;
            }
    // The task refers to `searching`, which is declared earlier and so destroyed later. A future
    // from std::async waits for its task when destroyed, so the reference stays valid even if the
    // search below throws.
    std::optional<std::future<FileSearch::Answer>> forgotten;
    if (downloadsFolder) {
        // 7,776,000 seconds are 90 days of 86,400 seconds.
        FileQuery query = filesBefore(date.addSecs(-7'776'000));
        // Keeps the search out of subfolders, as the card speaks of files directly in the folder.
        query.isShallow = true;
        forgotten = std::async(std::launch::async,
                               [&searching, query = std::move(query), folder = *downloadsFolder] {
                                   return searching.find(query, { folder }, true);
                               });
    }
    FileQuery largeQuery;
    largeQuery.minimumBytes = largeFileBytes;
    largeQuery.filesOnly = true;
    // The answers are read by position below, so the order of these queries must match indexes 0,
    // 1 and 2. The ages are 30 days (2,592,000 seconds) and 14 days (1,209,600 seconds). Both
    // words must be ones FileKind knows, since the results are dereferenced at once.
    const QList<FileSearch::Answer> inDepth = searching.findEach(
        { largeQuery,
          filesBefore(date.addSecs(-2'592'000), *FileKind::fromWords(QStringLiteral("screenshot"))),
          filesBefore(date.addSecs(-1'209'600), *FileKind::fromWords(QStringLiteral("installer"))) },
        door.roots, true);

    QList<SuggestionCard> cards;
    if (forgotten) {
        // Waits for the listing and rethrows what it threw. suggestions() turns that into no
        // cards, while a direct caller of gather sees the exception.
        const FileSearch::Answer found = forgotten->get();
        if (!found.hits.isEmpty()) {
            const QString shown = door.shownPath(*downloadsFolder);
            cards.append({ QStringLiteral("forgotten-downloads"), QStringLiteral("Forgotten downloads"),
                           suggestionSizeText(found),
                           suggestionCountText(found, QStringLiteral("file"))
                               + QStringLiteral(" directly in ") + shown
                               + QStringLiteral(" not opened in 90 days"),
                           QStringLiteral("arrow.down.circle"),
                           QStringLiteral("Delete the files directly inside ") + shown
                               + QStringLiteral(" that have not been opened in 90 days") });
        }
    }
    const QString large = byteCountText(largeFileBytes);
    if (const FileSearch::Answer &found = inDepth[0]; !found.hits.isEmpty())
        cards.append({ QStringLiteral("large-files"), QStringLiteral("Large files"),
                       suggestionSizeText(found),
                       suggestionCountText(found, QStringLiteral("file")) + QStringLiteral(" over ") + large
                           + QStringLiteral(" in ") + door.allowedText(),
                       QStringLiteral("scalemass"), QStringLiteral("Find files larger than ") + large });
    if (const FileSearch::Answer &found = inDepth[1]; !found.hits.isEmpty())
        cards.append({ QStringLiteral("old-screenshots"), QStringLiteral("Old screenshots"),
                       suggestionSizeText(found),
                       suggestionCountText(found, QStringLiteral("screenshot"))
                           + QStringLiteral(" older than 30 days"),
                       QStringLiteral("camera.viewfinder"),
                       QStringLiteral("Delete the screenshots older than 30 days") });
    if (const FileSearch::Answer &found = inDepth[2]; !found.hits.isEmpty())
        cards.append(
            { QStringLiteral("old-installers"), QStringLiteral("Old installers"), suggestionSizeText(found),
              suggestionCountText(found, QStringLiteral("installer")) + QStringLiteral(" (")
                  + platform::installerKindNames().join(QStringLiteral(", "))
                  + QStringLiteral(") older than 2 weeks"),
              QStringLiteral("shippingbox"), QStringLiteral("Delete the installers older than 2 weeks") });

    // Without a reader or a reading there is no card, and a total below one byte is not taken for
    // a real volume.
    const auto capacity = volumes ? volumes->read(door.home) : std::nullopt;
    if (capacity && capacity->totalBytes >= 1)
        cards.append({ QStringLiteral("free-space"), QStringLiteral("Free space"),
                       byteCountText(capacity->availableBytes),
                       QStringLiteral("free of ") + byteCountText(capacity->totalBytes)
                           + QStringLiteral(" on this computer"),
                       QStringLiteral("internaldrive"),
                       QStringLiteral("How much disk space is free on this computer?") });
    return cards;
}

} // namespace orvane::tools

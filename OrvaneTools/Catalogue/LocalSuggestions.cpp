#include "OrvaneTools/Catalogue/LocalSuggestions.h"

#include "OrvaneSpec/Concurrency/Offload.h"
#include "OrvaneTools/Files/PathDoor.h"
#include "OrvaneTools/Wording/ToolWording.h"
#include "Platform/Paths.h"
#include "Platform/VolumeSpace.h"

namespace orvane::tools {

namespace {

constexpr qint64 largeFileBytes = 100'000'000;

// The sizes of what a search found, "Over " in front when it was cut short.
QString suggestionSizeText(const FileSearch::Answer &answer)
{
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
    const QDateTime date = now();
    if (m_cancel.isCancelled())
        co_return QList<SuggestionCard> {};
    QFuture<QList<SuggestionCard>> gathering
        = offload(Quality::userInitiated, [self = *this, date] { return self.gather(date); });
    try {
        co_return co_await gathering;
    } catch (...) {
        co_return QList<SuggestionCard> {};
    }
}

QList<SuggestionCard> LocalSuggestions::gather(const QDateTime &date) const
{
    const PathDoor door(scope);
    FileSearch searching = search;
    searching.holding = door.holding;
    QList<SuggestionCard> cards;
    const auto searchFor = [&](const FileQuery &query, const QStringList &folders) {
        return searching.find(query, folders, true);
    };

    std::optional<QString> downloadsFolder = downloads;
    if (!downloadsFolder)
        for (const QString &root : door.roots)
            if (platform::itemName(root) == u"Downloads") {
                downloadsFolder = root;
                break;
            }
    if (downloadsFolder && !m_cancel.isCancelled()) {
        FileQuery query = filesBefore(date.addSecs(-7'776'000));
        query.isShallow = true;
        const FileSearch::Answer found = searchFor(query, { *downloadsFolder });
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
    if (!m_cancel.isCancelled()) {
        FileQuery query;
        query.minimumBytes = largeFileBytes;
        query.filesOnly = true;
        const FileSearch::Answer found = searchFor(query, door.roots);
        if (!found.hits.isEmpty())
            cards.append({ QStringLiteral("large-files"), QStringLiteral("Large files"),
                           suggestionSizeText(found),
                           suggestionCountText(found, QStringLiteral("file")) + QStringLiteral(" over ")
                               + large + QStringLiteral(" in ") + door.allowedText(),
                           QStringLiteral("scalemass"), QStringLiteral("Find files larger than ") + large });
    }

    // Files of a kind whose activity lies before the date less `seconds`.
    const auto addOld = [&](const char *kind, qint64 seconds, const char *id, const char *title,
                            const char *noun, const char *age, const char *symbol, const char *request) {
        if (m_cancel.isCancelled())
            return;
        const FileSearch::Answer found = searchFor(
            filesBefore(date.addSecs(-seconds), *FileKind::fromWords(QString::fromLatin1(kind))), door.roots);
        if (!found.hits.isEmpty())
            cards.append({ QString::fromLatin1(id), QString::fromLatin1(title), suggestionSizeText(found),
                           suggestionCountText(found, QString::fromLatin1(noun)) + QString::fromLatin1(age),
                           QString::fromLatin1(symbol), QString::fromLatin1(request) });
    };
    addOld("screenshot", 2'592'000, "old-screenshots", "Old screenshots", "screenshot", " older than 30 days",
           "camera.viewfinder", "Delete the screenshots older than 30 days");
    addOld("installer", 1'209'600, "old-installers", "Old installers", "installer",
           " (.dmg, .pkg) older than 2 weeks", "shippingbox", "Delete the installers older than 2 weeks");

    const auto capacity = volumes ? volumes->read(door.home) : std::nullopt;
    if (capacity && capacity->totalBytes >= 1)
        cards.append({ QStringLiteral("free-space"), QStringLiteral("Free space"),
                       byteCountText(capacity->availableBytes),
                       QStringLiteral("free of ") + byteCountText(capacity->totalBytes)
                           + QStringLiteral(" on this Mac"),
                       QStringLiteral("internaldrive"),
                       QStringLiteral("How much disk space is free on this Mac?") });
    return cards;
}

} // namespace orvane::tools

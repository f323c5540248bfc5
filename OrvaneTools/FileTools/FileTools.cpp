/*
 * Implements four file tools that leave the files themselves unchanged: listing a folder, reading
 * a document, showing an item in the file manager and searching. Each has a plan call, which
 * checks the arguments and paths, and a run call, which checks them again because the disk may
 * have changed in between. Paths are resolved by a `PathDoor`; listing, reading and searching then
 * go through folder descriptors opened by `FileSteps`, so that the folder read is the one that was
 * judged. The disk work runs on a worker thread with a copy of the tool, and the answer is a
 * sentence for the reader plus structured data.
 */
#include "OrvaneTools/FileTools/FileTools.h"

#include "OrvaneSpec/Concurrency/Offload.h"
#include "OrvaneTools/Documents/DocumentReader.h"
#include "OrvaneTools/FileTools/FileSteps.h"
#include "OrvaneTools/Files/Listing.h"
#include "OrvaneTools/Files/LocalOnly.h"
#include "OrvaneTools/Wording/Arguments.h"
#include "OrvaneTools/Wording/FileFailure.h"
#include "OrvaneTools/Wording/ToolWording.h"
#include "Platform/Paths.h"
#include "Platform/SystemError.h"

#include <QFile>
#include <QRegularExpression>
#include <QTimeZone>
#include <QUuid>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>

namespace orvane::tools {

namespace {

using Kind = ToolFailure::Kind;

// The texts are taken as Latin-1, so a literal with other characters, such as a curly quote, would
// come out garbled.
ToolParameter parameter(const char *name, const char *phrase, ParameterRole role, bool optional = false)
{
    ToolParameter p;
    p.name = QString::fromLatin1(name);
    p.phrase = QString::fromLatin1(phrase);
    p.role = role;
    p.isOptional = optional;
    return p;
}

// Sets what the tools here have in common: the domain "files" and the read tier. That tier also
// covers the reveal tool, which differs by its extra `controls` effect.
ToolSpec fileSpec(const char *name, const char *phrase, const char *title, QList<ToolParameter> parameters,
                  QSet<Effect> effects, Provenance output)
{
    ToolSpec spec;
    spec.name = QString::fromLatin1(name);
    spec.domain = QStringLiteral("files");
    spec.phrase = QString::fromLatin1(phrase);
    spec.title = QString::fromLatin1(title);
    spec.parameters = std::move(parameters);
    spec.effects = std::move(effects);
    spec.tier = RiskTier::read;
    spec.output = output;
    return spec;
}

// Resolves all links in the path. When that fails, for instance because the item has just
// vanished, the path comes back unchanged, and the caller's later open of it meets the error.
QString realOr(const QString &path)
{
    char buffer[PATH_MAX];
    if (::realpath(QFile::encodeName(path).constData(), buffer) == nullptr)
        return path;
    return QFile::decodeName(buffer);
}

// Picks the singular for exactly 1, so 0 reads "0 items" and 1 reads "1 item".
QString counted(qint64 count, const char *one, const char *many)
{
    return groupedNumber(count) + u' ' + QString::fromLatin1(count == 1 ? one : many);
}

// Keeps the milliseconds as a fraction: 1500 ms after the epoch becomes 1.5. An unknown date gives
// an empty value and not 0, which would read as 1970.
JSONValue secondsOrNull(const std::optional<QDateTime> &date)
{
    if (!date)
        return JSONValue();
    return JSONValue(double(date->toMSecsSinceEpoch()) / 1000.0);
}

// A folder's card carries no size. For a file a negative size is held at 0, since the cast to an
// unsigned type would turn it into a huge number.
FilesFound::File cardFile(const FileFacts &facts)
{
    FilesFound::File file;
    file.path = facts.path;
    if (!facts.isFolder)
        file.bytes = quint64(std::max<qint64>(0, facts.size));
    file.modified = facts.changed;
    file.isFolder = facts.isFolder;
    return file;
}

// The result type cannot be deduced from the argument, so callers name it. The helper lets a
// failure met under one result type be returned under another.
template <typename T> Expected<T, ToolFailure> failed(ToolFailure failure)
{
    return unexpected(std::move(failure));
}

// The item the call's one path argument names, resolved by the door.
Expected<PathDoor::Item, ToolFailure> namedItem(const ToolCall &call, const ToolSpec &spec,
                                                const QString &argument, const PathDoor &door,
                                                PathDoor::Want want)
{
    // Three things can fail before the door is asked: the call as a whole does not fit the spec,
    // the argument is not text, or it was left out. The last is a success holding an empty
    // optional, which is why `text` is tested twice.
    const auto args = Arguments::make(call, spec);
    if (!args)
        return failed<PathDoor::Item>(args.error());
    const auto text = args->text(argument);
    if (!text)
        return failed<PathDoor::Item>(text.error());
    if (!*text)
        return failed<PathDoor::Item>(args->missing(argument));
    return door.existingItem(**text, want);
}

} // namespace

// ---- list_folder ----------------------------------------------------------------------------------

ListFolderTool::ListFolderTool(CloudFiles cloud)
    : m_spec(fileSpec("list_folder", "List what is directly inside one folder, with sizes and dates.",
                      "Look in a folder",
                      { parameter("folder", "The folder to list, e.g. Downloads or Documents/Projects",
                                  ParameterRole::existingFolder) },
                      { Effect::reads }, Provenance::personal))
    , m_cloud(std::move(cloud))
{
}

// Used by both the plan and the run, so the two refuse the same calls. The placeholder test needs
// the real path: for a link, it is the folder it leads to that may not be on this computer.
Expected<PathDoor::Item, ToolFailure> ListFolderTool::check(const ToolCall &call, const PathDoor &door) const
{
    const auto item = namedItem(call, m_spec, QStringLiteral("folder"), door, PathDoor::Want::folder);
    if (item && m_cloud.isPlaceholder(realOr(item->path)))
        return failed<PathDoor::Item>(
            notHereRefusal(door.shownPath(item->path), QStringLiteral("Listing"), QStringLiteral("them")));
    return item;
}

Expected<ToolResult, ToolFailure> ListFolderTool::answer(const ToolCall &call, const Scope &scope) const
{
    const PathDoor door(scope);
    const auto item = check(call, door);
    if (!item)
        return failed<ToolResult>(item.error());
    const QString shown = door.shownPath(item->path);
    // Listed through the folder's descriptor, the folder the door judged (a link named by the caller
    // followed once): a folder swapped for a link meanwhile is refused, never listed through.
    const QString folder = item->isLink ? realOr(item->path) : item->path;
    const auto held = FileSteps::heldFolder(folder, door, QStringLiteral("list ") + shown);
    if (!held)
        return failed<ToolResult>(held.error());
    // Counted by `folderNames` for names that are not valid UTF-8. They are missing from `names`,
    // so they are also missing from the total and are reported by a sentence of their own.
    qint64 notText = 0;
    const Expected<QStringList, platform::SystemError> names
        = folderNames(**held, HiddenNames::skipped, &notText);
    if (!names)
        return failed<ToolResult>(fileFailure(names.error(), QStringLiteral("list ") + shown));
    // Listed under another name, such an item would be acted on as another item (or none).
    const QString notTextNote = notText == 0
        ? QString()
        : QString(u' ' + counted(notText, "item is", "items are")
                  + (notText == 1 ? QStringLiteral(" not listed: its name is")
                                  : QStringLiteral(" not listed: their names are"))
                  + QStringLiteral(" in bytes that are not UTF-8."));

    QList<FileFacts> facts;
    for (const QString &name : *names) {
        const QString path = platform::joinPath(folder, { name });
        // The holding folder is the tools' own store and is left out of the listing and the
        // counts.
        if (path == door.holding)
            continue;
        struct statx status { };
        // Asks by name relative to the open folder, so the facts belong to the folder that was
        // judged. A link is described as itself and not followed. An item that vanished since the
        // names were read fails here and is dropped without ending the listing.
        if (::statx((*held)->descriptor(), QFile::encodeName(name).constData(), AT_SYMLINK_NOFOLLOW,
                    STATX_BASIC_STATS | STATX_BTIME, &status)
            == 0)
            facts.append(FileFacts::fromStatus(path, status));
    }
    // Folders come first, then names without regard to case. The sort is stable, so names that
    // fold to the same text keep the order in which they were read.
    std::stable_sort(facts.begin(), facts.end(), [](const FileFacts &a, const FileFacts &b) {
        if (a.isFolder != b.isFolder)
            return a.isFolder;
        return foldForMatching(a.name) < foldForMatching(b.name);
    });

    ToolResult result;
    if (facts.isEmpty()) {
        // "Empty" is claimed only when no name was passed over; a folder holding nothing but
        // unreadable names gets the other sentence and the note.
        result.digest = notText == 0
            ? QString(shown + QStringLiteral(" is empty."))
            : QString(shown + QStringLiteral(" holds nothing that can be listed.") + notTextNote);
        result.data = JSONValue::fromPairs(
            { { "total", JSONValue(0) }, { "items", JSONValue(JSONValue::Array {}) } });
        result.count = 0;
        return result;
    }
    const qint64 n = facts.size();
    qint64 files = 0, folders = 0, bytes = 0;
    // These point into `facts`, so the list must not grow or be sorted again until the digest is
    // written.
    const FileFacts *largest = nullptr;
    const FileFacts *latest = nullptr;
    for (const FileFacts &item_ : facts) {
        if (item_.isFolder) {
            ++folders;
            continue;
        }
        ++files;
        bytes += item_.size;
        // The strict comparison keeps the first of several equally large files, which is the first
        // by name.
        if (!largest || item_.size > largest->size)
            largest = &item_;
        // Files without a date are passed over, so `latest` can stay null even when there are
        // files.
        if (item_.changed && (!latest || *item_.changed > *latest->changed))
            latest = &item_;
    }
    // Three files and two folders read "Downloads holds 5 items: 3 files (… in all) and 2
    // folders." The size covers the files alone.
    QString digest = shown + QStringLiteral(" holds ") + counted(n, "item", "items") + QStringLiteral(": ")
        + counted(files, "file", "files") + QStringLiteral(" (") + byteCountText(bytes)
        + QStringLiteral(" in all) and ") + counted(folders, "folder", "folders") + u'.';
    // With a single file these sentences would name the same file twice. Two files also guarantee
    // that `largest` is set; `latest` needs its own test.
    if (files >= 2) {
        digest += QStringLiteral(" Largest file: ") + largest->name + QStringLiteral(" (")
            + byteCountText(largest->size) + QStringLiteral(").");
        if (latest)
            digest += QStringLiteral(" Most recently changed: ") + latest->name + QStringLiteral(" (")
                + dayText(*latest->changed) + QStringLiteral(").");
    }
    // Only the listing is cut. The totals, the largest and the latest were worked out over all
    // items, so the digest stays true for the whole folder.
    const qint64 listed = std::min<qint64>(n, listedAtMost);
    if (listed < n)
        digest += QStringLiteral(" The first ") + QString::number(listed) + QStringLiteral(" are listed.");
    digest += notTextNote;

    QStringList lines;
    JSONValue::Array items;
    QList<FilesFound::File> cards;
    // The text lines, the data items and the cards are filled in one pass and so hold the same
    // items in the same order.
    for (qint64 i = 0; i < listed; ++i) {
        const FileFacts &f = facts[i];
        lines.append(f.line(door.shownPath(f.path)));
        items.append(JSONValue::fromPairs({ { "path", JSONValue(f.path) },
                                            { "shown", JSONValue(door.shownPath(f.path)) },
                                            { "name", JSONValue(f.name) },
                                            { "folder", JSONValue(f.isFolder) },
                                            { "bytes", JSONValue::integer(f.size) },
                                            { "changed", secondsOrNull(f.changed) } }));
        cards.append(cardFile(f));
    }
    result.digest = digest;
    result.detail = lines.join(u'\n');
    result.data = JSONValue::fromPairs({ { "total", JSONValue::integer(n) },
                                         { "files", JSONValue::integer(files) },
                                         { "folders", JSONValue::integer(folders) },
                                         { "bytes", JSONValue::integer(bytes) },
                                         { "items", JSONValue(items) } });
    // The count is the full number and not the number listed, and the cards are given the same
    // total, so a cut list can be told from a complete one.
    result.count = n;
    result.rich = RichResult::files(FilesFound::listWithTotal(cards, n));
    return result;
}

QCoro::Task<Expected<QList<Change>, ToolError>> ListFolderTool::planCall(ToolCall call, ToolContext context)
{
    // The lambda owns a copy of the tool and of the scope, so it does not depend on this object or
    // on the context while it waits for a thread.
    return offloadTask(Quality::userInitiated,
                       [tool = *this, call, scope = context.scope]() -> Expected<QList<Change>, ToolError> {
                           const PathDoor door(scope);
                           const auto item = tool.check(call, door);
                           if (!item)
                               return unexpected(item.error());
                           // Listing changes nothing, so the plan is empty. Its use is the check
                           // before it: a wrong or refused folder is reported before the run.
                           return QList<Change> {};
                       });
}

QCoro::Task<Expected<ToolResult, ToolError>> ListFolderTool::runCall(ToolCall call, ToolContext context)
{
    return offloadTask(Quality::userInitiated,
                       [tool = *this, call, scope = context.scope,
                        cancel = context.cancel]() -> Expected<ToolResult, ToolError> {
                           // The work may have waited for the pool while the run was stopped.
                           if (cancel.isCancelled())
                               return unexpected(ToolError::cancelled());
                           // Resolves the folder afresh and does not rely on the plan.
                           // Cancellation is looked at once, before this; a listing that has begun
                           // runs to its end.
                           return tool.answer(call, scope);
                       });
}

// ---- read_file ------------------------------------------------------------------------------------

ReadFileTool::ReadFileTool(qint64 maximumCharacters, CloudFiles cloud, std::chrono::milliseconds pdfTimeLimit)
    : m_spec(fileSpec(
        "read_file", "Read the text inside one document: plain text, Markdown, RTF, Word or PDF.",
        "Read a document",
        { parameter("path",
                    "The document to read, as a path ending in its file name, e.g. Documents/notes.txt",
                    ParameterRole::existingFile) },
        { Effect::reads }, Provenance::untrusted))
    , m_maximumCharacters(std::max<qint64>(1, maximumCharacters))
    , m_cloud(std::move(cloud))
    , m_pdfTimeLimit(pdfTimeLimit)
{
}

// The same two steps as for a folder, but a plain file is wanted. The placeholder test comes
// before any read, so a file whose content is not on this computer is refused by name.
Expected<PathDoor::Item, ToolFailure> ReadFileTool::check(const ToolCall &call, const PathDoor &door) const
{
    const auto item = namedItem(call, m_spec, QStringLiteral("path"), door, PathDoor::Want::file);
    if (item && m_cloud.isPlaceholder(realOr(item->path)))
        return failed<PathDoor::Item>(
            notHereRefusal(door.shownPath(item->path), QStringLiteral("Reading"), QStringLiteral("it")));
    return item;
}

// Resolves the path, opens the folder that holds the file, reads the file by its name in that
// folder, and then builds either a "Read …" answer or one that says why there is no text.
Expected<ToolResult, ToolFailure> ReadFileTool::answer(const ToolCall &call, const Scope &scope) const
{
    const PathDoor door(scope);
    const auto item = check(call, door);
    if (!item)
        return failed<ToolResult>(item.error());
    // Read through the descriptor of the file's folder, the folder the door judged (a link named by the
    // caller followed once): a folder swapped for a link meanwhile is refused, never read through.
    const Expected<Spot, ToolFailure> spot
        = FileSteps::spotOf(item->isLink ? realOr(item->path) : item->path, door,
                            QStringLiteral("read ") + door.shownPath(item->path));
    if (!spot)
        return failed<ToolResult>(spot.error());
    // The name is looked up in the open folder and not through the full path. The character limit,
    // which the constructor holds at 1 or more, and the time limit for PDFs are passed on to the
    // reader.
    const auto document
        = documentReader::read(*spot->folder, spot->name, m_maximumCharacters, m_pdfTimeLimit);
    if (!document)
        return failed<ToolResult>(document.error());
    const QString shown = door.shownPath(item->path);
    // The pieces between the colon and the full stop of the digest: the kind, the pages when the
    // format has them and, further down, the length when there is text.
    QStringList parts { document->kind };
    if (document->pages)
        parts.append(counted(*document->pages, "page", "pages"));
    // An inexact count is a lower bound, because reading ended before the document did, hence
    // "more than".
    const QString size = (document->isCountExact ? QString() : QStringLiteral("more than "))
        + counted(document->characters, "character", "characters");
    // Counted by the reader's own function so that it can be compared with `characters`.
    // `QString::size` counts UTF-16 units, and one emoji would already make 2.
    const qint64 shownCharacters = documentReader::characterCount(document->text);
    // With 5,000 characters in the document and 1,000 given, the text is cut. An inexact count
    // means cut even when the two numbers agree, since there is more text behind it.
    const bool cut = !document->isCountExact || shownCharacters < document->characters;

    QList<std::pair<QString, JSONValue>> data { { "path", JSONValue(item->path) },
                                                { "shown", JSONValue(shown) },
                                                { "kind", JSONValue(document->kind) },
                                                { "characters", JSONValue::integer(document->characters) },
                                                { "charactersExact", JSONValue(document->isCountExact) },
                                                { "charactersShown", JSONValue::integer(shownCharacters) },
                                                { "cut", JSONValue(cut) } };
    // The key is left out for formats without pages, so a consumer must test for it and not expect
    // 0.
    if (document->pages)
        data.append({ "pages", JSONValue::integer(*document->pages) });

    ToolResult result;
    if (!document->text.isEmpty()) {
        // Added only when there is text, so the answer for an empty document does not carry a
        // length.
        parts.append(size);
        QString digest = QStringLiteral("Read ") + shown + QStringLiteral(": ")
            + parts.join(QStringLiteral(", ")) + u'.';
        if (cut) {
            digest += QStringLiteral(" Only the first ") + counted(shownCharacters, "character", "characters")
                + QStringLiteral(" are given");
            // Pages are mentioned only when some were left out. Of 10 pages with 3 given the
            // sentence adds "(pages 1 to 3)"; when the cut falls within the last page, the
            // character count alone describes it.
            if (document->pages && document->pagesShown && *document->pagesShown < *document->pages)
                digest += *document->pagesShown == 1
                    ? QStringLiteral(" (page 1)")
                    : QStringLiteral(" (pages 1 to ") + QString::number(*document->pagesShown) + u')';
            digest += QStringLiteral("; the rest was not read.");
        }
        result.digest = digest;
        result.detail = document->text;
    } else {
        // The order of the reasons matters. Running out of time is tested first, because a PDF
        // whose pages are known but whose reading was stopped would otherwise be called a scan.
        // Only then does having pages but no text point to a scan, and what is left is an empty
        // document.
        result.digest = shown + QStringLiteral(": ") + parts.join(QStringLiteral(", "))
            + QStringLiteral(". No text could be read: ")
            + (document->isUnfinished
                   ? QStringLiteral("reading stopped at its time limit before any text was found")
                   : document->pages ? QStringLiteral("it has no text layer, so it is probably a scan")
                                     : QStringLiteral("it is empty"))
            + u'.';
    }
    result.data = JSONValue::fromPairs(data);
    return result;
}

QCoro::Task<Expected<QList<Change>, ToolError>> ReadFileTool::planCall(ToolCall call, ToolContext context)
{
    return offloadTask(Quality::userInitiated,
                       [tool = *this, call, scope = context.scope]() -> Expected<QList<Change>, ToolError> {
                           const PathDoor door(scope);
                           const auto item = tool.check(call, door);
                           if (!item)
                               return unexpected(item.error());
                           // Nothing to change, so an empty plan. The document itself is not
                           // opened here; a file that exists but cannot be understood is reported
                           // by the run.
                           return QList<Change> {};
                       });
}

QCoro::Task<Expected<ToolResult, ToolError>> ReadFileTool::runCall(ToolCall call, ToolContext context)
{
    return offloadTask(Quality::userInitiated,
                       [tool = *this, call, scope = context.scope,
                        cancel = context.cancel]() -> Expected<ToolResult, ToolError> {
                           // The work may have waited for the pool while the run was stopped.
                           if (cancel.isCancelled())
                               return unexpected(ToolError::cancelled());
                           // Starts again from the call's arguments, so a file that was moved or
                           // replaced since the plan is judged as it is now.
                           return tool.answer(call, scope);
                       });
}

// ---- reveal_in_finder -----------------------------------------------------------------------------

RevealInFinderTool::RevealInFinderTool(std::shared_ptr<MacWorkspace> workspace)
    : m_spec(fileSpec(
        "reveal_in_finder", "Show one file or folder in a file manager window.", "Show in File Manager",
        { parameter("path", "The item to show, as a path ending in its name, e.g. Documents/notes.txt",
                    ParameterRole::existingItem) },
        { Effect::reads, Effect::controls }, Provenance::personal))
    , m_workspace(std::move(workspace))
{
}

// Pairs the name to show with the resolved item. Both are worked out on the worker thread, so the
// coroutines need no door once they resume.
Expected<std::pair<QString, PathDoor::Item>, ToolFailure>
RevealInFinderTool::resolve(const ToolCall &call, const Scope &scope) const
{
    using Answer = std::pair<QString, PathDoor::Item>;
    const PathDoor door(scope);
    const auto item = namedItem(call, m_spec, QStringLiteral("path"), door, PathDoor::Want::fileOrFolder);
    if (!item)
        return failed<Answer>(item.error());
    return Answer { door.shownPath(item->path), *item };
}

namespace {

// The act as a change: "Show <item> in Finder" when planned, "Showed <item> in Finder" when done.
Change revealChange(const QString &shown, const QString &path, bool done)
{
    // The id is new on each call, so the planned and the done change are separate records of one
    // act.
    Change change;
    change.id = QUuid::createUuid();
    change.kind = Change::Kind::opened;
    change.path = path;
    change.summary = (done ? QStringLiteral("Showed ") : QStringLiteral("Show ")) + shown
        + QStringLiteral(" in the file manager");
    return change;
}

ToolResult revealResult(const QString &shown, const QString &path)
{
    ToolResult result;
    result.digest = QStringLiteral("Showed ") + shown + QStringLiteral(" in the file manager.");
    result.changes = { revealChange(shown, path, true) };
    return result;
}

// A folder's address gets a closing slash, which marks it as a folder: Documents becomes
// Documents/. The test on the last character keeps the root from becoming two slashes.
QList<QUrl> revealedUrls(const PathDoor::Item &item)
{
    return { QUrl::fromLocalFile(item.isFolder && !item.path.endsWith(u'/') ? QString(item.path + u'/')
                                                                            : item.path) };
}

// Showing an item acts on the desktop, so unlike the other tools here this one plans a change,
// even though no file is altered.
QList<Change> revealPlan(const QString &shown, const QString &path)
{
    return { revealChange(shown, path, false) };
}

} // namespace

QCoro::Task<Expected<QList<Change>, ToolError>> RevealInFinderTool::planCall(ToolCall call,
                                                                             ToolContext context)
{
    // The task is made before it is awaited: no temporary lives across the suspension.
    auto resolving = offloadTask(Quality::userInitiated, [tool = *this, call, scope = context.scope] {
        return tool.resolve(call, scope);
    });
    // The call and the context are parameters by value and live in the coroutine's frame, so they
    // outlast the suspension. The rest of this method uses only `resolved`, not the tool.
    const auto resolved = co_await std::move(resolving);
    if (!resolved)
        co_return unexpected(resolved.error());
    co_return revealPlan(resolved->first, resolved->second.path);
}

QCoro::Task<Expected<ToolResult, ToolError>> RevealInFinderTool::runCall(ToolCall call, ToolContext context)
{
    auto resolving = offloadTask(Quality::userInitiated, [tool = *this, call, scope = context.scope] {
        return tool.resolve(call, scope);
    });
    const auto resolved = co_await std::move(resolving);
    if (!resolved)
        co_return unexpected(resolved.error());
    // The item is resolved off the calling thread first, and a refused path never reaches the file
    // manager. `m_workspace` is read after a suspension, so the tool must stay alive until the run
    // is finished.
    auto revealing = m_workspace->revealInFinder(revealedUrls(resolved->second));
    co_await std::move(revealing);
    // Built after the file manager's task has ended, so "Showed" is not said in advance.
    co_return revealResult(resolved->first, resolved->second.path);
}

// ---- find_files -----------------------------------------------------------------------------------

FindFilesTool::FindFilesTool(std::function<QDateTime()> now, CloudFiles cloud,
                             std::chrono::milliseconds pdfTimeLimit)
    : m_spec(fileSpec(
        "find_files", "Find files and folders by words in their name or text, by kind, by date or by size.",
        "Find files",
        { parameter("words", "Words to look for in file names and inside documents, e.g. Q3 revenue",
                    ParameterRole::query, true),
          parameter("kind",
                    "Kind of item: pdf, image, video, audio, document, spreadsheet, presentation, text, "
                    "archive, installer, "
                    "screenshot, app, folder; or a file extension such as csv",
                    ParameterRole::text, true),
          parameter("folder",
                    "Folder to search, with its subfolders, e.g. Downloads. Leave out to search every "
                    "allowed folder",
                    ParameterRole::existingFolder, true),
          parameter("top_level_only",
                    "true to look only at what is directly inside the folder, not in its subfolders",
                    ParameterRole::flag, true),
          parameter("changed",
                    "When it was last changed or opened, e.g. today, last 7 days, older than 90 days",
                    ParameterRole::text, true),
          parameter("larger_than_mb", "Smallest size to include, in megabytes, e.g. 100",
                    ParameterRole::number, true) },
        { Effect::reads }, Provenance::personal))
    , m_now(std::move(now))
    , m_cloud(std::move(cloud))
    , m_pdfTimeLimit(pdfTimeLimit)
{
}

Expected<FindFilesTool::Request, ToolFailure> FindFilesTool::request(const ToolCall &call,
                                                                     const Scope &scope) const
{
    // The temporary door lives until the end of this statement. That is enough, because the
    // request keeps its own folders and texts and no reference to the door.
    return request(call, PathDoor(scope));
}

// Turns the arguments into a query, the folders to search and two phrases for the answer: `asked`
// says what was looked for and `place` says where. The first argument that fails ends it, and
// nothing is searched here, so the plan can use it as a check.
Expected<FindFilesTool::Request, ToolFailure> FindFilesTool::request(const ToolCall &call,
                                                                     const PathDoor &door) const
{
    const auto args = Arguments::make(call, m_spec);
    if (!args)
        return failed<Request>(args.error());
    Request request;
    request.holding = door.holding;
    QStringList asked;
    const auto kindText = args->text(QStringLiteral("kind"));
    if (!kindText)
        return failed<Request>(kindText.error());
    const auto wordsText = args->text(QStringLiteral("words"));
    if (!wordsText)
        return failed<Request>(wordsText.error());
    // Kept apart from the argument because the words may supply a kind, as in "*.csv budget". The
    // kind is therefore settled only after the words have been read.
    std::optional<QString> kindWords = *kindText;
    if (*wordsText) {
        static const QRegularExpression whiteSpace(QStringLiteral("\\s+"),
                                                   QRegularExpression::UseUnicodePropertiesOption);
        QStringList pieces;
        // Quotes and separators are stripped from the ends of each piece but kept inside it: "Q3,
        // 'revenue'" gives Q3 and revenue, while O'Brien-style apostrophes stay. A piece made only
        // of such signs disappears.
        for (QString piece : (*wordsText)->split(whiteSpace, Qt::SkipEmptyParts)) {
            static const QString trimmed = QStringLiteral("\"'`,;");
            while (!piece.isEmpty() && trimmed.contains(piece.front()))
                piece.remove(0, 1);
            while (!piece.isEmpty() && trimmed.contains(piece.back()))
                piece.chop(1);
            if (!piece.isEmpty())
                pieces.append(piece);
        }
        // An explicit kind wins; then a piece such as .pdf stays an ordinary word. Otherwise the
        // first piece that looks like an extension becomes the kind and the search goes on for the
        // rest: "*.csv budget" looks for budget among csv files.
        if (!kindWords) {
            for (qsizetype i = 0; i < pieces.size(); ++i) {
                const QString &piece = pieces[i];
                const qsizetype drop = piece.startsWith(u"*.") ? 2 : piece.startsWith(u'.') ? 1 : 0;
                if (drop == 0)
                    continue;
                const QString rest = piece.mid(drop);
                // Accepts 1 to 12 ASCII letters or digits after the dot. For "*.csv" two
                // characters are dropped and csv passes; ".tar.gz" leaves tar.gz, whose inner dot
                // fails the test, so it remains a word.
                const bool plain = !rest.isEmpty() && rest.size() <= 12
                    && std::all_of(rest.begin(), rest.end(),
                                   [](QChar c) { return c.unicode() < 128 && c.isLetterOrNumber(); });
                if (plain) {
                    // `piece` refers into `pieces`, so it must be copied before the removal. The
                    // loop has to end here as well, as the reference is no longer valid.
                    kindWords = piece;
                    pieces.removeAt(i);
                    break;
                }
            }
        }
        // At most eight words go into the query, folded in the same way as the names are compared
        // elsewhere.
        for (qsizetype i = 0; i < pieces.size() && i < 8; ++i)
            request.query.words.append(foldForMatching(pieces[i]));
        if (!pieces.isEmpty())
            asked.append(u'"' + pieces.join(u' ') + u'"');
    }
    if (kindWords) {
        const auto kind = FileKind::fromWords(*kindWords);
        if (!kind)
            return failed<Request>(kind.error());
        request.query.kind = *kind;
        asked.append(QStringLiteral("kind ") + kind->label);
    }
    const auto changed = args->text(QStringLiteral("changed"));
    if (!changed)
        return failed<Request>(changed.error());
    if (*changed) {
        // One zone serves both for reading the words and for describing the result, so that
        // "today" and the dates in the answer mean the same days. The current time comes from
        // `m_now`, which the owner can replace.
        const QTimeZone zone = QTimeZone::systemTimeZone();
        const auto filter = DateFilter::fromWords(**changed, m_now(), zone);
        if (!filter)
            return failed<Request>(filter.error());
        request.query.activity = *filter;
        asked.append(filter->description(zone));
    }
    const auto larger = args->number(QStringLiteral("larger_than_mb"));
    if (!larger)
        return failed<Request>(larger.error());
    if (*larger) {
        // The upper bound keeps the conversion in range: just under 1e9 megabytes is just under
        // 1e15 bytes, far below what qint64 holds.
        if (**larger < 0 || **larger >= 1e9)
            return failed<Request>(ToolFailure {
                Kind::invalid,
                QStringLiteral("find_files: larger_than_mb must be a size in megabytes, such as 100.") });
        // A megabyte is a million bytes here: 100 becomes 100,000,000 and 0.5 becomes 500,000.
        request.query.minimumBytes = qint64(**larger * 1'000'000);
        asked.append(QStringLiteral("larger than ") + byteCountText(*request.query.minimumBytes));
    }
    // Tested before the folder is read, so a folder or `top_level_only` alone is not enough. They
    // say where to look and not what for.
    if (request.query.isEmpty())
        return failed<Request>(ToolFailure {
            Kind::invalid,
            QStringLiteral("find_files needs something to look for: give words, kind, changed or "
                           "larger_than_mb. To see everything in one folder, use list_folder.") });
    // All allowed folders are the default; a folder named in the call replaces both the list and
    // the phrase below.
    request.folders = door.roots;
    request.place = door.allowedText();
    const auto folder = args->text(QStringLiteral("folder"));
    if (!folder)
        return failed<Request>(folder.error());
    if (*folder) {
        const auto item = door.existingItem(**folder, PathDoor::Want::folder);
        if (!item)
            return failed<Request>(item.error());
        // The door's own resolution, unless the folder was named through a link to another allowed folder.
        request.folders = { item->isLink ? realOr(item->path) : item->path };
        request.place = door.shownPath(item->path);
    }
    const auto topLevel = args->flag(QStringLiteral("top_level_only"));
    if (!topLevel)
        return failed<Request>(topLevel.error());
    // Must follow the folder argument, because it puts its words in front of the final `place`:
    // "the top level of Downloads".
    if (topLevel->value_or(false)) {
        request.query.isShallow = true;
        request.place = QStringLiteral("the top level of ") + request.place;
    }
    request.asked = asked.join(QStringLiteral(", "));
    return request;
}

// Sorts the hits, then prepares a sentence for each reason the search may have missed something,
// and last joins them to the answer. The notes are built first because both the empty and the full
// answer use them.
ToolResult FindFilesTool::result(const Request &request, FileSearch::Answer answer,
                                 const PathDoor &door) const
{
    QList<FileHit> &hits = answer.hits;
    const bool bySize = request.query.minimumBytes.has_value();
    // The kind of match decides first. When a minimum size was asked for, larger items lead, so
    // 300 MB comes before 200 MB even if it is older; otherwise the latest change leads. Items
    // without a date get the lowest value and go last in their group. The path settles ties, so
    // equal hits come out in the same order each time although std::sort is not stable.
    std::sort(hits.begin(), hits.end(), [bySize](const FileHit &a, const FileHit &b) {
        if (a.reason != b.reason)
            return int(a.reason) < int(b.reason);
        if (bySize && a.facts.size != b.facts.size)
            return a.facts.size > b.facts.size;
        const qint64 aChanged = a.facts.changed ? a.facts.changed->toMSecsSinceEpoch() : LLONG_MIN;
        const qint64 bChanged = b.facts.changed ? b.facts.changed->toMSecsSinceEpoch() : LLONG_MIN;
        if (aChanged != bChanged)
            return aChanged > bChanged;
        return a.facts.path < b.facts.path;
    });
    QString cloudNote;
    // Says that only the text of these files was not searched; they may still have been found by
    // name.
    if (answer.cloudSkipped > 0) {
        const bool one = answer.cloudSkipped == 1;
        cloudNote = u' ' + groupedNumber(answer.cloudSkipped)
            + (one ? QStringLiteral(" file") : QStringLiteral(" files")) + QStringLiteral(" in iCloud ")
            + (one ? QStringLiteral("is") : QStringLiteral("are"))
            + QStringLiteral(" not on this computer, so ")
            + (one ? QStringLiteral("its") : QStringLiteral("their"))
            + QStringLiteral(" text was not searched.");
    }
    // A file read only in part is no answer about it: it is counted and named, as those not here are.
    QString cutShortNote;
    if (!answer.cutShort.isEmpty()) {
        // Names the first five and counts the rest: of seven files, five are named and "and 2
        // more" follows.
        constexpr qsizetype namedAtMost = 5;
        const qsizetype count = answer.cutShort.size();
        QStringList named;
        for (const QString &path : answer.cutShort.mid(0, namedAtMost))
            named.append(door.shownPath(path));
        cutShortNote = QStringLiteral(" Reading ") + counted(count, "file", "files")
            + QStringLiteral(" stopped at its time limit, so ")
            + (count == 1 ? QStringLiteral("its") : QStringLiteral("their"))
            + QStringLiteral(" text was searched only in part: ") + named.join(QStringLiteral(", "))
            + (count > namedAtMost
                   ? QStringLiteral(" and ") + groupedNumber(count - namedAtMost) + QStringLiteral(" more")
                   : QString())
            + u'.';
    }
    // Goes into the data alone, so a consumer can tell whether the folders were walked or an index
    // gave the answer.
    const QString source = answer.walked ? QStringLiteral("disk") : QStringLiteral("spotlight");
    // Items passed over are no time limit: the sentence says what could not be looked at instead.
    const QString passedOverNote = answer.passedOver == 0
        ? QString()
        : QString(QStringLiteral(" The search could not look at ")
                  + counted(answer.passedOver, "item", "items")
                  + QStringLiteral(" nested deeper than the longest path the system opens or named in bytes "
                                   "that are not UTF-8"));
    // A folder that was not itself when the walk came to it was not searched, and the answer says so.
    const qint64 changed = answer.changedFolders;
    const QString changedNote = changed == 0
        ? QString()
        : QString(u' ' + counted(changed, "folder", "folders")
                  + (changed == 1 ? QStringLiteral(" changed while the search ran (a link or another folder "
                                                   "took its place, or it was moved), so what it holds was "
                                                   "not searched.")
                                  : QStringLiteral(" changed while the search ran (links or other folders "
                                                   "took their places, or they were moved), so what they "
                                                   "hold was not searched.")));
    // A folder that could not be read for the moment is no answer about what it holds: the answer says
    // so, and why.
    const qint64 unread = answer.unread.count;
    // Only the first error is kept, so with several folders its text is introduced by "the first:
    // ". With one folder the text stands alone in the brackets.
    const QString unreadNote = unread == 0
        ? QString()
        : QString(u' ' + counted(unread, "folder", "folders")
                  + QStringLiteral(" could not be read just now (")
                  + (unread == 1 ? QString() : QStringLiteral("the first: "))
                  + platform::SystemError { answer.unread.firstError }.text()
                  + (unread == 1 ? QStringLiteral("), so what it holds was not searched.")
                                 : QStringLiteral("), so what they hold was not searched.")));
    ToolResult result;
    const qint64 c = hits.size();
    if (c == 0) {
        // An incomplete search names one cause. Items passed over come first; changed or unread
        // folders have their own sentences further on, so nothing is added here; the time limit is
        // blamed only when none of these explains the gap.
        result.digest = QStringLiteral("No items match ") + request.asked + QStringLiteral(" in ")
            + request.place + u'.'
            + (answer.complete ? QString()
                   : answer.passedOver > 0
                   ? QString(passedOverNote + QStringLiteral(", so this is not certain."))
                   : changed > 0 || unread > 0
                   ? QString()
                   : QStringLiteral(" The search ran out of time before it had looked everywhere, so this is "
                                    "not certain."))
            + changedNote + unreadNote + cloudNote + cutShortNote;
        // Has the same `total`, `complete`, `source` and `items` keys as a full answer, so a
        // consumer can read `items` without first testing the total.
        result.data = JSONValue::fromPairs({ { "total", JSONValue(0) },
                                             { "complete", JSONValue(answer.complete) },
                                             { "source", JSONValue(source) },
                                             { "items", JSONValue(JSONValue::Array {}) } });
        result.count = 0;
        return result;
    }
    // Covers all hits and not only those listed.
    qint64 total = 0;
    for (const FileHit &hit : hits)
        total += hit.facts.size;
    const qint64 listed = std::min<qint64>(c, listedAtMost);
    // "At least" marks an incomplete search, whatever cut it short, since more items may match.
    QString digest = QStringLiteral("Found ") + (answer.complete ? QString() : QStringLiteral("at least "))
        + groupedNumber(c) + (c == 1 ? QStringLiteral(" item") : QStringLiteral(" items"))
        + QStringLiteral(" matching ") + request.asked + QStringLiteral(" in ") + request.place;
    // Left out when the sum is 0, where a size would say nothing.
    if (total > 0)
        digest += QStringLiteral(", ") + byteCountText(total) + QStringLiteral(" in all");
    if (listed < c)
        digest += QStringLiteral("; the first ") + QString::number(listed) + QStringLiteral(" are listed");
    // The advice to narrow the search is given only when a limit is the one explanation left. For
    // unreadable or changed folders a narrower question would not help, and their own notes
    // follow.
    digest += answer.complete || answer.passedOver > 0 || changed > 0 || unread > 0
        ? QStringLiteral(".")
        : QStringLiteral(". The search stopped at its limit, so there are more: narrow it with words, a "
                         "folder or a date.");
    if (answer.passedOver > 0)
        digest += passedOverNote + u'.';
    digest += changedNote + unreadNote + cloudNote + cutShortNote;
    QStringList lines;
    JSONValue::Array items;
    QList<FilesFound::File> cards;
    for (qint64 i = 0; i < listed; ++i) {
        const FileHit &hit = hits[i];
        const QString shown = door.shownPath(hit.facts.path);
        // Marks the hits whose name does not explain the match, so the reader knows why they are
        // there.
        lines.append(hit.facts.line(shown)
                     + (hit.reason == FileHit::Reason::text ? QStringLiteral(", the words are in its text")
                                                            : QString()));
        items.append(JSONValue::fromPairs({ { "path", JSONValue(hit.facts.path) },
                                            { "shown", JSONValue(shown) },
                                            { "name", JSONValue(hit.facts.name) },
                                            { "folder", JSONValue(hit.facts.isFolder) },
                                            { "bytes", JSONValue::integer(hit.facts.size) },
                                            { "changed", secondsOrNull(hit.facts.changed) },
                                            { "match", JSONValue(toString(hit.reason)) } }));
        // Filled in the same pass as the lines and items, so the cards follow the sorted order and
        // stop at the same number.
        cards.append(cardFile(hit.facts));
    }
    result.digest = digest;
    result.detail = lines.join(u'\n');
    result.data = JSONValue::fromPairs({ { "total", JSONValue::integer(c) },
                                         { "complete", JSONValue(answer.complete) },
                                         { "bytes", JSONValue::integer(total) },
                                         { "source", JSONValue(source) },
                                         { "items", JSONValue(items) } });
    // The full number of hits, which may be larger than the number of items in the data.
    result.count = c;
    result.rich = RichResult::files(FilesFound::listWithTotal(cards, c));
    return result;
}

Expected<ToolResult, ToolFailure> FindFilesTool::answer(const ToolCall &call, const Scope &scope) const
{
    // One door for the whole call: the folders it resolved are the ones opened, and shown by it.
    const PathDoor door(scope);
    // The overload that takes a door is used, so the folders in the request and the descriptors
    // opened below come from the same resolution.
    const auto asked = request(call, door);
    if (!asked)
        return failed<ToolResult>(asked.error());
    // Each folder is searched through its descriptor, reached from its allowed folder as the run took it:
    // one swapped for a link meanwhile is refused, never searched through.
    QList<FolderWalk::Root> roots;
    // All folders are opened before the search starts. One that is refused ends the call, so a
    // partial search is not passed off as an answer for all of them.
    for (const QString &folder : asked->folders) {
        const auto held
            = FileSteps::heldFolder(folder, door, QStringLiteral("search ") + door.shownPath(folder));
        if (!held)
            return failed<ToolResult>(held.error());
        roots.append({ folder, *held });
    }
    FileSearch search;
    // Tells the search which folder is the tools' own store.
    search.holding = door.holding;
    search.ceiling = 2000;
    search.scanTimeLimit = 3;
    search.indexTimeLimit = 4;
    // The same clock that read the date words in `request`, so a clock set by the owner holds for
    // both.
    search.now = m_now;
    search.cloud = m_cloud;
    search.pdfTimeLimit = m_pdfTimeLimit;
    // One query goes in, so the first answer is the one that belongs to it. The door is passed on
    // to turn the paths found into the names shown.
    return result(*asked, search.findEach({ asked->query }, roots, true).constFirst(), door);
}

QCoro::Task<Expected<QList<Change>, ToolError>> FindFilesTool::planCall(ToolCall call, ToolContext context)
{
    return offloadTask(Quality::userInitiated,
                       [tool = *this, call, scope = context.scope]() -> Expected<QList<Change>, ToolError> {
                           // Checks all arguments, including the date words and the folder,
                           // without searching, so a badly put question fails at the plan.
                           const auto asked = tool.request(call, scope);
                           if (!asked)
                               return unexpected(asked.error());
                           return QList<Change> {};
                       });
}

QCoro::Task<Expected<ToolResult, ToolError>> FindFilesTool::runCall(ToolCall call, ToolContext context)
{
    return offloadTask(Quality::userInitiated,
                       [tool = *this, call, scope = context.scope,
                        cancel = context.cancel]() -> Expected<ToolResult, ToolError> {
                           // The work may have waited for the pool while the run was stopped.
                           if (cancel.isCancelled())
                               return unexpected(ToolError::cancelled());
                           // Builds the request again, so words such as "today" are read at the
                           // time of the run and not of the plan.
                           return tool.answer(call, scope);
                       });
}

} // namespace orvane::tools

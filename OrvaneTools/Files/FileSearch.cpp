/*
 * Answers several file queries over several folders at once, gathering one answer per query. Each
 * folder is handled on its own: a shallow query lists just that folder, while the others go to the
 * metadata index or share a single walk, with the second way filling in for the first. Whatever
 * the route, an item counts only once its facts from the disk pass the query's attribute test. The
 * per-folder results are then merged on the calling thread, in the order of the folders, with
 * repeated paths dropped and the ceiling applied. Threads share the queries, the testers and the
 * settings of the search, and nothing they write to.
 */
#include "OrvaneTools/Files/FileSearch.h"

#include "OrvaneTools/Documents/DocumentReader.h"
#include "OrvaneTools/Files/FolderWalk.h"
#include "OrvaneTools/Files/Listing.h"
#include "OrvaneTools/Files/SafeOpen.h"
#include "OrvaneTools/Wording/ToolWording.h"
#include "Platform/Paths.h"

#include <QDateTime>
#include <QFile>
#include <QSet>

#include <fcntl.h>
#include <future>
#include <sys/stat.h>

namespace orvane::tools {

namespace {

// Writes a moment as a metadata query's time literal. The conversion to UTC has to come first
// because the format ends in a literal Z: 14:30 at two hours ahead of UTC becomes 12:30:00Z.
// Fractions of a second are dropped.
QString timeText(const QDateTime &date)
{
    return QStringLiteral("$time.iso(") + date.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ssZ"))
        + u')';
}

// What one folder gave for one query, before merging. It starts as complete, so each route has to
// clear the flag itself when it stops early or cannot read something.
struct FolderAnswer {
    QList<FileHit> hits;
    bool complete = true;
    qint64 cloudSkipped = 0;
    QStringList cutShort;
    qint64 passedOver = 0;
    qint64 changedFolders = 0;
    UnreadFolders unread;
};

// Judges single items for one query in two stages: a cheap one from the status alone, then the
// full one, which may open the file. It holds references, so the search and the query must outlive
// it, and its methods change no member, which lets several folder threads use the same tester.
class ItemTester {
public:
    ItemTester(const FileSearch &search, const FileQuery &query)
        : m_search(search)
        , m_query(query)
    {
    }

    // Whether the item's status alone rules it out, before its type and its last opening are looked
    // up: the size, the kind of item and the times the status holds decide as the full test would.
    bool ruledOut(const struct statx &status) const
    {
        const bool directory = S_ISDIR(status.stx_mode);
        if (directory && m_query.filesOnly)
            return true;
        // The minimum must be above zero here because a directory may turn out to be a package,
        // and a package passes the full test when the minimum is 0. Status alone cannot tell the
        // two apart.
        if (m_query.minimumBytes && *m_query.minimumBytes > 0
            && (directory || qint64(status.stx_size) < *m_query.minimumBytes))
            return true;
        // Only a "before" window can be decided early. For the other side an old change time
        // proves nothing, since the item may have been opened recently, and that is not in the
        // status.
        if (m_query.activity && m_query.activity->side == DateFilter::Side::before) {
            if (directory)
                return true;
            // The latest activity is at least the change and the birth: either on or after the date
            // is not before it.
            const qint64 date = m_query.activity->date.toMSecsSinceEpoch();
            const auto milliseconds = [](const struct statx_timestamp &time) {
                return qint64(time.tv_sec) * 1000 + qint64(time.tv_nsec) / 1'000'000;
            };
            // The birth time is compared only when the mask says the file system supplied it;
            // otherwise the field holds no usable value.
            if (milliseconds(status.stx_mtime) >= date
                || ((status.stx_mask & STATX_BTIME) && milliseconds(status.stx_btime) >= date))
                return true;
        }
        return false;
    }

    // A hit, or nothing; counts files whose text was not read because they are not here, and notes those
    // that did not match in the part of their text read before the reader's time limit. The text is read
    // from the entry `name` of the open folder `folder`, and only while it is the item `identity` names.
    std::optional<FileHit> test(const FileFacts &facts, const platform::Folder &folder,
                                const QByteArray &name, const platform::FileIdentity &identity,
                                const std::optional<QDateTime> &deadline, bool &stoppedByTime,
                                FolderAnswer &found) const
    {
        // The tests run from cheap to costly: attributes, then the name, then the text. A file is
        // opened only when nothing before that has settled the matter.
        if (!m_query.matches(facts))
            return std::nullopt;
        if (m_query.words.isEmpty())
            return FileHit { facts, FileHit::Reason::attributes };
        if (m_query.nameHasAllWords(facts.name))
            return FileHit { facts, FileHit::Reason::name };
        if (facts.isFolder || facts.isPackage)
            return std::nullopt;
        // The clock is checked only when text would have to be read, so a match by name still
        // counts after the deadline. Shallow listings pass no deadline and are not stopped here.
        if (deadline && m_search.now() > *deadline) {
            stoppedByTime = true;
            return std::nullopt;
        }
        // Asked before any opening, so that a file whose contents are elsewhere is counted and
        // left alone. One that already matched by name has returned above and is not counted.
        if (m_search.cloud.isPlaceholder(facts.path)) {
            ++found.cloudSkipped;
            return std::nullopt;
        }
        if (facts.isLink)
            return std::nullopt; // a link's target is not read through it
        bool isWhole = true;
        // The opener is passed as a function, so the reader decides when to open the entry. The
        // identity taken from the earlier status ties the text to the item whose facts were
        // tested.
        const std::optional<QString> text = documentReader::textForMatching(
            facts.name, [&] { return openEntryAsSeen(folder, name, identity); }, facts.type, facts.size,
            m_search.pdfTimeLimit, &isWhole);
        if (!text)
            return std::nullopt;
        const QString foldedName = foldForMatching(facts.name);
        const QString foldedText = foldForMatching(*text);
        // Each word may be found in either place: for "budget" and "march", a file named
        // budget.pdf with "march" in its text is a hit.
        for (const QString &word : m_query.words)
            if (!foldedName.contains(word) && !foldedText.contains(word)) {
                // Only a miss is noted as cut short. When all the words were found in the part
                // that was read, the rest could not change the result.
                if (!isWhole)
                    found.cutShort.append(facts.path);
                return std::nullopt;
            }
        return FileHit { facts, FileHit::Reason::text };
    }

private:
    const FileSearch &m_search;
    const FileQuery &m_query;
};

} // namespace

QString toString(FileHit::Reason reason)
{
    switch (reason) {
    case FileHit::Reason::name:
        return QStringLiteral("name");
    case FileHit::Reason::text:
        return QStringLiteral("text");
    case FileHit::Reason::attributes:
        return QStringLiteral("attributes");
    }
    // Reached only by a value outside the enumeration; it gives a null string.
    return {};
}

// Tells whether the query has any criterion. The flags filesOnly and isShallow narrow a search but
// are not criteria, so a query with only those set is still empty.
bool FileQuery::isEmpty() const
{
    return words.isEmpty() && !name && !kind && !activity && !minimumBytes;
}

// Leaves the words out on purpose of its callers: they judge words by name or text themselves.
// Both the index route and the walk rely on this test, so a condition added here applies to both.
bool FileQuery::matches(const FileFacts &facts) const
{
    if (filesOnly && (facts.isFolder || facts.isPackage))
        return false;
    if (name && foldForMatching(facts.name) != *name)
        return false;
    if (kind && !kind->matches(facts))
        return false;
    if (activity) {
        // A folder or package never answers a "before" window. The early test on the status rules
        // out directories for the same window, and the two must stay in agreement.
        if (activity->side == DateFilter::Side::before && (facts.isFolder || facts.isPackage))
            return false;
        if (!activity->matches(facts))
            return false;
    }
    if (minimumBytes && (facts.isFolder || facts.size < *minimumBytes))
        return false;
    return true;
}

// The words are expected to be folded already, so only the item's name is folded here. With no
// words the result is true.
bool FileQuery::nameHasAllWords(const QString &itemName) const
{
    const QString folded = foldForMatching(itemName);
    for (const QString &word : words)
        if (!folded.contains(word))
            return false;
    return true;
}

// Builds the index query as clauses that must all hold. It may let through more than the query
// wants, because each returned path is tested again with matches. The strict form states the whole
// time window, for use when the loose form fills the ceiling. An empty query gives an empty text,
// and filesOnly is not expressed at all.
QString FileQuery::spotlightText(bool strict) const
{
    QStringList clauses;
    for (const QString &word : words) {
        const QString w = spotlight::escape(word);
        // A word may stand anywhere in the name but must begin a word in the text. For "tax", the
        // name pattern is *tax* and the text pattern is tax*.
        clauses.append(QStringLiteral("(kMDItemFSName == \"*") + w
                       + QStringLiteral("*\"cd || kMDItemTextContent == \"") + w + QStringLiteral("*\"cdw)"));
    }
    // Spaces become wildcards after the escaping, so that they stay wildcards. "q3 report" is
    // asked as q3*report, which also finds "q3 old report"; the exact comparison in matches
    // removes that one.
    if (name)
        clauses.append(QStringLiteral("kMDItemFSName == \"") + spotlight::escape(*name).replace(u' ', u'*')
                       + QStringLiteral("\"cd"));
    if (kind)
        clauses.append(kind->spotlightPredicate());
    if (minimumBytes)
        clauses.append(QStringLiteral("kMDItemFSSize >= ") + QString::number(*minimumBytes));
    if (activity) {
        const QString t = timeText(activity->date);
        // The latest activity is before the date only if every known time is, so the strict
        // clauses are joined with "and". The comparison with != * admits items that lack the
        // attribute, which would otherwise be lost.
        if (activity->side == DateFilter::Side::before) {
            clauses.append(QStringLiteral("kMDItemFSContentChangeDate < ") + t);
            if (strict)
                clauses.append(QStringLiteral("(kMDItemDateAdded < ") + t
                               + QStringLiteral(" || kMDItemDateAdded != *) && (kMDItemLastUsedDate < ") + t
                               + QStringLiteral(" || kMDItemLastUsedDate != *)"));
        } else if (strict || clauses.isEmpty()) {
            // One recent time is enough here, hence "or". In the loose form this clause is left
            // out when others already narrow the query, but kept when it would be the only one, so
            // that the text is not empty.
            clauses.append(QStringLiteral("(kMDItemFSContentChangeDate >= ") + t
                           + QStringLiteral(" || kMDItemDateAdded >= ") + t
                           + QStringLiteral(" || kMDItemLastUsedDate >= ") + t + u')');
        }
    }
    return clauses.join(QStringLiteral(" && "));
}

FileSearch::Answer FileSearch::find(const FileQuery &query, const QStringList &folders, bool useIndex) const
{
    return findEach({ query }, folders, useIndex).constFirst();
}

QList<FileSearch::Answer> FileSearch::findEach(const QList<FileQuery> &queries, const QStringList &folders,
                                               bool useIndex) const
{
    QList<FolderWalk::Root> roots;
    // The null folder tells the search to open the path itself, refusing links.
    for (const QString &folder : folders)
        roots.append({ folder, nullptr });
    return findEach(queries, roots, useIndex);
}

QList<FileSearch::Answer> FileSearch::findEach(const QList<FileQuery> &queries,
                                               const QList<FolderWalk::Root> &roots, bool useIndex) const
{
    // One deadline is fixed before any folder starts, so all folders and queries share the same
    // time rather than getting a limit each. The default of 3 seconds becomes 3000 milliseconds.
    const QDateTime deadline = now().addMSecs(qint64(scanTimeLimit * 1000));
    std::vector<ItemTester> testers;
    for (const FileQuery &query : queries)
        testers.emplace_back(*this, query);
    QList<Answer> answers(queries.size());
    std::vector<QSet<QString>> seen(size_t(queries.size()));

    // Asks the index about one folder. Nothing is returned when the index gave no answer, which
    // the caller must keep apart from an answer without hits.
    const auto throughIndex
        = [&](const FileQuery &query, const QString &folder) -> std::optional<FolderAnswer> {
        std::optional<spotlight::Hits> hits
            = index(query.spotlightText(false), folder, ceiling, indexTimeLimit);
        if (!hits)
            return std::nullopt;
        // A full result may be crowded with items outside the time window, hiding some inside it.
        // Asking again with the window spelled out gives the ceiling to better candidates; if that
        // fails, the first result is kept.
        if (hits->paths.size() >= ceiling && query.activity) {
            if (std::optional<spotlight::Hits> strict
                = index(query.spotlightText(true), folder, ceiling, indexTimeLimit))
                hits = strict;
        }
        FolderAnswer found;
        for (const QString &path : hits->paths) {
            if (FolderWalk::isSkipped(path, folder) || platform::isSameOrInside(path, holding))
                continue;
            // The index can lag behind the disk and was asked loosely, so the facts are read
            // afresh and tested in full.
            std::optional<FileFacts> facts = FileFacts::read(path);
            if (!facts || !query.matches(*facts))
                continue;
            // The text is not read to confirm it: if the words are not all in the name, the index
            // must have matched at least one through the text.
            const FileHit::Reason reason = query.words.isEmpty() ? FileHit::Reason::attributes
                : query.nameHasAllWords(facts->name)             ? FileHit::Reason::name
                                                                 : FileHit::Reason::text;
            found.hits.append(FileHit { std::move(*facts), reason });
        }
        found.complete = !hits->isPartial;
        return found;
    };

    // One walk of the folder answers every query in `walking` (indices into `queries`): each item is
    // looked at once, its facts read once, and only for queries its status does not rule out already. A
    // query stops taking hits at the ceiling; the walk stops when every query has.
    const auto walkFolder = [&](const FolderWalk::Root &root, const std::vector<qsizetype> &walking) {
        std::vector<FolderAnswer> found(walking.size());
        std::vector<char> stoppedByTime(walking.size(), 0);
        std::vector<char> full(walking.size(), 0);
        size_t taking = walking.size();
        qint64 passedOver = 0;
        qint64 changedFolders = 0;
        UnreadFolders unread;
        FolderWalk walk { 60'000, deadline,
                          holding.isEmpty() ? std::nullopt : std::optional<QString>(holding), now };
        const bool whole = walk.walkMeeting(
            { root },
            [&](const FolderWalk::Met &item) {
                if (!item.status)
                    return true; // gone, or not to be looked at
                const struct statx &status = *item.status;
                std::optional<FileFacts> facts;
                for (size_t k = 0; k < walking.size(); ++k) {
                    const ItemTester &tester = testers[size_t(walking[k])];
                    if (full[k] || tester.ruledOut(status))
                        continue;
                    // Read at most once for each item, when the first query needs it, and then
                    // shared by the remaining queries.
                    if (!facts)
                        facts = FileFacts::fromStatus(item.path, status);
                    bool stopped = false;
                    if (std::optional<FileHit> hit
                        = tester.test(*facts, item.folder, item.name, platform::identityOf(status), deadline,
                                      stopped, found[k]))
                        found[k].hits.append(std::move(*hit));
                    stoppedByTime[k] = stoppedByTime[k] || stopped;
                    // A query that reaches the ceiling is marked incomplete below even if it
                    // happened to have found everything, since the walk no longer tests items for
                    // it.
                    if (found[k].hits.size() >= ceiling) {
                        full[k] = 1;
                        --taking;
                    }
                }
                return taking > 0;
            },
            &passedOver, &changedFolders, &unread);
        // The walk's troubles concern all its queries, so each gets the same counts. Time and
        // ceiling are kept per query: one may have run out while another finished.
        for (size_t k = 0; k < walking.size(); ++k) {
            found[k].passedOver = passedOver;
            found[k].changedFolders = changedFolders;
            found[k].unread = unread;
            found[k].complete = whole && !stoppedByTime[k] && !full[k];
        }
        return found;
    };

    // The items directly inside the open folder, each looked at and read through it.
    const auto listFolder
        = [&](const ItemTester &tester, const QString &path, const platform::Folder &folder) {
              FolderAnswer found;
              const Expected<QStringList, platform::SystemError> listed
                  = folderNames(folder, HiddenNames::skipped, &found.passedOver);
              // A folder the account may not list gives no items; one not listed for the moment is not read.
              if (!listed && !UnreadFolders::saysWhatTheFolderIs(listed.error().code))
                  found.unread.note(listed.error().code);
              QStringList names = listed.valueOr(QStringList {});
              found.complete = found.passedOver == 0 && found.unread.count == 0;
              // Sorted so that the order of hits does not depend on how the file system lists its
              // entries.
              std::sort(names.begin(), names.end());
              bool stoppedByTime = false;
              for (const QString &name : names) {
                  const QString itemPath = platform::joinPath(path, { name });
                  if (itemPath == holding)
                      continue;
                  const QByteArray bytes = name.toUtf8();
                  struct statx status { };
                  // Links are described as themselves and not followed. An entry that vanished
                  // since the listing fails here and is left out.
                  if (::statx(folder.descriptor(), bytes.constData(), AT_SYMLINK_NOFOLLOW,
                              STATX_BASIC_STATS | STATX_BTIME, &status)
                      != 0)
                      continue;
                  if (std::optional<FileHit> hit
                      = tester.test(FileFacts::fromStatus(itemPath, status), folder, bytes,
                                    platform::identityOf(status), std::nullopt, stoppedByTime, found))
                      found.hits.append(std::move(*hit));
              }
              return found;
          };

    // Both vectors are indexed like the queries, whatever route each query took.
    struct FolderAnswers {
        std::vector<FolderAnswer> found;
        std::vector<char> fromDisk;
    };
    // Runs on several threads at once, so it writes only to its own result and its own copy of the
    // root. The functions for the clock, the index and the indexed check are called from those
    // threads too, and any replacement must allow that.
    const auto answerFolder = [&](FolderWalk::Root root) -> std::optional<FolderAnswers> {
        FolderAnswers answered { std::vector<FolderAnswer>(size_t(queries.size())),
                                 std::vector<char>(size_t(queries.size()), 0) };
        std::vector<FolderAnswer> &found = answered.found;
        if (!root.folder) {
            auto opened = platform::openFolderRefusingLinks(root.path);
            if (const int *error = std::get_if<int>(&opened)) {
                // Not there, no folder, or not the account's to read: skipped without a word. Not opened
                // for the moment: not read, and no search of it is whole.
                if (UnreadFolders::saysWhatTheFolderIs(*error))
                    return std::nullopt;
                for (FolderAnswer &each : found) {
                    each.unread.note(*error);
                    each.complete = false;
                }
                return answered;
            }
            root.folder = std::get<platform::FolderRef>(std::move(opened));
        }
        const QString &folder = root.path;
        std::vector<qsizetype> walking;
        for (qsizetype i = 0; i < queries.size(); ++i) {
            const FileQuery &query = queries[i];
            if (query.isShallow) {
                found[size_t(i)] = listFolder(testers[size_t(i)], folder, *root.folder);
                answered.fromDisk[size_t(i)] = 1;
            } else if (useIndex) {
                std::optional<FolderAnswer> indexed = throughIndex(query, folder);
                // No hits from a folder that is not indexed says nothing about what it holds, so
                // the disk is walked. From an indexed folder, an empty result is accepted.
                if (!indexed || (indexed->hits.isEmpty() && !isIndexed(folder)))
                    walking.push_back(i);
                else
                    found[size_t(i)] = std::move(*indexed);
            } else {
                walking.push_back(i);
            }
        }
        if (walking.empty())
            return answered;
        std::vector<FolderAnswer> walked = walkFolder(root, walking);
        for (size_t k = 0; k < walking.size(); ++k) {
            const size_t i = size_t(walking[k]);
            found[i] = std::move(walked[k]);
            answered.fromDisk[i] = 1;
            // With useIndex set, the walk was itself the fallback and the index has already been
            // tried. A complete walk needs no help either.
            if (useIndex || found[i].complete)
                continue;
            // An unfinished walk is topped up from the index: A and B from the walk with B and C
            // from the index give A, B and C. The answer stays incomplete.
            if (std::optional<FolderAnswer> indexed = throughIndex(queries[qsizetype(i)], folder)) {
                QSet<QString> paths;
                for (const FileHit &hit : found[i].hits)
                    paths.insert(hit.facts.path);
                for (FileHit &hit : indexed->hits)
                    if (!paths.contains(hit.facts.path))
                        found[i].hits.append(std::move(hit));
            }
        }
        return answered;
    };

    // The folders are searched side by side, each on a thread of its own (the first on this one), and
    // their answers taken in the order the folders were given.
    std::vector<std::future<std::optional<FolderAnswers>>> others;
    // The futures are declared after everything the threads refer to, so if an exception leaves
    // this function, their destructors wait for the threads before those objects go away.
    for (qsizetype at = 1; at < roots.size(); ++at)
        others.push_back(std::async(std::launch::async, answerFolder, roots[at]));
    for (qsizetype at = 0; at < roots.size(); ++at) {
        std::optional<FolderAnswers> answered
            = at == 0 ? answerFolder(roots[0]) : others[size_t(at - 1)].get();
        if (!answered)
            continue;
        for (size_t i = 0; i < answered->found.size(); ++i) {
            FolderAnswer &found = answered->found[i];
            Answer &answer = answers[qsizetype(i)];
            // One incomplete folder makes the whole answer incomplete, while one folder read from
            // disk is enough to mark it as walked.
            answer.complete = answer.complete && found.complete;
            answer.walked = answer.walked || answered->fromDisk[i];
            answer.cloudSkipped += found.cloudSkipped;
            answer.cutShort += found.cutShort;
            answer.passedOver += found.passedOver;
            answer.changedFolders += found.changedFolders;
            answer.unread.add(found.unread);
            for (FileHit &hit : found.hits) {
                // Given folders may overlap, as /a and /a/b do. The hit from the folder given
                // first is kept, and each query has its own set of paths.
                if (seen[i].contains(hit.facts.path))
                    continue;
                seen[i].insert(hit.facts.path);
                answer.hits.append(std::move(hit));
            }
        }
    }
    // The ceiling held per folder at most, so the merged list can exceed it: two folders with 1500
    // different hits each give 3000, cut to 2000 by default. Hits from the folders given first
    // survive.
    for (Answer &answer : answers)
        if (answer.hits.size() > ceiling) {
            answer.hits.resize(ceiling);
            answer.complete = false;
        }
    return answers;
}

} // namespace orvane::tools

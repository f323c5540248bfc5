#include "OrvaneTools/Files/FileSearch.h"

#include "OrvaneTools/Documents/DocumentReader.h"
#include "OrvaneTools/Files/FolderWalk.h"
#include "OrvaneTools/Files/Listing.h"
#include "OrvaneTools/Wording/ToolWording.h"

#include <QDateTime>
#include <QFile>
#include <QSet>

#include <sys/stat.h>

namespace orvane::tools {

namespace {

bool isInsideOrSame(const QString &path, const QString &folder)
{
    if (folder.isEmpty())
        return false;
    if (folder == u"/")
        return true;
    return path == folder
        || (path.startsWith(folder) && path.size() > folder.size() && path[folder.size()] == u'/');
}

QString timeText(const QDateTime &date)
{
    return QStringLiteral("$time.iso(") + date.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ssZ"))
        + u')';
}

struct FolderAnswer {
    QList<FileHit> hits;
    bool complete = true;
    qint64 cloudSkipped = 0;
    qint64 passedOver = 0;
};

class ItemTester {
public:
    ItemTester(const FileSearch &search, const FileQuery &query)
        : m_search(search)
        , m_query(query)
    {
    }

    // A hit, or nothing; counts files whose text was not read because they are not here.
    std::optional<FileHit> test(const QString &path, const std::optional<QDateTime> &deadline,
                                bool &stoppedByTime, qint64 &cloudSkipped) const
    {
        std::optional<FileFacts> facts = FileFacts::read(path);
        if (!facts || !m_query.matches(*facts))
            return std::nullopt;
        if (m_query.words.isEmpty())
            return FileHit { std::move(*facts), FileHit::Reason::attributes };
        if (m_query.nameHasAllWords(facts->name))
            return FileHit { std::move(*facts), FileHit::Reason::name };
        if (facts->isFolder || facts->isPackage)
            return std::nullopt;
        if (deadline && m_search.now() > *deadline) {
            stoppedByTime = true;
            return std::nullopt;
        }
        if (m_search.cloud.isPlaceholder(path)) {
            ++cloudSkipped;
            return std::nullopt;
        }
        if (facts->isLink)
            return std::nullopt; // a link's target is not read through it
        const std::optional<QString> text = documentReader::textForMatching(path, facts->type, facts->size);
        if (!text)
            return std::nullopt;
        const QString foldedName = foldForMatching(facts->name);
        const QString foldedText = foldForMatching(*text);
        for (const QString &word : m_query.words)
            if (!foldedName.contains(word) && !foldedText.contains(word))
                return std::nullopt;
        return FileHit { std::move(*facts), FileHit::Reason::text };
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
    return {};
}

bool FileQuery::isEmpty() const
{
    return words.isEmpty() && !name && !kind && !activity && !minimumBytes;
}

bool FileQuery::matches(const FileFacts &facts) const
{
    if (filesOnly && (facts.isFolder || facts.isPackage))
        return false;
    if (name && foldForMatching(facts.name) != *name)
        return false;
    if (kind && !kind->matches(facts))
        return false;
    if (activity) {
        if (activity->side == DateFilter::Side::before && (facts.isFolder || facts.isPackage))
            return false;
        if (!activity->matches(facts))
            return false;
    }
    if (minimumBytes && (facts.isFolder || facts.size < *minimumBytes))
        return false;
    return true;
}

bool FileQuery::nameHasAllWords(const QString &itemName) const
{
    const QString folded = foldForMatching(itemName);
    for (const QString &word : words)
        if (!folded.contains(word))
            return false;
    return true;
}

QString FileQuery::spotlightText(bool strict) const
{
    QStringList clauses;
    for (const QString &word : words) {
        const QString w = spotlight::escape(word);
        clauses.append(QStringLiteral("(kMDItemFSName == \"*") + w
                       + QStringLiteral("*\"cd || kMDItemTextContent == \"") + w + QStringLiteral("*\"cdw)"));
    }
    if (name)
        clauses.append(QStringLiteral("kMDItemFSName == \"") + spotlight::escape(*name).replace(u' ', u'*')
                       + QStringLiteral("\"cd"));
    if (kind)
        clauses.append(kind->spotlightPredicate());
    if (minimumBytes)
        clauses.append(QStringLiteral("kMDItemFSSize >= ") + QString::number(*minimumBytes));
    if (activity) {
        const QString t = timeText(activity->date);
        if (activity->side == DateFilter::Side::before) {
            clauses.append(QStringLiteral("kMDItemFSContentChangeDate < ") + t);
            if (strict)
                clauses.append(QStringLiteral("(kMDItemDateAdded < ") + t
                               + QStringLiteral(" || kMDItemDateAdded != *) && (kMDItemLastUsedDate < ") + t
                               + QStringLiteral(" || kMDItemLastUsedDate != *)"));
        } else if (strict || clauses.isEmpty()) {
            clauses.append(QStringLiteral("(kMDItemFSContentChangeDate >= ") + t
                           + QStringLiteral(" || kMDItemDateAdded >= ") + t
                           + QStringLiteral(" || kMDItemLastUsedDate >= ") + t + u')');
        }
    }
    return clauses.join(QStringLiteral(" && "));
}

FileSearch::Answer FileSearch::find(const FileQuery &query, const QStringList &folders, bool useIndex) const
{
    const QDateTime deadline = now().addMSecs(qint64(scanTimeLimit * 1000));
    const ItemTester tester(*this, query);
    Answer answer;
    QSet<QString> seen;

    const auto throughIndex = [&](const QString &folder) -> std::optional<FolderAnswer> {
        std::optional<spotlight::Hits> hits
            = index(query.spotlightText(false), folder, ceiling, indexTimeLimit);
        if (!hits)
            return std::nullopt;
        if (hits->paths.size() >= ceiling && query.activity) {
            if (std::optional<spotlight::Hits> strict
                = index(query.spotlightText(true), folder, ceiling, indexTimeLimit))
                hits = strict;
        }
        FolderAnswer found;
        for (const QString &path : hits->paths) {
            if (FolderWalk::isSkipped(path, folder) || isInsideOrSame(path, holding))
                continue;
            std::optional<FileFacts> facts = FileFacts::read(path);
            if (!facts || !query.matches(*facts))
                continue;
            const FileHit::Reason reason = query.words.isEmpty() ? FileHit::Reason::attributes
                : query.nameHasAllWords(facts->name)             ? FileHit::Reason::name
                                                                 : FileHit::Reason::text;
            found.hits.append(FileHit { std::move(*facts), reason });
        }
        found.complete = !hits->isPartial;
        return found;
    };

    const auto walkFolder = [&](const QString &folder) {
        FolderAnswer found;
        bool stoppedByTime = false;
        FolderWalk walk { 60'000, deadline,
                          holding.isEmpty() ? std::nullopt : std::optional<QString>(holding), now };
        const bool whole = walk.walk(
            { folder },
            [&](const QString &path) {
                if (std::optional<FileHit> hit
                    = tester.test(path, deadline, stoppedByTime, found.cloudSkipped))
                    found.hits.append(std::move(*hit));
                return found.hits.size() < ceiling;
            },
            &found.passedOver);
        found.complete = whole && !stoppedByTime;
        return found;
    };

    const auto listFolder = [&](const QString &folder) {
        FolderAnswer found;
        QStringList names
            = folderNames(folder, HiddenNames::skipped, &found.passedOver).valueOr(QStringList {});
        found.complete = found.passedOver == 0;
        std::sort(names.begin(), names.end());
        bool stoppedByTime = false;
        for (const QString &name : names) {
            const QString path = folder == u"/" ? QString(u'/' + name) : QString(folder + u'/' + name);
            if (path == holding)
                continue;
            if (std::optional<FileHit> hit
                = tester.test(path, std::nullopt, stoppedByTime, found.cloudSkipped))
                found.hits.append(std::move(*hit));
        }
        return found;
    };

    for (const QString &folder : folders) {
        struct stat status { };
        if (::stat(QFile::encodeName(folder).constData(), &status) != 0 || !S_ISDIR(status.st_mode))
            continue;
        FolderAnswer found;
        bool fromDisk = false;
        if (query.isShallow) {
            found = listFolder(folder);
            fromDisk = true;
        } else if (useIndex) {
            std::optional<FolderAnswer> indexed = throughIndex(folder);
            if (!indexed || (indexed->hits.isEmpty() && !isIndexed(folder))) {
                found = walkFolder(folder);
                fromDisk = true;
            } else {
                found = std::move(*indexed);
            }
        } else {
            found = walkFolder(folder);
            fromDisk = true;
            if (!found.complete) {
                if (std::optional<FolderAnswer> indexed = throughIndex(folder)) {
                    QSet<QString> walked;
                    for (const FileHit &hit : found.hits)
                        walked.insert(hit.facts.path);
                    for (FileHit &hit : indexed->hits)
                        if (!walked.contains(hit.facts.path))
                            found.hits.append(std::move(hit));
                }
            }
        }
        answer.complete = answer.complete && found.complete;
        answer.walked = answer.walked || fromDisk;
        answer.cloudSkipped += found.cloudSkipped;
        answer.passedOver += found.passedOver;
        for (FileHit &hit : found.hits) {
            if (seen.contains(hit.facts.path))
                continue;
            seen.insert(hit.facts.path);
            answer.hits.append(std::move(hit));
        }
    }
    if (answer.hits.size() > ceiling) {
        answer.hits.resize(ceiling);
        answer.complete = false;
    }
    return answer;
}

} // namespace orvane::tools

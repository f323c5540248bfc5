/*
 * Turns a run that only found files into the answer the panel shows: the files, a header, a line
 * of size and time, and whether to offer removal. make() takes the files from the run's last card
 * and measures them through a size cache shared by the whole process. The wording of the request
 * decides the rest: sizePhrase() and the word lists settle the sorting, the header and the removal
 * offer. trashMoveLine() stands apart and words the outcome of a run that moved files to the
 * Trash.
 */
#include "OrvaneAgentUI/Panel/PanelFiles.h"

#include "OrvaneCore/Mutex.h"
#include "OrvaneDesign/Format/OrvaneFormat.h"
#include "OrvaneMachineUI/Runs/RunState.h"
#include "Platform/ContentTypes.h"
#include "Platform/FileNames.h"
#include "Platform/Paths.h"

#include <QHash>
#include <QRegularExpression>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>
#include <fcntl.h>
#include <sys/stat.h>

namespace orvane::agentui {

using design::OrvaneFormat;

namespace {

// Must hold each phrase of the pattern in sizePhrase() that sets an upper limit, since any phrase
// not listed here is taken as "over".
const QStringList underWords { QStringLiteral("under"), QStringLiteral("below"), QStringLiteral("less than"),
                               QStringLiteral("smaller than"), QStringLiteral("at most") };
// Compared with whole words of the request, so each form has to be listed by itself.
const QStringList sizeWords {
    QStringLiteral("huge"),    QStringLiteral("big"),   QStringLiteral("biggest"),  QStringLiteral("large"),
    QStringLiteral("largest"), QStringLiteral("heavy"), QStringLiteral("heaviest"), QStringLiteral("massive"),
    QStringLiteral("space"),   QStringLiteral("room"),  QStringLiteral("giant")
};
const QStringList clearOutWords { QStringLiteral("installer"),  QStringLiteral("installers"),
                                  QStringLiteral("dmg"),        QStringLiteral("dmgs"),
                                  QStringLiteral("pkg"),        QStringLiteral("duplicate"),
                                  QStringLiteral("duplicates"), QStringLiteral("copies"),
                                  QStringLiteral("junk"),       QStringLiteral("clutter"),
                                  QStringLiteral("unused"),     QStringLiteral("old"),
                                  QStringLiteral("leftover"),   QStringLiteral("leftovers") };

// Counted in characters as the reader sees them, not in UTF-16 units.
constexpr int longestQuotedTerm = 40;
constexpr int placeComponents = 3;

Mutex<QHash<QString, quint64>> &panelSizeCache()
{
    static Mutex<QHash<QString, quint64>> cache;
    return cache;
}

// The request lowercased and cut at every character that is not a letter.
QStringList panelRequestWords(const QString &request)
{
    QStringList words;
    QString word;
    for (const QChar c : request.toLower()) {
        // Characters outside the basic plane arrive as two surrogate halves, which isLetter() does
        // not recognise, so the halves are kept as part of the word. "Big .dmg files" gives big,
        // dmg, files.
        if (c.isLetter() || c.isSurrogate()) {
            word.append(c);
        } else if (!word.isEmpty()) {
            words.append(word);
            word.clear();
        }
    }
    if (!word.isEmpty())
        words.append(word);
    return words;
}

bool panelHasWordOf(const QString &request, const QStringList &list)
{
    const QStringList words = panelRequestWords(request);
    return std::any_of(words.begin(), words.end(), [&](const QString &w) { return list.contains(w); });
}

qsizetype panelGraphemes(const QString &text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    // Each step passes one visible character, so a letter followed by a combining accent counts
    // once. The finder returns -1 at the end.
    while (finder.toNextBoundary() >= 0)
        ++count;
    return count;
}

} // namespace

FileItem PanelFiles::Entry::fileItem() const
{
    FileItem item;
    item.path = path;
    item.name = name;
    const QString extension = platform::extensionOf(platform::itemName(path));
    const auto type = extension.isEmpty() ? std::nullopt : platform::ContentType::forExtension(extension);
    // A file with no extension, or with one whose type is not declared, gets the general type for
    // data.
    item.contentType = type && type->isDeclared() ? type->identifier() : QStringLiteral("public.data");
    // The size is unsigned here and signed in FileItem; the cap keeps a huge value from turning
    // negative.
    item.size = qint64(std::min<quint64>(bytes, quint64(std::numeric_limits<qint64>::max())));
    item.modified = modified;
    return item;
}

std::optional<PanelFiles> PanelFiles::make(const machineui::RunState &run, const QString &home,
                                           const RemovalTest &canRemove, const QDateTime &now,
                                           const QLocale &locale)
{
    // A run that changed something, or that waits for an answer, is not a plain list of files.
    if (!run.changes().isEmpty() || run.waitingQuestion())
        return std::nullopt;
    const FilesFound *card = nullptr;
    int cardStep = 0;
    for (const machineui::RunState::Shown &shown : run.shown) {
        const FilesFound *found = shown.result.filesFound();
        // A single result of another kind rules out the answer. If all are file cards, the last
        // one is used, along with its step.
        if (!found)
            return std::nullopt;
        card = found;
        cardStep = shown.step;
    }
    if (!card || card->files.isEmpty())
        return std::nullopt;
    const auto step = std::find_if(run.steps.begin(), run.steps.end(),
                                   [&](const machineui::RunState::Step &s) { return s.index == cardStep; });
    const bool bySize = asksAboutSize(run.request);

    PanelFiles answer;
    for (const FilesFound::File &file : card->files) {
        if (file.isFolder)
            continue;
        Entry entry;
        // The file may have grown since the card was made, or may not be measurable, which gives
        // 0; the larger figure covers both.
        entry.bytes = std::max(measuredSize(file.path), file.bytes.value_or(0));
        // The item the user sees: a link is listed, opened and removed as the link itself, never as the
        // file it points to; only the folders on the way are resolved.
        entry.path = platform::parentResolved(file.path);
        entry.name = platform::itemName(file.path);
        entry.line = placeLine(file.path, home, file.modified, now, locale);
        entry.modified = file.modified;
        // Without a removal test, nothing counts as removable.
        entry.removable = canRemove && canRemove(QUrl::fromLocalFile(file.path));
        answer.entries.append(entry);
    }
    // Largest first, but only if the request is about size. Otherwise the card's order stays, and
    // the stable sort keeps that order among equal sizes too.
    if (bySize)
        std::stable_sort(answer.entries.begin(), answer.entries.end(),
                         [](const Entry &a, const Entry &b) { return a.bytes > b.bytes; });
    // The card may list only some of the files found, but the total is never below the number of
    // entries. With a total of 120 and 50 entries, the size part ends in "in these 50" instead of
    // "total".
    answer.total = std::max<qint64>(card->total, answer.entries.size());
    const bool stepFound = step != run.steps.end();
    // The card's step may not be among the run's steps; then there is no quoted term in the header
    // and no time in the line.
    answer.header = countLine(answer.total, run.request, stepFound ? step->digest : std::nullopt, locale);
    quint64 sum = 0;
    for (const Entry &entry : answer.entries)
        sum += entry.bytes;
    std::optional<QString> sizePart;
    // A sum of 0 means that no size is known or all files are empty, so the size is left out.
    if (sum > 0)
        sizePart = OrvaneFormat::bytes(sum, locale) + u' '
            + (answer.entries.size() < answer.total
                   ? QStringLiteral("in these ") + QString::number(answer.entries.size())
                   : QStringLiteral("total"));
    std::optional<QString> timePart;
    if (stepFound && step->milliseconds)
        timePart = QStringLiteral("found in ") + duration(*step->milliseconds);
    answer.line = OrvaneFormat::joined({ sizePart, timePart });
    // Both are needed: wording that suggests clearing out, and at least one entry that can be
    // removed.
    answer.offersRemoval = invitesRemoval(run.request) && !answer.removableEntries().isEmpty();
    return answer;
}

std::optional<PanelFiles> PanelFiles::make(const machineui::RunState &run, const QString &home,
                                           const QDateTime &now, const design::FileCommands &commands,
                                           const QLocale &locale)
{
    return make(run, home, commands.canRemove, now, locale);
}

QList<PanelFiles::Entry> PanelFiles::removableEntries() const
{
    QList<Entry> removable;
    for (const Entry &entry : entries) {
        if (entry.removable)
            removable.append(entry);
    }
    return removable;
}

std::optional<QString> PanelFiles::sizePhrase(const QString &request)
{
    // Captures the comparison, the number and the unit, so "files over 1.5 gigs" becomes "over 1.5
    // GB". The closing word boundary lets the short "k" stand alone yet makes the match go on to
    // the full word in "kilobytes".
    static const QRegularExpression pattern(
        QStringLiteral(
            "(?i)\\b(over|above|more than|bigger than|larger than|greater than|at least|heavier than|"
            "exceeding|under|below|less than|smaller than|at most)\\s*(\\d+(?:\\.\\d+)?)\\s*(kb|mb|gb|tb|k|"
            "megs?|gigs?|megabytes?|gigabytes?|kilobytes?|terabytes?)\\b"),
        QRegularExpression::UseUnicodePropertiesOption);
    if (!pattern.isValid())
        return std::nullopt;
    const QRegularExpressionMatch match = pattern.match(request);
    if (!match.hasMatch())
        return std::nullopt;
    const QString comparison
        = underWords.contains(match.captured(1).toLower()) ? QStringLiteral("under") : QStringLiteral("over");
    // The first letter is enough, as the pattern allows only units that begin with k, m, g or t.
    const QChar first = match.captured(3).toLower().at(0);
    const QString unit = first == u'k' ? QStringLiteral("KB")
        : first == u'g'                ? QStringLiteral("GB")
        : first == u't'                ? QStringLiteral("TB")
                                       : QStringLiteral("MB");
    return comparison + u' ' + match.captured(2) + u' ' + unit;
}

bool PanelFiles::asksAboutSize(const QString &request)
{
    return sizePhrase(request).has_value() || panelHasWordOf(request, sizeWords);
}

bool PanelFiles::invitesRemoval(const QString &request)
{
    return asksAboutSize(request) || panelHasWordOf(request, clearOutWords);
}

QString PanelFiles::countLine(qint64 count, const QString &request, const std::optional<QString> &digest,
                              const QLocale &locale)
{
    QString line = OrvaneFormat::count(count, QStringLiteral("file"), QStringLiteral("files"), locale);
    // A size in the request goes before the searched term, so the header never carries both.
    if (const auto phrase = sizePhrase(request))
        return line + u' ' + *phrase;
    if (!digest)
        return line;
    // The term is what stands between the first opening curly quote of the digest and the next
    // closing one. If either is missing, the header is the bare count.
    const qsizetype open = digest->indexOf(u'“');
    if (open < 0)
        return line;
    const qsizetype close = digest->indexOf(u'”', open + 1);
    if (close < 0)
        return line;
    const QString term = digest->mid(open + 1, close - open - 1);
    const qsizetype length = panelGraphemes(term);
    // An empty term or one of more than 40 characters is left out rather than shortened.
    if (length >= 1 && length <= longestQuotedTerm)
        line += QStringLiteral(" for “") + term + u'”';
    return line;
}

QString PanelFiles::duration(qint64 milliseconds)
{
    const double seconds = double(std::max<qint64>(milliseconds, 1)) / 1000;
    // Short times never read as 0.0 s: 40 ms gives 0.1 s.
    if (seconds < 60)
        return QString::number(std::max(seconds, 0.1), 'f', 1) + QStringLiteral(" s");
    // Rounded before the split, so the seconds part stays below 60: 119,600 ms becomes 120 s and
    // reads "2 min 0 s", and 95,400 ms reads "1 min 35 s".
    const auto whole = qint64(std::round(seconds));
    return QString::number(whole / 60) + QStringLiteral(" min ") + QString::number(whole % 60)
        + QStringLiteral(" s");
}

QString PanelFiles::placeLine(const QString &path, const QString &home,
                              const std::optional<QDateTime> &modified, const QDateTime &now,
                              const QLocale &locale)
{
    const QString folder = platform::parentPath(path);
    // The folder is compared as text, so a slash at the end of the home path would keep it from
    // matching.
    const QString homePath = home.endsWith(u'/') ? home.chopped(1) : home;
    // The home folder may be reached through a link, and the file's path may use either spelling,
    // so both are tried. If it cannot be resolved, the given path serves for both.
    const QString realHome = platform::realPath(homePath).value_or(homePath);
    QString place;
    if (folder == homePath || folder == realHome)
        place = QStringLiteral("Home");
    else if (const std::optional<QString> inHome = platform::pathInside(folder, homePath))
        place = *inHome;
    else if (const std::optional<QString> inRealHome = platform::pathInside(folder, realHome))
        place = *inRealHome;
    else
        place = platform::itemName(folder);
    const QStringList parts = place.split(u'/', Qt::SkipEmptyParts);
    // Keeps the last three folders: Documents/Work/Plans/Drafts is shown as "Work › Plans ›
    // Drafts". A folder outside the home has only its own name to show.
    const QString shownPlace
        = parts.mid(std::max<qsizetype>(0, parts.size() - placeComponents)).join(QStringLiteral(" › "));
    return OrvaneFormat::joined(
        { shownPlace, modified ? std::optional(OrvaneFormat::ago(*modified, now, locale)) : std::nullopt });
}

quint64 PanelFiles::measuredSize(const QString &path)
{
    // The lock is held for the lookup and again for the insert, but not while the disk is asked.
    // Two threads may thus measure the same file at once, and the later insert stays.
    const auto cached
        = panelSizeCache().withLock([&](QHash<QString, quint64> &sizes) -> std::optional<quint64> {
              const auto found = sizes.constFind(path);
              return found == sizes.constEnd() ? std::nullopt : std::optional(*found);
          });
    if (cached)
        return *cached;
    // The logical size, not the blocks taken on disk.
    struct statx facts { };
    quint64 size = 0;
    // A successful call may still leave the size unfilled, so the returned mask is checked as
    // well.
    if (::statx(AT_FDCWD, path.toUtf8().constData(), AT_STATX_SYNC_AS_STAT, STATX_SIZE, &facts) == 0
        && (facts.stx_mask & STATX_SIZE))
        size = facts.stx_size;
    // A failed measurement is stored too, as 0, and a stored size is used until forgetSizes()
    // drops it.
    panelSizeCache().withLock([&](QHash<QString, quint64> &sizes) { sizes.insert(path, size); });
    return size;
}

void PanelFiles::forgetSizes(const QStringList &paths)
{
    // One lock covers the whole list. The paths must be spelled as they were given to
    // measuredSize(), because the text itself is the key.
    panelSizeCache().withLock([&](QHash<QString, quint64> &sizes) {
        for (const QString &path : paths)
            sizes.remove(path);
    });
}

std::optional<std::pair<QString, QString>> trashMoveLine(const machineui::RunState &run,
                                                         const QLocale &locale)
{
    const QList<Change> changes = run.changes();
    QList<Change> moves;
    for (const Change &change : changes) {
        if (change.kind == Change::Kind::trashed && change.path.startsWith(u'/'))
            moves.append(change);
    }
    // The counts are equal only if every change is a move to the Trash with an absolute path. A
    // run that also did something else gets no line, since the sentence would tell only part of
    // it.
    if (moves.isEmpty() || moves.size() != changes.size())
        return std::nullopt;
    quint64 sum = 0;
    // A change without a known size adds nothing, so the sum can be lower than what was moved.
    for (const Change &change : moves)
        sum += change.bytes.value_or(0);
    const auto files = [&](qsizetype count) {
        return OrvaneFormat::count(count, QStringLiteral("file"), QStringLiteral("files"), locale);
    };
    using Undo = machineui::RunState::UndoState;
    // The outcome of an undo replaces the sentence about the move. The pair is a main text and a
    // detail, and the detail is empty when there is nothing to add.
    if (const auto *restored = std::get_if<Undo::Restored>(&run.undo.value))
        return std::pair(
            files(restored->changes.size()) + QStringLiteral(" put back"),
            QStringLiteral("Back where ")
                + (restored->changes.size() == 1 ? QStringLiteral("it was") : QStringLiteral("they were")));
    // The count covers only the files that came back; the detail is the sentence stored with the
    // outcome.
    if (const auto *partly = std::get_if<Undo::PartlyRestored>(&run.undo.value))
        return std::pair(files(partly->changes.size()) + QStringLiteral(" put back"), partly->sentence);
    if (const auto *failed = std::get_if<Undo::Failed>(&run.undo.value))
        return std::pair(failed->sentence, QString());
    // Reached in each other undo state, so the move is still reported as it happened.
    return std::pair(QStringLiteral("Moved ") + files(moves.size()) + QStringLiteral(" to the Trash"),
                     sum > 0 ? OrvaneFormat::bytes(sum, locale) : QString());
}

} // namespace orvane::agentui

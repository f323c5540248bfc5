/*
 * Turns a file selection into a list of described files, in stages that run from cheap to costly.
 * Candidates come either from items named outright or from folders opened through the path door,
 * and a folder's entries keep a place through which their contents can be opened later. Tests on
 * names, kinds and dates come first, then hashing for copies and reading text for mentioned words,
 * and last the sort, the pick and the wording of kinds. Hashing draws on one budget for the whole
 * run and text reading has its own deadline; running out of either, or reaching the item limit,
 * marks the result incomplete instead of failing it. The work itself is synchronous, and the
 * coroutine at the end only moves it to another thread.
 */
#include "OrvaneTools/Selection/FileSelector.h"

#include "OrvaneSpec/Concurrency/Offload.h"
#include "OrvaneSpec/Library/NameWords.h"
#include "OrvaneTools/Documents/DocumentReader.h"
#include "OrvaneTools/Documents/Markdown.h"
#include "OrvaneTools/Files/FolderWalk.h"
#include "OrvaneTools/Files/Listing.h"
#include "OrvaneTools/Files/SafeOpen.h"
#include "OrvaneTools/Wording/ToolWording.h"
#include "Platform/FileNames.h"
#include "Platform/Paths.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRegularExpression>
#include <QUrl>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvane::tools {

namespace {

using SelectionKind = FileSelection::Kind;

// The table is built on first use and lives as long as the program, so the returned reference
// stays valid. The lookup does not check for a miss: a new word has to join the list below before
// a caller asks for it.
const FileKind &wordKind(const char *word)
{
    // Only known words are asked for, so reading them never fails.
    static const QHash<QString, FileKind> kinds = [] {
        QHash<QString, FileKind> table;
        for (const char *name : { "screenshot", "document", "spreadsheet", "installer", "archive" })
            table.insert(QString::fromLatin1(name), *FileKind::fromWords(QString::fromLatin1(name)));
        return table;
    }();
    return *kinds.constFind(QString::fromLatin1(word));
}

bool conforms(const platform::ContentType &type, const char *identifier)
{
    return type.conformsTo(QString::fromLatin1(identifier));
}

// Covers line feed, vertical tab, form feed and carriage return, then next line and the Unicode
// line and paragraph separators. A carriage return with a line feed counts as two breaks with an
// empty line between them, which the excerpt search in withWords passes over.
bool isLineBreak(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x0A && u <= 0x0D) || u == 0x85 || u == 0x2028 || u == 0x2029;
}

// As a file manager sorts names: letter case ignored, runs of digits compared as numbers.
int finderCompare(const QString &a, const QString &b)
{
    // Two positions are needed because equal numbers can have different lengths: after "a7" and
    // "a007" the next letters stand at 2 and 4.
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (a[i].isDigit() && b[j].isDigit()) {
            qsizetype iEnd = i, jEnd = j;
            while (iEnd < a.size() && a[iEnd].isDigit())
                ++iEnd;
            while (jEnd < b.size() && b[jEnd].isDigit())
                ++jEnd;
            QStringView x = QStringView(a).sliced(i, iEnd - i);
            QStringView y = QStringView(b).sliced(j, jEnd - j);
            // Leading zeros do not count, but one digit is kept, so "000" becomes "0" and equals
            // "0".
            while (x.size() > 1 && x.front() == u'0')
                x = x.sliced(1);
            while (y.size() > 1 && y.front() == u'0')
                y = y.sliced(1);
            // Without leading zeros the longer run is the larger number, so "9" comes before "10"
            // by length alone. Runs of equal length compare digit by digit. Nothing is converted
            // to an integer, so a very long run cannot overflow.
            if (x.size() != y.size())
                return x.size() < y.size() ? -1 : 1;
            if (const int digits = x.compare(y); digits != 0)
                return digits;
            i = iEnd;
            j = jEnd;
            continue;
        }
        const int letters
            = QStringView(a).sliced(i, 1).compare(QStringView(b).sliced(j, 1), Qt::CaseInsensitive);
        if (letters != 0)
            return letters;
        ++i;
        ++j;
    }
    // One name has run out while the other goes on; the shorter one comes first, as "plan" before
    // "plan b".
    if (i < a.size() || j < b.size())
        return i < a.size() ? 1 : -1;
    // Zero does not mean identical: "a01" and "A1" end here too. The sort in pick is stable and so
    // leaves such names in the order they came in.
    return 0;
}

QString folderOf(const QString &path)
{
    // "/a/b" gives "/a". Both "/a" and a text without a slash give "/", so climbing with this
    // function always ends at the root.
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash <= 0 ? QStringLiteral("/") : path.left(slash);
}

// The status of the entry `name` of an open folder, a link's own; none when it cannot be read.
std::optional<struct statx> statusIn(const platform::Folder &folder, const QByteArray &name)
{
    struct statx status { };
    // The creation time is asked for on top of the basic fields. A file system that does not
    // record it still lets the call succeed and leaves its bit out of the returned mask.
    if (::statx(folder.descriptor(), name.constData(), AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS | STATX_BTIME,
                &status)
        != 0)
        return std::nullopt;
    return status;
}

// The facts of the item at `path` (as the door resolved it), looked at through its open folder, with the
// place to read it again from; none when it cannot be reached so. An allowed folder itself, named as an
// item, is looked at through itself.
std::optional<FileFacts> factsThrough(const PathDoor &door, const QString &path)
{
    // The parent is tried first, since an entry looked up in its open folder can be opened again
    // from there. Only when the parent does not open, as for an allowed folder whose parent lies
    // outside, is the path opened as a folder itself.
    if (const auto folder = door.openAllowed(platform::parentPath(path))) {
        const std::optional<platform::FileIdentity> folderIdentity = (*folder)->identity();
        const QByteArray name = QFile::encodeName(platform::itemName(path));
        const std::optional<struct statx> status = statusIn(**folder, name);
        // Once the parent is open, a failed look ends the search; the second way below is not
        // tried.
        if (!folderIdentity || !status)
            return std::nullopt;
        FileFacts facts = FileFacts::fromStatus(path, *status);
        // contentKey and withWords open the file through this place instead of looking its path up
        // again, so they start from the folder that was open when the status was taken.
        facts.place = std::make_shared<const WalkedPlace>(
            FolderWalk::Met { path, &*status, **folder, name, *folder, {}, *folderIdentity }.place());
        return facts;
    }
    const auto itself = door.openAllowed(path);
    if (!itself)
        return std::nullopt;
    // "." relative to a folder's descriptor is that folder. These facts get no place, and need
    // none: folders are skipped wherever contents are read.
    const std::optional<struct statx> status = statusIn(**itself, ".");
    if (!status)
        return std::nullopt;
    return FileFacts::fromStatus(path, *status);
}

} // namespace

// Names are equal for the selector when these forms are equal. Going to upper case and then to
// lower case joins spellings that lower case alone keeps apart: "ß" becomes "SS" and then "ss", so
// "Straße" meets "STRASSE".
QString FileSelector::comparisonForm(const QString &name)
{
    return foldForMatching(name).toUpper().toLower();
}

// Widens each extension to the others of its declared type, so that one spelling can stand for its
// siblings. An extension with no declared type still stands for itself. The forms are in lower
// case, so the extension compared with them has to be lowered as well.
QSet<QString> FileSelector::extensionForms(const QStringList &extensions)
{
    QSet<QString> forms;
    for (const QString &extension : extensions) {
        const QString lower = extension.toLower();
        forms.insert(lower);
        const std::optional<platform::ContentType> type = platform::ContentType::forExtension(lower);
        if (type && type->isDeclared())
            for (const QString &other : type->extensions())
                forms.insert(other.toLower());
    }
    return forms;
}

bool FileSelector::isOfKind(SelectionKind kind, const FileFacts &facts)
{
    // Settles folders before types are looked at: a folder is of kind folder and no other, and a
    // file is never of that kind. The folder case in the switch below is therefore there only to
    // complete it.
    if (facts.isFolder || kind == SelectionKind::folder)
        return facts.isFolder && kind == SelectionKind::folder;
    // Without a known type a file is of no kind, not even a screenshot, and can then be chosen
    // only by other criteria such as its extension or name.
    if (!facts.type)
        return false;
    const platform::ContentType &type = *facts.type;
    switch (kind) {
    case SelectionKind::photo:
        // Screenshots are images too, so they have to be taken out for photo; the image kind below
        // keeps them.
        return conforms(type, "public.image") && !wordKind("screenshot").matches(facts);
    case SelectionKind::image:
        return conforms(type, "public.image");
    case SelectionKind::screenshot:
        return wordKind("screenshot").matches(facts);
    case SelectionKind::pdf:
        return conforms(type, "com.adobe.pdf");
    case SelectionKind::document:
        return wordKind("document").matches(facts);
    case SelectionKind::note: {
        // Plain text, rich text and rich text with attachments make a note, with Markdown treated
        // as text.
        const bool text = conformsTreatingMarkdownAsText(type, QStringLiteral("public.plain-text"))
            || conformsTreatingMarkdownAsText(type, QStringLiteral("public.rtf"))
            || conformsTreatingMarkdownAsText(type, QStringLiteral("com.apple.rtfd"));
        if (!text)
            return false;
        // Code and structured data can also conform to plain text, so passing the test above is
        // not enough to be a note.
        for (const char *not_ : { "public.source-code", "public.json", "public.xml", "public.html" })
            if (conforms(type, not_))
                return false;
        // Tables such as comma-separated values are left out too, but only where the platform
        // knows that type identifier; where it does not, the file stays a note.
        return !(platform::ContentType::withIdentifier(QStringLiteral("public.delimited-values-text"))
                 && conforms(type, "public.delimited-values-text"));
    }
    case SelectionKind::spreadsheet:
        return wordKind("spreadsheet").matches(facts);
    case SelectionKind::presentation:
        return conforms(type, "public.presentation");
    case SelectionKind::installer:
        return wordKind("installer").matches(facts);
    case SelectionKind::archive:
        return wordKind("archive").matches(facts);
    case SelectionKind::video:
        return conforms(type, "public.movie");
    case SelectionKind::audio:
        return conforms(type, "public.audio");
    case SelectionKind::folder:
        break;
    }
    return false;
}

// Reads the moment a screenshot's name carries, as wall-clock time in `zone`. "Screenshot
// 2024-03-05 at 9.41.07 PM.png" gives hour 9, raised to 21 by the P, so 21:41:07 on 5 March 2024.
// The date may stand anywhere in the name, and the first match is the one used.
std::optional<QDateTime> FileSelector::screenshotDate(const QString &name, const QTimeZone &zone)
{
    static const QRegularExpression pattern(QStringLiteral(
        "(\\d{4})-(\\d{2})-(\\d{2})(?:\\s+at\\s+(\\d{1,2})[.:](\\d{2})[.:](\\d{2})(?:\\s*([AaPp])[Mm])?)?"));
    const QRegularExpressionMatch match = pattern.match(name);
    if (!match.hasMatch())
        return std::nullopt;
    bool okYear = false, okMonth = false, okDay = false;
    const int year = match.captured(1).toInt(&okYear);
    const int month = match.captured(2).toInt(&okMonth);
    const int day = match.captured(3).toInt(&okDay);
    // A coarse check only: February 30 passes it and is refused by QDate::isValid further down.
    if (!okYear || !okMonth || !okDay || month < 1 || month > 12 || day < 1 || day > 31)
        return std::nullopt;
    // A name with a date but no time counts as noon of that day. These defaults stay in place when
    // the optional groups captured nothing.
    int hour = 12, minute = 0, second = 0;
    bool ok = false;
    if (match.hasCaptured(4)) {
        const int read = match.captured(4).toInt(&ok);
        if (ok)
            hour = read;
    }
    // Twelve is the special hour: 12 AM becomes 0 and 12 PM stays 12, while 1 to 11 PM gain
    // twelve. Without AM or PM the hour is read as being on the 24-hour clock.
    if (match.hasCaptured(7)) {
        const QChar half = match.captured(7).front().toLower();
        if (half == u'p' && hour < 12)
            hour += 12;
        else if (half == u'a' && hour == 12)
            hour = 0;
    }
    if (match.hasCaptured(5)) {
        const int read = match.captured(5).toInt(&ok);
        if (ok)
            minute = read;
    }
    if (match.hasCaptured(6)) {
        const int read = match.captured(6).toInt(&ok);
        if (ok)
            second = read;
    }
    const QDate date(year, month, day);
    const QTime time(hour, minute, second);
    // An impossible time such as hour 25 discards the date as well; it does not fall back to noon.
    // The caller then uses the file's own dates.
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    const QDateTime moment(date, time, zone);
    if (!moment.isValid())
        return std::nullopt;
    return moment;
}

// Gives the one date a file is judged by for a field, or none when the facts lack it. For a
// screenshot the date in the name outranks the file's dates, which a copy or a download can
// change; `opened` is exempt, since the name says nothing about it.
std::optional<QDateTime> FileSelector::dateOf(const FileFacts &facts, FileSelection::DateField field,
                                              const QTimeZone &zone)
{
    if (field != FileSelection::DateField::opened && facts.isScreenshot) {
        if (std::optional<QDateTime> named = screenshotDate(facts.name, zone))
            return named;
    }
    switch (field) {
    case FileSelection::DateField::arrived:
        // A file arrived at the later of the two moments: added on the 3rd and changed on the 7th
        // gives the 7th. With just one of them known, that one counts.
        if (facts.added && facts.changed)
            return std::max(*facts.added, *facts.changed);
        return facts.added ? facts.added : facts.changed;
    case FileSelection::DateField::changed:
        return facts.changed;
    case FileSelection::DateField::opened:
        return facts.opened;
    case FileSelection::DateField::touched:
        return facts.latestActivity();
    }
    return std::nullopt;
}

// The criteria that are set must hold together, and one left empty asks nothing. A selection with
// nothing set therefore keeps every file but no folder, because folders have to be asked for.
bool FileSelector::matches(const FileFacts &facts, const FileSelection &selection, const QTimeZone &zone)
{
    const QString form = comparisonForm(facts.name);
    bool exactName = false;
    if (!selection.exactNames.isEmpty()) {
        for (const QString &name : selection.exactNames)
            exactName = exactName || comparisonForm(name) == form;
        if (!exactName)
            return false;
    }
    // A folder gets through when its own name was given exactly or, with no exact names given,
    // when the selection has the folder kind or takes folders along. The criteria below still
    // apply to it.
    if (facts.isFolder && !exactName
        && !(selection.exactNames.isEmpty()
             && (selection.kinds.contains(SelectionKind::folder) || selection.withFolders)))
        return false;
    // Kinds and extensions widen each other: kind pdf with extension "txt" accepts a file that is
    // either. Once one of the lists is filled, a folder passes only through the folder kind.
    if (!selection.kinds.isEmpty() || !selection.extensions.isEmpty()) {
        bool of = false;
        for (const SelectionKind kind : selection.kinds)
            of = of || isOfKind(kind, facts);
        // A folder called "backup.txt" must not pass for a text file, so folders are kept from the
        // extension test.
        if (!of && !facts.isFolder && !selection.extensions.isEmpty())
            of = extensionForms(selection.extensions).contains(platform::extensionOf(facts.name).toLower());
        if (!of)
            return false;
    }
    // One matching term is enough, and a term may match in either of two ways.
    if (!selection.names.isEmpty()) {
        bool named = false;
        for (const QString &term : selection.names)
            named = named || NameWords::holds(term, facts.name, facts.isFolder)
                || NameWords::holdsEvery(term, facts.name, facts.isFolder);
        if (!named)
            return false;
    }
    if (selection.date) {
        // A date limit rules out folders, even one whose name was given exactly.
        if (facts.isFolder)
            return false;
        const FileSelection::DateLimit &limit = *selection.date;
        const bool namedScreenshot = facts.isScreenshot && screenshotDate(facts.name, zone).has_value();
        // With both ends given, an arrival counts if either date lies in the window. Added on the
        // 10th and changed on the 20th, with a window from the 8th to the 12th, passes here,
        // whereas dateOf would give the 20th and lose it. A screenshot dated by its name is judged
        // by that date instead.
        if (limit.since && limit.before && limit.field == FileSelection::DateField::arrived
            && !namedScreenshot) {
            bool inside = false;
            for (const std::optional<QDateTime> &date : { facts.added, facts.changed })
                inside = inside || (date && *date >= *limit.since && *date < *limit.before);
            if (!inside)
                return false;
        } else {
            const std::optional<QDateTime> date = dateOf(facts, limit.field, zone);
            // The window includes `since` and excludes `before`, so adjoining windows do not share
            // a moment. A file without the date asked for fails the limit.
            if (!date || (limit.since && *date < *limit.since) || (limit.before && *date >= *limit.before))
                return false;
        }
    }
    // Exclusions come after the wishes and win over them: one hit is enough to drop an item, even
    // one named exactly.
    const FileSelection::Leave &leave = selection.leave;
    if (!leave.isEmpty()) {
        for (const SelectionKind kind : leave.kinds)
            if (isOfKind(kind, facts))
                return false;
        if (!facts.isFolder && !leave.extensions.isEmpty()
            && extensionForms(leave.extensions).contains(platform::extensionOf(facts.name).toLower()))
            return false;
        // Only `holds` is used here, unlike for the wished names, so a term that matches solely
        // through `holdsEvery` does not exclude an item.
        for (const QString &term : leave.names)
            if (NameWords::holds(term, facts.name, facts.isFolder))
                return false;
        // Both sides are compared as written and as resolved, so two spellings of one place still
        // meet. Where a path cannot be resolved, the written form alone counts. This is equality,
        // not containment: leaving out a folder does not by itself leave out what lies in it.
        if (!leave.paths.isEmpty()) {
            QSet<QString> paths;
            for (const QString &path : leave.paths) {
                paths.insert(platform::lexicalPath(path));
                if (const std::optional<QString> real = platform::realPath(path))
                    paths.insert(*real);
            }
            if (paths.contains(platform::lexicalPath(facts.path))
                || paths.contains(platform::realPath(facts.path).value_or(facts.path)))
                return false;
        }
    }
    return true;
}

// Drops what lies inside a folder that is itself in the list, so nothing is given twice: "/a",
// "/a/b.txt" and "/c.txt" become "/a" and "/c.txt". The order of the rest is unchanged.
QList<FileFacts> FileSelector::keepOutermost(const QList<FileFacts> &items)
{
    QSet<QString> folders;
    for (const FileFacts &item : items)
        if (item.isFolder)
            folders.insert(item.path);
    if (folders.isEmpty())
        return items;
    QList<FileFacts> kept;
    for (const FileFacts &item : items) {
        QString ancestor = item.path;
        bool inside = false;
        // The climb starts at the parent, so a folder is not held to be inside itself, and it
        // stops once "/" has been looked up.
        while (ancestor.size() > 1 && !inside) {
            ancestor = folderOf(ancestor);
            inside = folders.contains(ancestor);
        }
        if (!inside)
            kept.append(item);
    }
    return kept;
}

bool FileSelector::newestFirst(const FileFacts &first, const FileFacts &second)
{
    // The change date decides, then the date added. An item with neither gets the smallest value
    // and so sorts after the dated ones.
    const auto dateOfItem = [](const FileFacts &f) -> qint64 {
        if (f.changed)
            return f.changed->toMSecsSinceEpoch();
        if (f.added)
            return f.added->toMSecsSinceEpoch();
        return LLONG_MIN;
    };
    const qint64 a = dateOfItem(first), b = dateOfItem(second);
    if (a != b)
        return a > b;
    // Equal dates fall back to the path, so the result does not depend on the order in which items
    // were gathered.
    return first.path < second.path;
}

// Expects `items` newest first, as selectNow sorts them: newest means the front and oldest the
// back. For A B C D E and n = 2, Newest gives A B, Oldest gives E D, and AllButNewest keeps C D E
// in folder and name order.
QList<FileFacts> FileSelector::pick(const FileSelection::Pick &pick, const QList<FileFacts> &items)
{
    // Largest first, with the path deciding between equal sizes. It is a separate copy because the
    // picks by date need `items` in its own order.
    QList<FileFacts> bySize = items;
    std::stable_sort(bySize.begin(), bySize.end(), [](const FileFacts &a, const FileFacts &b) {
        if (a.size != b.size)
            return a.size > b.size;
        return a.path < b.path;
    });
    const auto folderAndName = [](QList<FileFacts> list) {
        std::stable_sort(list.begin(), list.end(), [](const FileFacts &a, const FileFacts &b) {
            const int folders = finderCompare(folderOf(a.path), folderOf(b.path));
            if (folders != 0)
                return folders < 0;
            return finderCompare(a.name, b.name) < 0;
        });
        return list;
    };
    const auto count = [](int n) { return qsizetype(std::max(0, n)); };
    const auto reversed = [](QList<FileFacts> list) {
        std::reverse(list.begin(), list.end());
        return list;
    };
    using P = FileSelection::Pick;
    return std::visit(
        [&](const auto &chosen) -> QList<FileFacts> {
            using T = std::decay_t<decltype(chosen)>;
            if constexpr (std::is_same_v<T, P::All>) {
                return folderAndName(items);
            } else {
                // Negative counts become 0 and large ones are cut to the list's length, which
                // keeps first, last and mid within their range.
                const qsizetype n = std::min(count(chosen.n), items.size());
                if constexpr (std::is_same_v<T, P::Newest>)
                    return items.first(n);
                else if constexpr (std::is_same_v<T, P::Oldest>)
                    return reversed(items.last(n));
                else if constexpr (std::is_same_v<T, P::Largest>)
                    return bySize.first(n);
                else if constexpr (std::is_same_v<T, P::Smallest>)
                    return reversed(bySize.last(n));
                else if constexpr (std::is_same_v<T, P::AllButNewest>)
                    return folderAndName(items.mid(n));
                else
                    return folderAndName(items.first(items.size() - n));
            }
        },
        pick.value);
}

// Gives a text that is equal for files with equal contents: the size, a dash and the SHA-256 in
// hexadecimal, so a 3-byte file gives "3-" and 64 digits. None means the contents were not
// compared, not that they differ.
std::optional<QString> FileSelector::contentKey(const FileFacts &facts, qint64 largest,
                                                const std::function<bool(const QString &)> &isPlaceholder,
                                                HashBudget &budget)
{
    // These are passed over without touching the budget, so they do not make the selection
    // incomplete. The placeholder question comes last and is put only for files that got through
    // the other tests.
    if (facts.isFolder || facts.isPackage || facts.isLink || facts.size > largest
        || isPlaceholder(facts.path))
        return std::nullopt;
    // Once spent, the budget stays spent for the rest of the run: with 3 MB left, a 5 MB file ends
    // the hashing, and a 1 KB file after it is not read either.
    if (budget.spent || budget.deadline.hasExpired() || facts.size > budget.bytesLeft) {
        budget.spent = true;
        return std::nullopt;
    }
    const auto opened = facts.place ? facts.place->openFile() : openForReading(facts.path);
    if (!opened)
        return std::nullopt;
    QCryptographicHash digest(QCryptographicHash::Sha256);
    QByteArray chunk(1'048'576, Qt::Uninitialized);
    bool failed = false;
    while (true) {
        // Checked again before each chunk, because the file may have grown since its size was
        // taken and the time can run out halfway. A partial digest is never returned.
        if (budget.bytesLeft <= 0 || budget.deadline.hasExpired()) {
            budget.spent = true;
            failed = true;
            break;
        }
        // Asking for no more than the bytes left keeps the budget from going below zero.
        const ssize_t got
            = ::read(opened->get(), chunk.data(), size_t(std::min<qint64>(chunk.size(), budget.bytesLeft)));
        // A read interrupted by a signal has delivered nothing and is simply tried again.
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            failed = true;
            break;
        }
        if (got == 0)
            break;
        budget.bytesLeft -= got;
        digest.addData(QByteArrayView(chunk.constData(), got));
    }
    if (failed)
        return std::nullopt;
    return QString::number(facts.size) + u'-' + QString::fromLatin1(digest.result().toHex());
}

// Finds the kept files whose contents equal those of a gathered file with the wanted name. The
// models come from `gathered`, so one that the other criteria dropped can still serve. A model
// that is also in `kept` matches itself and is returned too; it is then hashed in both passes and
// charged to the budget twice.
QList<FileFacts> FileSelector::copies(const QString &copiesOf, const QList<FileFacts> &kept,
                                      const QList<FileFacts> &gathered, qint64 largest,
                                      const std::function<bool(const QString &)> &isPlaceholder,
                                      HashBudget &budget)
{
    const QString wanted = comparisonForm(copiesOf);
    QSet<qint64> sizes;
    QSet<QString> keys;
    for (const FileFacts &item : gathered) {
        if (item.isFolder || comparisonForm(item.name) != wanted)
            continue;
        sizes.insert(item.size);
        if (std::optional<QString> key = contentKey(item, largest, isPlaceholder, budget))
            keys.insert(*key);
    }
    // Without a readable model there is nothing to compare with, and the answer is empty.
    if (keys.isEmpty())
        return {};
    QList<FileFacts> found;
    for (const FileFacts &item : kept) {
        // Different sizes cannot mean equal contents, so this spares the reading of most unrelated
        // files.
        if (item.isFolder || !sizes.contains(item.size))
            continue;
        const std::optional<QString> key = contentKey(item, largest, isPlaceholder, budget);
        if (key && keys.contains(*key))
            found.append(item);
    }
    return found;
}

// Reduces text to words with one space between them and one at each end, so that a plain substring
// search finds whole words: "rent, due" becomes " rent due ", which holds " rent " but not " ren
// ". Text without words gives two spaces.
QString FileSelector::wordForm(const QString &text)
{
    const QString folded = foldForMatching(text);
    QStringList words;
    QString current;
    // Goes by code points, as a letter outside the basic plane would otherwise be judged as two
    // halves.
    for (const char32_t scalar : folded.toUcs4()) {
        if (QChar::isLetterOrNumber(scalar)) {
            current += QString::fromUcs4(&scalar, 1);
        } else if (!current.isEmpty()) {
            words.append(current);
            current.clear();
        }
    }
    if (!current.isEmpty())
        words.append(current);
    return u' ' + words.join(u' ') + u' ';
}

// Keeps the files whose text holds every mention as whole words, in sequence for a mention of
// several words. Along with them it returns excerpts by path and the number of files that could
// not be read.
FileSelector::WordsFound FileSelector::withWords(const QStringList &mentions, const QList<FileFacts> &kept,
                                                 bool isComplete,
                                                 const std::function<bool(const QString &)> &isPlaceholder,
                                                 double textTimeLimit)
{
    QStringList words;
    for (const QString &mention : mentions) {
        const QString folded = foldForMatching(mention);
        if (!folded.isEmpty())
            words.append(folded);
    }
    QStringList forms;
    // A mention made of punctuation alone has no words to look for, so it is dropped instead of
    // ruling out the files.
    for (const QString &word : words)
        if (wordForm(word) != u"  ")
            forms.append(wordForm(word));
    // The limit is given in seconds. It is looked at between files, so a file already being read
    // is finished first.
    const QDeadlineTimer deadline(qint64(textTimeLimit * 1000));
    WordsFound found;
    found.isComplete = isComplete;
    for (const FileFacts &item : kept) {
        if (item.isFolder || item.isPackage)
            continue;
        if (deadline.hasExpired()) {
            found.isComplete = false;
            break;
        }
        // A placeholder is not opened; it counts as unread, so the caller can tell that from "does
        // not mention it".
        if (isPlaceholder(item.path)) {
            ++found.unread;
            continue;
        }
        // Read again through the open folders the walk met it in, never by its path.
        const std::optional<QString> text = item.isLink ? std::nullopt
            : item.place                                ? documentReader::textForMatching(
                                                 item.name, [&item] { return item.place->openFile(); }, item.type, item.size)
                         : documentReader::textForMatching(item.path, item.type, item.size);
        if (!text) {
            // Only types expected to carry text count as unread. A picture without text is left
            // out silently, as nothing was missed.
            if (item.type
                && (conformsTreatingMarkdownAsText(*item.type, QStringLiteral("public.text"))
                    || conforms(*item.type, "com.adobe.pdf")
                    || conforms(*item.type, "public.composite-content")))
                ++found.unread;
            continue;
        }
        const QString textForm = wordForm(*text);
        bool all = true;
        for (const QString &form : forms)
            all = all && textForm.contains(form);
        if (!all)
            continue;
        found.kept.append(item);
        if (words.isEmpty())
            continue;
        // The excerpt is the first line that holds the first mention; the other mentions may stand
        // elsewhere in the file. A mention that runs across a line break is in no single line, and
        // the file is then kept without an excerpt.
        const QString first = wordForm(words.first());
        QString line;
        for (const QChar c : *text) {
            if (!isLineBreak(c)) {
                line += c;
                continue;
            }
            if (!line.isEmpty() && wordForm(line).contains(first))
                break;
            line.clear();
        }
        // Here `line` is either the match the loop stopped at or the last line, which has no break
        // after it and was not tested yet.
        if (!line.isEmpty() && wordForm(line).contains(first)) {
            QString excerpt = line;
            while (!excerpt.isEmpty() && excerpt.front().isSpace())
                excerpt.remove(0, 1);
            while (!excerpt.isEmpty() && excerpt.back().isSpace())
                excerpt.chop(1);
            // Plain text of 200 letters stays whole, while 201 letters become the first 197 and an
            // ellipsis, 198 in all.
            if (documentReader::characterCount(excerpt) > 200)
                excerpt = excerpt.left(197) + QChar(0x2026);
            found.excerpts.insert(item.path, excerpt);
        }
    }
    return found;
}

// Runs the whole selection on the calling thread, with file reads included. The order matters:
// copies need the gathered list as well as the kept one, and the pick needs the sorted list.
FilesSelected FileSelector::selectNow(const FileSelection &selection, const Scope &scope,
                                      bool withContents) const
{
    const PathDoor door(scope);
    QList<FileFacts> gathered;
    QSet<QString> seen;
    bool isComplete = true;
    const auto isHolding
        = [&door](const QString &path) { return platform::isSameOrInside(path, door.holding); };

    // Named items replace the search through folders. A name that leads to no item the door
    // accepts is skipped, and the selection still counts as complete.
    if (!selection.among.isEmpty()) {
        for (const QString &text : selection.among) {
            const auto item = door.existingItem(text, PathDoor::Want::fileOrFolder);
            if (!item)
                continue;
            if (std::optional<FileFacts> facts = factsThrough(door, item->path))
                gathered.append(std::move(*facts));
        }
    } else {
        QStringList folders;
        // The allowed folders are searched only when no place was given. A given place that is not
        // allowed is dropped, not replaced by them, so the search does not grow wider than what
        // was asked.
        const QStringList places = selection.places.isEmpty() ? door.roots : QStringList();
        for (const QString &place : selection.places) {
            const QString real = platform::resolvedPath(place);
            if (door.isAllowed(real))
                folders.append(real);
        }
        folders += places;
        // Each folder is read through its descriptor, reached from its allowed folder as the run took it;
        // one that is no longer that folder, or that could not be opened for the moment (no descriptor
        // left, an I/O error), is not read, and the selection is then not complete. One the account may
        // not read adds nothing.
        QList<FolderWalk::Root> roots;
        for (const QString &folder : folders) {
            const auto held = door.openAllowed(folder);
            if (held)
                roots.append({ folder, *held });
            else if (held.error().changed || !UnreadFolders::saysWhatTheFolderIs(held.error().error))
                isComplete = false;
        }
        // Folders to search may overlap, so an item met a second time by the same path is ignored.
        // Entries without a status and what lies in the holding folder are left out as well.
        const auto take = [&](const FolderWalk::Met &item) {
            if (!item.status || isHolding(item.path) || seen.contains(item.path))
                return;
            FileFacts facts = FileFacts::fromStatus(item.path, *item.status);
            facts.place = std::make_shared<const WalkedPlace>(item.place());
            seen.insert(item.path);
            gathered.append(std::move(facts));
        };
        if (selection.deep) {
            FolderWalk walk { limit, QDateTime(),
                              door.holding.isEmpty() ? std::nullopt : std::optional<QString>(door.holding) };
            // The walk stands before `&& isComplete` so that it runs even when a folder was
            // already missed, and a completed walk cannot turn that earlier false back into true.
            isComplete = walk.walkMeeting(roots, [&](const FolderWalk::Met &item) {
                take(item);
                return gathered.size() < limit;
            }) && isComplete;
        } else {
            for (const FolderWalk::Root &root : roots) {
                // Checked before the folder is listed as well as before each name, so a limit
                // reached in one folder marks the folders after it as missed.
                if (gathered.size() >= limit) {
                    isComplete = false;
                    break;
                }
                const std::optional<platform::FileIdentity> folderIdentity = root.folder->identity();
                if (!folderIdentity) {
                    isComplete = false;
                    continue;
                }
                const Expected<QStringList, platform::SystemError> listed
                    = folderNames(*root.folder, HiddenNames::skipped);
                if (!listed && !UnreadFolders::saysWhatTheFolderIs(listed.error().code))
                    isComplete = false;
                QStringList names = listed.valueOr(QStringList {});
                // With the names sorted, a limit reached within the folder cuts at the same name
                // each time, whatever order the file system lists them in.
                std::sort(names.begin(), names.end());
                for (const QString &name : names) {
                    if (gathered.size() >= limit) {
                        isComplete = false;
                        break;
                    }
                    const QByteArray bytes = name.toUtf8();
                    const std::optional<struct statx> status = statusIn(*root.folder, bytes);
                    // A missing status is passed as null, which makes `take` skip the entry, for
                    // instance one deleted since the listing.
                    take({ platform::joinPath(root.path, { name }),
                           status ? &*status : nullptr,
                           *root.folder,
                           bytes,
                           root.folder,
                           {},
                           *folderIdentity });
                }
            }
        }
    }

    QList<FileFacts> kept;
    for (const FileFacts &facts : gathered)
        if (matches(facts, selection))
            kept.append(facts);
    // A folder that is kept stands for what is in it, so the deeper finds would only repeat it.
    if (selection.withFolders && selection.deep)
        kept = keepOutermost(kept);
    // One budget serves both the search for copies and the contents keys below, so what the first
    // uses is missing for the second.
    HashBudget budget;
    if (selection.copiesOf)
        kept = copies(*selection.copiesOf, kept, gathered, largestCompared, cloud.isPlaceholder, budget);
    int unread = 0;
    QHash<QString, QString> excerpts;
    if (!selection.mentions.isEmpty()) {
        // The completeness so far goes in and comes back; withWords may lower it but never raises
        // it.
        WordsFound found
            = withWords(selection.mentions, kept, isComplete, cloud.isPlaceholder, textTimeLimit);
        kept = std::move(found.kept);
        unread = found.unread;
        isComplete = found.isComplete;
        excerpts = std::move(found.excerpts);
    }
    // Counted before the pick: with 40 matches and the newest 5 picked, the result carries 5 files
    // and the number 40.
    const int matched = int(kept.size());
    // pick relies on this order for its newest and oldest choices.
    std::stable_sort(kept.begin(), kept.end(), &FileSelector::newestFirst);
    const QList<FileFacts> picked = pick(selection.pick, kept);

    QList<SelectedFile> files;
    for (const FileFacts &facts : picked) {
        SelectedFile file;
        file.path = facts.path;
        file.name = facts.name;
        file.isFolder = facts.isFolder;
        file.bytes = std::max<qint64>(0, facts.size);
        file.changed = facts.changed;
        file.added = facts.added;
        file.opened = facts.opened;
        if (facts.isFolder) {
            // The kind shown is the type's own description where there is one, otherwise the
            // extension, as "XYZ file" for "a.xyz", and plain "file" without an extension.
            file.kind = QStringLiteral("folder");
        } else if (facts.type && facts.type->localizedDescription()
                   && !facts.type->localizedDescription()->isEmpty()) {
            file.kind = *facts.type->localizedDescription();
        } else {
            const QString extension = platform::extensionOf(facts.name);
            file.kind = extension.isEmpty() ? QStringLiteral("file")
                                            : extension.toUpper() + QStringLiteral(" file");
        }
        if (excerpts.contains(facts.path))
            file.excerpt = excerpts.value(facts.path);
        if (withContents && !facts.isFolder) {
            // Stays empty for a file that contentKey passes over or cannot read.
            file.contents = contentKey(facts, largestCompared, cloud.isPlaceholder, budget);
        }
        files.append(file);
    }
    // Read only now, because the keys made in the loop above can still use the budget up.
    if (budget.spent)
        isComplete = false;
    return FilesSelected::make(files, matched, isComplete, unread);
}

QCoro::Task<std::optional<FilesSelected>> FileSelector::select(FileSelection selection, Scope scope,
                                                               bool withContents, CancellationFlag cancel)
{
    // Cancelling has an effect only before the work starts. Once handed over, the selection runs
    // to its end and its result is returned.
    if (cancel.isCancelled())
        co_return std::nullopt;
    // The task is made before it is awaited: no temporary lives across the suspension.
    auto selecting = offloadTask(Quality::userInitiated, [selector = *this, selection, scope, withContents] {
        // The closure owns copies of the selector, the selection and the scope, so the work on the
        // other thread does not depend on the caller's objects staying alive.
        return selector.selectNow(selection, scope, withContents);
    });
    co_return co_await std::move(selecting);
}

} // namespace orvane::tools

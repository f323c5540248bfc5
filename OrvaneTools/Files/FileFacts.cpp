/*
 * Collects the facts of one item, words them as a line, and reads a kind of file from words to
 * compare items with. read() makes the system call and passes the result to fromStatus(), which
 * works out the remaining fields, so a caller that already holds a statx result can start there.
 * FileKind::fromWords() looks in a fixed table before it takes the text as an extension. The kind
 * is then used in two ways, by matches() on gathered facts and by spotlightPredicate() as query
 * text; both branch on the same fields, so a change to one usually concerns the other.
 */
#include "OrvaneTools/Files/FileFacts.h"

#include "OrvaneTools/Documents/Markdown.h"
#include "OrvaneTools/Files/FolderWalk.h"
#include "OrvaneTools/Files/Spotlight.h"
#include "OrvaneTools/Wording/ToolWording.h"
#include "Platform/FileNames.h"
#include "Platform/Installers.h"
#include "Platform/RecentlyUsed.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>

namespace orvane::tools {

namespace {

QDateTime fromTimespec(qint64 seconds, qint64 nanoseconds)
{
    // The division drops what is below a millisecond: 5 seconds and 1999999 nanoseconds become
    // 5001 milliseconds. Dates are kept in UTC, and a zone comes in only when they are worded.
    return QDateTime::fromMSecsSinceEpoch(seconds * 1000 + nanoseconds / 1'000'000, Qt::UTC);
}

} // namespace

bool FileFacts::hasScreenshotName(const QString &name)
{
    return platform::isToolScreenshotName(foldForMatching(name));
}

std::optional<FileFacts> FileFacts::read(const QString &path)
{
    struct statx status { };
    // Without following a final link, a link is described as itself, and one that leads nowhere
    // still has facts. A failure of any sort gives no facts and no reason.
    if (::statx(AT_FDCWD, QFile::encodeName(path).constData(), AT_SYMLINK_NOFOLLOW,
                STATX_BASIC_STATS | STATX_BTIME, &status)
        != 0)
        return std::nullopt;
    return fromStatus(path, status);
}

FileFacts FileFacts::fromStatus(const QString &path, const struct statx &status)
{
    FileFacts facts;
    facts.path = path;
    const qsizetype slash = path.lastIndexOf(u'/');
    facts.name = slash < 0 ? path : path.mid(slash + 1);
    // For "/" nothing follows the last slash, so the whole path serves as the name.
    if (facts.name.isEmpty())
        facts.name = path;
    const bool isDirectory = S_ISDIR(status.stx_mode);
    facts.isLink = S_ISLNK(status.stx_mode);
    // A package is a directory known by its extension. isFolder is then false, so the two flags
    // are never both set.
    facts.isPackage = isDirectory
        && FolderWalk::packageExtensions().contains(platform::extensionOf(facts.name).toLower());
    facts.isFolder = isDirectory && !facts.isPackage;
    // The size the system gives for a directory is that of its own entry, not of what lies inside,
    // so it is not passed on.
    facts.size = isDirectory ? 0 : qint64(status.stx_size);
    facts.changed = fromTimespec(status.stx_mtime.tv_sec, status.stx_mtime.tv_nsec);
    // A file system may have no creation time even though it was asked for. The mask tells;
    // without this test such an item would seem to have been added in 1970.
    if (status.stx_mask & STATX_BTIME)
        facts.added = fromTimespec(status.stx_btime.tv_sec, status.stx_btime.tv_nsec);
    // Taken from the user's record of recently used files and not from the access time, which is
    // also in the status but changes when any program reads the file.
    facts.opened = platform::RecentlyUsed::ofUser().lastVisit(path);
    facts.type = platform::ContentType::forPath(path, isDirectory);
    facts.isScreenshot = !isDirectory && facts.type
        && (facts.type->conformsTo(QStringLiteral("public.image"))
            || facts.type->conformsTo(QStringLiteral("public.movie")))
        && hasScreenshotName(facts.name);
    return facts;
}

std::optional<QDateTime> FileFacts::latestActivity() const
{
    // Unset dates are skipped: changed on 1 March, opened on 5 March and never added gives 5
    // March. The answer is empty only when all three are unset.
    std::optional<QDateTime> latest;
    for (const std::optional<QDateTime> &date : { changed, added, opened })
        if (date && (!latest || *date > *latest))
            latest = date;
    return latest;
}

// Gives lines such as "Reports/ — folder, changed …". Only plain items show a size; for packages
// it is stored as 0, and for links it would be that of the link itself.
QString FileFacts::line(const QString &shown, const QTimeZone &zone) const
{
    QString text = shown;
    if (isFolder)
        text += u'/';
    text += QStringLiteral(" — ");
    if (isFolder)
        text += QStringLiteral("folder");
    else if (isPackage)
        text += QStringLiteral("package");
    else if (isLink)
        text += QStringLiteral("link");
    else
        text += byteCountText(size);
    if (changed)
        text += QStringLiteral(", changed ") + dayText(*changed, zone);
    return text;
}

namespace {

struct KindRow {
    QStringList words;
    FileKind kind;
};

// Identifiers the catalogue does not know are left out.
QStringList known(std::initializer_list<const char *> identifiers)
{
    QStringList kept;
    for (const char *identifier : identifiers) {
        const QString text = QString::fromLatin1(identifier);
        if (platform::ContentType::withIdentifier(text))
            kept.append(text);
    }
    return kept;
}

const QList<KindRow> &kindTable()
{
    // Built once, at the first call, and shared from then on; C++ makes that first building safe
    // between threads.
    static const QList<KindRow> rows = [] {
        // Delimited text such as CSV is added to the spreadsheet kind and excluded from document
        // and text, so among these three it counts only as a spreadsheet.
        const QStringList delimited = known({ "public.delimited-values-text" });
        const QStringList installer = known({ "public.disk-image", "com.apple.installer-package-archive" });
        auto types = [](QString label, QStringList includes, QStringList excludes = {}) {
            return FileKind {
                std::move(label), std::move(includes), std::move(excludes), std::nullopt, false, false
            };
        };
        QList<KindRow> table;
        table.append({ { "pdf" }, types("PDF", known({ "com.adobe.pdf" })) });
        table.append({ { "image", "photo", "picture" }, types("image", known({ "public.image" })) });
        table.append({ { "video", "movie" }, types("video", known({ "public.movie" })) });
        table.append({ { "audio", "music", "song" }, types("audio", known({ "public.audio" })) });
        // Source code, JSON and XML are themselves sorts of text, so without the exclusions asking
        // for documents would bring them in.
        table.append(
            { { "document", "doc" },
              types("document",
                    known({ "public.composite-content", "public.text", "org.oasis-open.opendocument.text" }),
                    known({ "public.source-code", "public.spreadsheet", "public.presentation", "public.json",
                            "public.xml", "public.image" })
                        + delimited) });
        table.append(
            { { "spreadsheet" }, types("spreadsheet", known({ "public.spreadsheet" }) + delimited) });
        table.append(
            { { "presentation", "slide" }, types("presentation", known({ "public.presentation" })) });
        table.append(
            { { "text" },
              types("text", known({ "public.plain-text" }), known({ "public.source-code" }) + delimited) });
        // The list excluded here is the one the installer row includes, which keeps disk images
        // from being listed as archives by their type.
        table.append({ { "archive" }, types("archive", known({ "public.archive" }), installer) });
        // This computer's installers are named by extension: shared-mime-info gives them archive types.
        FileKind installers = types("installer", installer);
        installers.extensions = platform::installerExtensionsButAppImages();
        table.append({ { "installer", "disk image" }, installers });
        // The last two values are isFolder and isScreenshot, in that order. The type lists stay
        // empty because matches() answers from the flag before it reaches them.
        table.append({ { "screenshot", "screen shot", "screen capture" },
                       FileKind { "screenshot", {}, {}, std::nullopt, false, true } });
        table.append({ { "app", "application" }, types("app", known({ "com.apple.application-bundle" })) });
        table.append({ { "folder", "directory" }, FileKind { "folder", {}, {}, std::nullopt, true, false } });
        return table;
    }();
    return rows;
}

bool isPlainExtension(const QString &text)
{
    if (text.isEmpty() || text.size() > 12)
        return false;
    // A dot fails this test, so a double extension such as "tar.gz" is refused as a kind.
    for (const QChar c : text)
        if (c.unicode() > 127 || !c.isLetterOrNumber())
            return false;
    return true;
}

QString trimmedSpacesAndTabs(const QString &text)
{
    qsizetype start = 0, end = text.size();
    while (start < end && (text[start] == u' ' || text[start] == u'\t'))
        ++start;
    while (end > start && (text[end - 1] == u' ' || text[end - 1] == u'\t'))
        --end;
    return text.mid(start, end - start);
}

} // namespace

Expected<FileKind, ToolFailure> FileKind::fromWords(const QString &words)
{
    QString t = trimmedSpacesAndTabs(foldForMatching(words));
    // The space belongs to the ending: "pdf files" becomes "pdf", but "files" alone is not cut
    // down to nothing.
    if (t.endsWith(u" files"))
        t.chop(6);
    else if (t.endsWith(u" file"))
        t.chop(5);
    // "images" finds "image" this way. Words of three letters or fewer keep their s, so "css" is
    // not cut to "cs". The text as typed is looked up before this shortened form.
    const QString s = t.size() > 3 && t.endsWith(u's') ? t.chopped(1) : t;
    for (const KindRow &row : kindTable())
        if (row.words.contains(t))
            return row.kind;
    for (const KindRow &row : kindTable())
        if (row.words.contains(s))
            return row.kind;

    QString e = t;
    // "*.csv" and ".csv" both become "csv". The table was searched with the dot still on, so
    // ".app" is taken as an extension and not as the app row.
    if (t.startsWith(u'.') || t.startsWith(u"*.")) {
        qsizetype drop = 0;
        while (drop < e.size() && (e[drop] == u'*' || e[drop] == u'.'))
            ++drop;
        e = e.mid(drop);
    }
    if (isPlainExtension(e)) {
        QStringList candidates;
        // The form without the s goes first: "pngs" is tried as "png", then as typed. If neither
        // has a declared type, the typed form is kept.
        if (e.size() > 3 && e.endsWith(u's'))
            candidates.append(e.chopped(1));
        candidates.append(e);
        for (const QString &candidate : candidates) {
            const std::optional<platform::ContentType> type = platform::ContentType::forExtension(candidate);
            // A declared type is matched by its identifier, so files with another extension of the
            // same type count as well.
            if (type && type->isDeclared())
                return FileKind { u'.' + candidate, { type->identifier() }, {}, std::nullopt, false, false };
        }
        // With no type to go by, the kind carries the bare extension, and matches() compares it
        // with the end of the name.
        return FileKind { u'.' + e, {}, {}, e, false, false };
    }
    return unexpected(ToolFailure {
        ToolFailure::Kind::invalid,
        u'"' + words
            + QStringLiteral(
                "\" is not a kind find_files knows. Use one of: pdf, image, video, audio, document, "
                "spreadsheet, presentation, text, archive, installer, screenshot, app, folder; or a file "
                "extension such as csv.") });
}

bool FileKind::matches(const FileFacts &facts) const
{
    // A package is not a folder here, so asking for folders leaves application bundles out.
    if (isFolder)
        return facts.isFolder;
    if (isScreenshot) {
        if (facts.isScreenshot)
            return true;
        if (!facts.type)
            return false;
        // Makes the same test of type and name as fromStatus(), so that facts whose flag was not
        // set are still judged.
        if (facts.type->conformsTo(QStringLiteral("public.image"))
            || facts.type->conformsTo(QStringLiteral("public.movie")))
            return FileFacts::hasScreenshotName(facts.name);
        return false;
    }
    if (fileExtension) {
        // Only plain folders are turned away; a package may match by its extension. The name is
        // lowered before comparing, so fileExtension must already be in lower case.
        if (facts.isFolder)
            return false;
        return platform::extensionOf(facts.name).toLower() == *fileExtension;
    }
    // Comes before the type tests, so a listed extension is enough even when the item has no known
    // type, and no exclusion can take it out again.
    if (!facts.isFolder && extensions.contains(platform::extensionOf(facts.name).toLower()))
        return true;
    if (!facts.type || facts.isFolder)
        return false;
    bool included = false;
    // One matching include is enough, and an empty list matches nothing. Markdown gets its special
    // treatment only here; the exclusions below use the plain type test.
    for (const QString &include : includes)
        included = included || conformsTreatingMarkdownAsText(*facts.type, include);
    if (!included)
        return false;
    // An exclusion outweighs any include: a CSV file is text and so passes as a document above,
    // then is dropped here as delimited text.
    for (const QString &exclude : excludes)
        if (facts.type->conformsTo(exclude))
            return false;
    return true;
}

QString FileKind::spotlightPredicate() const
{
    if (isFolder)
        return QStringLiteral("kMDItemContentType == \"public.folder\"");
    if (isScreenshot)
        return QStringLiteral(
            "(kMDItemIsScreenCapture == 1 || kMDItemFSName == \"screenshot *\"c || kMDItemFSName == "
            "\"screen shot *\"c || kMDItemFSName == \"screen recording *\"c)");
    // The "c" after the closing quote makes the comparison ignore case, in line with the lowered
    // name in matches().
    if (fileExtension)
        return QStringLiteral("kMDItemFSName == \"*.") + spotlight::escape(*fileExtension)
            + QStringLiteral("\"c");
    QStringList clauses;
    for (const QString &include : includes)
        clauses.append(QStringLiteral("kMDItemContentTypeTree == \"") + spotlight::escape(include) + u'"');
    for (const QString &extension : extensions)
        clauses.append(QStringLiteral("kMDItemFSName == \"*.") + spotlight::escape(extension)
                       + QStringLiteral("\"c"));
    // The brackets hold the alternatives together, as in (A || B) && not X; without them an
    // exclusion would bind to the last alternative alone.
    QString text = u'(' + clauses.join(QStringLiteral(" || ")) + u')';
    for (const QString &exclude : excludes)
        text += QStringLiteral(" && kMDItemContentTypeTree != \"") + spotlight::escape(exclude) + u'"';
    return text;
}

} // namespace orvane::tools

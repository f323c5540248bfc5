// Path forms, small path operations and the reading of paths given in words.
#include "OrvaneSpec/Tools/NoReplaceMove.h"
#include "OrvaneSpec/Tools/ScopePlaces.h"
#include "OrvaneSpec/Tools/ScopePlacesListing.h"

#include <QFile>
#include <QUrl>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <sys/stat.h>

namespace orvane {

namespace {

const QChar quote = u'"';

ToolFailure failure(ToolFailure::Kind kind, QString message)
{
    return ToolFailure { kind, std::move(message) };
}

// Letter case, diacritics and character width ignored, runs of white space made one space.
QString folded(const QString &name)
{
    // Compatibility decomposition splits an accented letter into its base and a mark and turns a
    // full-width letter into its plain form. Dropping the marks and folding case then makes
    // "Résumé" and "resume" equal.
    const QString decomposed = name.normalized(QString::NormalizationForm_KD);
    QString kept;
    kept.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (c.category() != QChar::Mark_NonSpacing)
            kept.append(c);
    }
    return kept.toCaseFolded().simplified();
}

} // namespace

// A URL's path as the file system names it: every escape undone, "%25" included.
QString ScopePlaces::urlPath(const QUrl &url)
{
    return url.path(QUrl::FullyDecoded);
}

// All three are stored with symbolic links resolved, because isSameOrInside compares text only and
// would miss a folder spelled through a link.
ScopePlaces::ScopePlaces(const Scope &scope)
    : home(resolvedPath(urlPath(scope.home)))
    , holding(resolvedPath(urlPath(scope.holding)))
{
    for (const QUrl &root : scope.roots)
        roots.append(resolvedPath(urlPath(root)));
}

// Stores the paths as given, so the caller must pass them already resolved for comparisons with
// resolvedPath results to hold.
ScopePlaces::ScopePlaces(QString home_, QStringList roots_, QString holding_)
    : home(std::move(home_))
    , roots(std::move(roots_))
    , holding(std::move(holding_))
{
}

// Works on the text alone, without looking at the disk: "/a/./b/../c/" gives "/a/c". The result
// starts with one slash and has none at the end; empty text gives "/".
QString ScopePlaces::lexicalPath(const QString &path)
{
    QStringList stack;
    for (const QString &component : path.split(u'/', Qt::SkipEmptyParts)) {
        if (component == QLatin1String("."))
            continue;
        if (component == QLatin1String("..")) {
            // At the root ".." has nothing to remove and is dropped, so "/../x" gives "/x".
            if (!stack.isEmpty())
                stack.removeLast();
            continue;
        }
        stack.append(component);
    }
    return u'/' + stack.join(u'/');
}

std::optional<QString> ScopePlaces::realPath(const QString &path)
{
    char buffer[PATH_MAX];
    // realpath needs the whole path to exist, so a missing last component gives nothing just as an
    // unreadable folder does.
    if (::realpath(QFile::encodeName(path).constData(), buffer) == nullptr)
        return std::nullopt;
    return QFile::decodeName(buffer);
}

// Resolves links in the longest leading part that realpath accepts and appends the rest unchanged,
// so a path yet to be created can still be compared with the roots. If "/a" links to "/b" and
// holds no "new", then "/a/new/x" gives "/b/new/x".
QString ScopePlaces::resolvedPath(const QString &path)
{
    const QString lexical = lexicalPath(path);
    if (lexical == QLatin1String("/"))
        return lexical;
    const QStringList components = lexical.split(u'/', Qt::SkipEmptyParts);
    for (qsizetype kept = components.size(); kept > 0; --kept) {
        const std::optional<QString> real = realPath(u'/' + components.mid(0, kept).join(u'/'));
        if (!real)
            continue;
        QString result = *real;
        for (const QString &component : components.mid(kept))
            result = join(result, component);
        return result;
    }
    return lexical;
}

QString ScopePlaces::join(const QString &folder, const QString &name)
{
    // The root already ends in a slash; without this case the result would begin with two.
    if (folder == QLatin1String("/"))
        return u'/' + name;
    return folder + u'/' + name;
}

bool ScopePlaces::exists(const QString &path)
{
    struct stat st { };
    // lstat does not follow a link, so a link whose target is gone still counts as existing.
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

bool ScopePlaces::isFolder(const QString &path)
{
    struct stat st { };
    // stat follows links, so a link to a folder counts as a folder here.
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool ScopePlaces::isSameOrInside(const QString &path, const QString &folder)
{
    if (folder == QLatin1String("/"))
        return true;
    // The slash check keeps "/a/bc" from counting as inside "/a/b". Both paths must be in the same
    // form, since neither links nor letter case are evened out.
    return path == folder
        || (path.startsWith(folder) && path.size() > folder.size() && path[folder.size()] == u'/');
}

// Resolves the folder but leaves the last name alone, so that a link is named itself and not its
// target.
QString ScopePlaces::parentResolved(const QString &path)
{
    const QString lexical = lexicalPath(path);
    if (lexical == QLatin1String("/"))
        return lexical;
    const qsizetype slash = lexical.lastIndexOf(u'/');
    // For "/a.txt" the last slash is at 0; taking at least one character gives "/" as the folder
    // instead of empty text.
    return join(resolvedPath(lexical.left(std::max<qsizetype>(slash, 1))), lexical.mid(slash + 1));
}

int ScopePlaces::moveWithoutReplacing(const QString &from, const QString &to)
{
    return noReplaceMove::move(from, to, noReplaceMove::systemCalls());
}

// Returns the lexical form with links left in place; the resolved form only helps to decide how an
// absolute path is meant.
ScopePlaces::Result<QString> ScopePlaces::path(const QString &given) const
{
    QString text = given.trimmed();
    for (const QChar mark : { u'"', u'\'', u'`' }) {
        // The size check keeps a lone quotation mark from serving as both ends of a pair.
        if (text.size() >= 2 && text.startsWith(mark) && text.endsWith(mark))
            text = text.mid(1, text.size() - 2);
    }

    if (text.toLower().startsWith(QLatin1String("file:"))) {
        const QUrl url(text, QUrl::StrictMode);
        // In a URL an unescaped "?" or "#" ends the path, so accepting one would silently cut a
        // file name short.
        if (!url.isValid() || !url.isLocalFile() || url.hasQuery() || url.hasFragment())
            return unexpected(failure(
                ToolFailure::Kind::invalid,
                quote + text + quote + QStringLiteral(" is not a plain path. Give the path itself, e.g. ")
                    + examplePath() + u'.'));
        text = urlPath(url);
    }

    // Checked after the URL is decoded, because undoing escapes can bring in new characters. A NUL
    // would end the name early in the C calls.
    if (text.isEmpty() || hasNUL(text))
        return unexpected(
            failure(ToolFailure::Kind::invalid,
                    QStringLiteral("No path was given. Give a path such as ") + examplePath() + u'.'));

    // "~/a" becomes home, "/" and "/a"; lexicalPath drops the doubled slash. "~name" is not
    // expanded and is read as an item of the home folder.
    if (text == QLatin1String("~") || text.startsWith(QLatin1String("~/")))
        return lexicalPath(home + u'/' + text.mid(1));

    if (text.startsWith(u'/')) {
        const QString lexical = lexicalPath(text);
        const QString resolved = resolvedPath(lexical);
        if (isSameOrInside(resolved, home) || isAllowed(resolved))
            return lexical;
        // "/Documents/a.txt" names the home folder's Documents when the home folder holds such an item.
        const QString first = lexical.section(u'/', 1, 1).toLower();
        // If the home folder cannot be listed, the path is returned as it stands.
        const std::optional<QStringList> homeItems = listingNames(home);
        if (!first.isEmpty() && homeItems) {
            for (const QString &item : *homeItems) {
                if (item.toLower() == first)
                    return lexicalPath(home + lexical);
            }
        }
        return lexical;
    }

    return lexicalPath(home + u'/' + text);
}

// Walks down from the root one component at a time and returns the deepest item found with the
// components still missing. If "/a" exists without "b", then "/a/b/c" gives "/a" and "b", "c".
ScopePlaces::Result<ScopePlaces::Found> ScopePlaces::findExisting(const QString &path) const
{
    const QStringList components = path.split(u'/', Qt::SkipEmptyParts);
    QString current = QStringLiteral("/");
    for (qsizetype i = 0; i < components.size(); ++i) {
        const QString candidate = join(current, components[i]);
        struct stat st { };
        if (::lstat(QFile::encodeName(candidate).constData(), &st) == 0) {
            current = candidate;
            continue;
        }
        // Saved at once, since later calls may overwrite errno.
        const int error = errno;
        if (error == EACCES || error == EPERM)
            return unexpected(failure(
                ToolFailure::Kind::permission,
                QStringLiteral("This Mac did not let Orvane look inside ") + shown(resolvedPath(current))
                    + QStringLiteral(". Access to that folder is granted in System Settings, "
                                     "under Privacy & Security, Files and Folders.")));
        // Inside the home folder a name may be meant in another letter case, accent or width.
        std::optional<QString> match;
        bool several = false;
        // Judged by the resolved folder, so a link leading out of the home folder ends the
        // tolerant matching.
        if (isSameOrInside(resolvedPath(current), home)) {
            const QString wanted = folded(components[i]);
            for (const QString &item : listingNames(current).value_or(QStringList {})) {
                if (folded(item) != wanted)
                    continue;
                // When "Resume" and "Résumé" both fit "resume", neither is chosen and the
                // component counts as missing.
                several = several || match.has_value();
                match = item;
            }
        }
        if (!match || several)
            return Found { current, components.mid(i) };
        current = join(current, *match);
    }
    return Found { current, {} };
}

} // namespace orvane

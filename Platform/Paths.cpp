/*
 * Path helpers of two sorts. Those up to hasControlCharacter work on the text alone and never
 * touch the disk; the ones from realPath on ask the file system. resolvedPath and parentResolved
 * join the two, cleaning a path as text before following its links.
 */
#include "Platform/Paths.h"

#include <QFile>
#include <QUrl>

#include <climits>
#include <cstdlib>
#include <sys/stat.h>

namespace orvane::platform {

// "/a/./b/../c" gives "/a/c"; a ".." at the root is dropped, and an empty path gives "/". Since
// ".." is taken back as text, a link before it is not followed first.
QString lexicalPath(const QString &path)
{
    QStringList stack;
    for (const QString &component : path.split(u'/', Qt::SkipEmptyParts)) {
        if (component == QLatin1String("."))
            continue;
        if (component == QLatin1String("..")) {
            if (!stack.isEmpty())
                stack.removeLast();
            continue;
        }
        stack.append(component);
    }
    return u'/' + stack.join(u'/');
}

QString joinPath(const QString &folder, const QString &name)
{
    if (folder == QLatin1String("/"))
        return u'/' + name;
    return folder + u'/' + name;
}

QString joinPath(const QString &base, const QStringList &names)
{
    QString path = base;
    for (const QString &name : names)
        path = joinPath(path, name);
    return path;
}

QString parentPath(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    // Covers both "/a", whose only slash is at 0, and a name with no slash (-1). A trailing slash
    // counts as a separator: "/a/b/" gives "/a/b", and itemName gives an empty name for it.
    return slash <= 0 ? QStringLiteral("/") : path.left(slash);
}

QString itemName(const QString &path)
{
    return path.mid(path.lastIndexOf(u'/') + 1);
}

namespace {

// "/a/" and "/a//" name "/a"; "/" and "//" name the root.
QStringView withoutTrailingSlashes(QStringView path)
{
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    return path;
}

// How many characters of the path the folder covers, before the "/" that follows it (0 for the root),
// or nothing when the path is neither the folder nor inside it.
std::optional<qsizetype> folderReach(QStringView path, QStringView folder)
{
    if (path.isEmpty() || folder.isEmpty())
        return std::nullopt;
    // The root is the one folder that still ends in "/" here, so the test for a "/" after the
    // folder would fail for it.
    if (folder == u"/")
        return path.startsWith(u'/') ? std::optional<qsizetype>(0) : std::nullopt;
    // The character after the folder must be "/", or "/ab" would count as inside "/a".
    if (!path.startsWith(folder) || (path.size() > folder.size() && path[folder.size()] != u'/'))
        return std::nullopt;
    return folder.size();
}

} // namespace

bool isSameOrInside(const QString &path, const QString &folder)
{
    return folderReach(withoutTrailingSlashes(path), withoutTrailingSlashes(folder)).has_value();
}

bool isInside(const QString &path, const QString &folder)
{
    return pathInside(path, folder).has_value();
}

std::optional<QString> pathInside(const QString &path, const QString &folder)
{
    const QStringView trimmed = withoutTrailingSlashes(path);
    const std::optional<qsizetype> reach = folderReach(trimmed, withoutTrailingSlashes(folder));
    // Something must follow the separator. "/a/b/c" in "/a" has reach 2 and gives "b/c"; "/a" in
    // "/a" has length 2, not above 3, and gives nothing.
    if (!reach || trimmed.size() <= *reach + 1)
        return std::nullopt;
    return trimmed.mid(*reach + 1).toString();
}

QString urlPath(const QUrl &url)
{
    return url.path(QUrl::FullyDecoded);
}

bool hasNUL(const QString &text)
{
    return text.contains(QChar(u'\0'));
}

bool hasControlCharacter(const QString &text)
{
    // Taken as whole code points, so a character stored as a surrogate pair is judged by its own
    // category. Format characters include invisible ones such as the zero-width joiner.
    for (const char32_t c : text.toUcs4()) {
        const QChar::Category category = QChar::category(c);
        if (category == QChar::Other_Control || category == QChar::Other_Format)
            return true;
    }
    return false;
}

std::optional<QString> realPath(const QString &path)
{
    char buffer[PATH_MAX];
    if (::realpath(QFile::encodeName(path).constData(), buffer) == nullptr)
        return std::nullopt;
    return QFile::decodeName(buffer);
}

QString resolvedPath(const QString &path)
{
    const QString lexical = lexicalPath(path);
    if (lexical == QLatin1String("/"))
        return lexical;
    const QStringList components = lexical.split(u'/', Qt::SkipEmptyParts);
    // realpath needs the whole path to exist, so the longest beginning that resolves is used and
    // the rest added as text. If "/a/b" links to "/x" and holds no "c", "/a/b/c/d" gives "/x/c/d".
    for (qsizetype kept = components.size(); kept > 0; --kept) {
        const std::optional<QString> real = realPath(u'/' + components.mid(0, kept).join(u'/'));
        if (real)
            return joinPath(*real, components.mid(kept));
    }
    return lexical;
}

QString parentResolved(const QString &path)
{
    const QString lexical = lexicalPath(path);
    if (lexical == QLatin1String("/"))
        return lexical;
    // The last name is kept unresolved, so a path to a link still names the link, not its target.
    return joinPath(resolvedPath(parentPath(lexical)), itemName(lexical));
}

bool itemExists(const QString &path)
{
    struct stat st { };
    // lstat looks at the link itself, so a link whose target is missing still exists here.
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

bool isFolder(const QString &path)
{
    struct stat st { };
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool isSpecialFile(const QString &path)
{
    struct stat st { };
    // Follows links, so a link to a pipe, socket or device counts; a missing item does not.
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && !S_ISREG(st.st_mode)
        && !S_ISDIR(st.st_mode);
}

} // namespace orvane::platform

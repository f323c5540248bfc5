// Which real paths a tool may act on, which names a new item may take, and how paths are shown.
#include "OrvaneSpec/Tools/ScopePlaces.h"
#include "OrvaneSpec/Tools/SealedPlaces.h"

#include <QFile>

#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>

namespace orvane {

namespace {

ToolFailure refused(QString message)
{
    return ToolFailure { ToolFailure::Kind::refused, std::move(message) };
}

} // namespace

// The holding place is tested first because it may lie inside a root. With the root /home/u and
// the holding place /home/u/hold, /home/u/hold/a.pdf is refused although the root contains it.
// Without roots nothing is allowed.
bool ScopePlaces::isAllowed(const QString &path, const QStringList &roots, const QString &holding)
{
    if (isSameOrInside(path, holding))
        return false;
    return std::any_of(roots.cbegin(), roots.cend(),
                       [&](const QString &root) { return isSameOrInside(path, root); });
}

// The order of the tests decides which sentence the user gets. isAllowed() is also false inside
// the holding place, so without the first test such an item would be reported as outside the
// allowed folders. The sealed places come before the roots, so a root that covers the whole home
// folder does not open them. The text in shownAs is used for wording only.
ScopePlaces::Result<Done> ScopePlaces::checkAllowed(const QString &real, const QString &shownAs) const
{
    if (isSameOrInside(real, holding))
        return unexpected(
            refused(shownAs
                    + QStringLiteral(" is in the place where Orvane keeps deleted items for undo. It is "
                                     "managed by undo and cannot be used directly.")));
    if (isSameOrInside(real, home)) {
        // Leaves the part below the home folder: with the home /home/u, /home/u/a/b gives "/a/b"
        // and the components "a" and "b". A home of "/" has no prefix to cut off.
        const QString inside = home == QLatin1String("/") ? real : real.mid(home.size());
        const QStringList components = inside.split(u'/', Qt::SkipEmptyParts);
        // The cloud places are sealed, yet an allowed folder may reach into them.
        if (sealedPlaces::isSealed(components) && !(sealedPlaces::isInCloud(components) && isAllowed(real)))
            return unexpected(refused(shownAs + QStringLiteral(" is in a private place no tool may touch.")));
    }
    if (!isAllowed(real))
        return unexpected(refused(shownAs
                                  + QStringLiteral(" is outside the allowed folders. Orvane works inside ")
                                  + allowedFoldersText() + QStringLiteral(" only.")));
    return Done {};
}

ScopePlaces::Result<Done> ScopePlaces::checkName(const QString &name)
{
    // The first matching reason is the one reported. The length is counted in UTF-8 bytes, not
    // letters, so 128 letters of two bytes each make 256 and are too long.
    const char *reason = nullptr;
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        reason = "is not a name";
    else if (name.contains(u'/') || name.contains(u':'))
        reason = "contains / or :, which a name cannot hold";
    else if (name.startsWith(u'.'))
        reason = "starts with a dot, which would hide the item";
    else if (name.toUtf8().size() > 255)
        reason = "is too long";
    else if (hasControlCharacter(name))
        reason = "contains characters that cannot be shown";
    if (reason == nullptr)
        return Done {};
    return unexpected(
        ToolFailure { ToolFailure::Kind::invalid,
                      u'"' + name + QStringLiteral("\" ") + QString::fromLatin1(reason) + u'.' });
}

bool ScopePlaces::hasNUL(const QString &text)
{
    return text.contains(QChar(u'\0'));
}

bool ScopePlaces::hasControlCharacter(const QString &text)
{
    // Going through UCS-4 joins surrogate pairs, so a format character above U+FFFF is tested as
    // one scalar and not as two surrogates, which have a category of their own.
    for (const char32_t c : text.toUcs4()) {
        const QChar::Category category = QChar::category(c);
        if (category == QChar::Other_Control || category == QChar::Other_Format)
            return true;
    }
    return false;
}

// Linux has no placeholder flag; a file system that may fetch contents from elsewhere when read
// stands for "not downloaded".
bool ScopePlaces::isCloudOnlyFileSystem(qint64 type)
{
    // Held as 64-bit values: 0xFF534D42 and 0xFE534D42 do not fit a signed 32-bit int and would
    // turn negative there.
    constexpr qint64 fuse = 0x65735546;
    constexpr qint64 cifs = 0xFF534D42;
    constexpr qint64 smb2 = 0xFE534D42;
    constexpr qint64 ceph = 0x00c36400;
    constexpr qint64 afs = 0x5346414F;
    switch (type) {
    case fuse:
    case cifs:
    case smb2:
    case ceph:
    case afs:
    case NFS_SUPER_MAGIC:
    case SMB_SUPER_MAGIC:
    case CODA_SUPER_MAGIC:
        return true;
    default:
        return false;
    }
}

bool ScopePlaces::isCloudOnly(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat st { };
    // False here means only that the item could not be examined, not that its contents are local.
    // readableFile() therefore makes its own lstat() call before asking.
    if (::lstat(native.constData(), &st) != 0)
        return false;
    // A link lies on the file system of its folder; statfs() would follow it.
    const QByteArray where
        = S_ISLNK(st.st_mode) ? QFile::encodeName(parentResolved(path).section(u'/', 0, -2)) : native;
    struct statfs fs { };
    // For a link directly under "/", cutting off its name leaves an empty text, which stands for
    // the root of the disk.
    if (::statfs(where.isEmpty() ? "/" : where.constData(), &fs) != 0)
        return false;
    return isCloudOnlyFileSystem(qint64(fs.f_type));
}

QString ScopePlaces::shown(const QString &path, const QString &home)
{
    if (path == home)
        return QStringLiteral("the home folder");
    // A home of "/" already ends in its slash. Cutting size + 1 characters, as below, would turn
    // "/etc/x" into "tc/x".
    if (home == QLatin1String("/"))
        return path.mid(1);
    // The extra character is the slash after the home folder: with /home/u (7 characters),
    // /home/u/Documents/a.pdf is cut at 8 and gives "Documents/a.pdf".
    if (isSameOrInside(path, home))
        return path.mid(home.size() + 1);
    return path;
}

QString ScopePlaces::allowedFoldersText(const QString &home, const QStringList &roots)
{
    QStringList shownRoots;
    for (const QString &root : roots)
        shownRoots.append(shown(root, home));
    if (shownRoots.isEmpty())
        return QStringLiteral("no folder");
    if (shownRoots.size() == 1)
        return shownRoots.first();
    // The last root is taken out before the rest are joined, so three roots read "A, B and C" and
    // two read "A and B".
    const QString last = shownRoots.takeLast();
    return shownRoots.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
}

QString ScopePlaces::examplePath(const QString &home, const QStringList &roots)
{
    if (roots.isEmpty())
        return QStringLiteral("Documents/report.pdf");
    return shown(join(roots.first(), QStringLiteral("report.pdf")), home);
}

} // namespace orvane

/*
 * Gathers possible home paths from Qt, the password database and HOME, then filters them down to
 * existing folders. candidates() checks nothing, so from() does all the filtering, and the order
 * of gathering becomes the order of the list.
 */
#include "OrvaneQuonLive/Sandbox/RealHomes.h"

#include "Platform/Paths.h"
#include "Platform/UserFolders.h"

#include <QFile>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvane::live {

namespace {

QStringList candidates()
{
    QStringList paths { platform::userHome() };
    // Qt reads HOME first; the password database's entry of this process comes next.
    if (const passwd *entry = ::getpwuid(::getuid()); entry != nullptr && entry->pw_dir != nullptr)
        paths.append(QFile::decodeName(entry->pw_dir));
    if (qEnvironmentVariableIsSet("HOME"))
        paths.append(qEnvironmentVariable("HOME"));
    for (const uid_t uid : { ::getuid(), ::geteuid() }) {
        // The entry lives in storage that the next password call may overwrite, so its folder is
        // copied into a QString at once.
        if (const passwd *entry = ::getpwuid(uid); entry != nullptr && entry->pw_dir != nullptr)
            paths.append(QFile::decodeName(entry->pw_dir));
    }
    ::setpwent();
    while (const passwd *entry = ::getpwent()) {
        if (entry->pw_dir != nullptr)
            paths.append(QFile::decodeName(entry->pw_dir));
    }
    ::endpwent();
    return paths;
}

} // namespace

QStringList RealHomes::from(const QStringList &paths)
{
    QStringList homes;
    for (const QString &path : paths) {
        if (!path.startsWith(u'/'))
            continue;
        struct stat status { };
        // stat follows links, so a home that is a link to a folder is kept.
        if (::stat(QFile::encodeName(path).constData(), &status) != 0 || !S_ISDIR(status.st_mode))
            continue;
        const QString standard = platform::lexicalPath(path);
        if (!homes.contains(standard))
            homes.append(standard);
    }
    return homes;
}

const QStringList &RealHomes::all()
{
    // Built on the first call; a later change to HOME or the accounts goes unseen.
    static const QStringList homes = from(candidates());
    return homes;
}

} // namespace orvane::live

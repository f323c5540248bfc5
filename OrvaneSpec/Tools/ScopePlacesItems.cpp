// Existing items, new files and what a folder holds.
#include "OrvaneSpec/Tools/ScopePlaces.h"
#include "OrvaneSpec/Tools/ScopePlacesListing.h"

#include <QCollator>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvane {

namespace {

const QChar quote = u'"';

ToolFailure failure(ToolFailure::Kind kind, QString message)
{
    return ToolFailure { kind, std::move(message) };
}

QString lastComponent(const QString &path)
{
    return path.section(u'/', -1);
}

// Works on the text alone. For "/notes" the only slash is at 0, where left(0) would give an empty
// path, so the parent is "/"; the parent of "/" is "/" itself.
QString parentOf(const QString &path)
{
    const QString lexical = ScopePlaces::lexicalPath(path);
    const qsizetype slash = lexical.lastIndexOf(u'/');
    return slash <= 0 ? QStringLiteral("/") : lexical.left(slash);
}

// The extension of a name, as file names have them: none for "notes", ".env" or "notes.".
QString extensionOf(const QString &name)
{
    // Only the last dot counts: "archive.tar.gz" gives "gz". Letter case is kept, so a caller that
    // compares kinds must lower it first.
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot > 0 ? name.mid(dot + 1) : QString();
}

// glibc's own English description: the sentences are English whatever language the user's
// messages are set to (strerror() would follow LC_MESSAGES).
QString systemText(int error)
{
    // The description is null for a number glibc does not know; the number itself is then shown.
    if (const char *description = ::strerrordesc_np(error))
        return QString::fromUtf8(description);
    return QStringLiteral("Unknown error %1").arg(error);
}

// Writes everything, going on after short writes and interruptions.
int writeAll(int descriptor, const QByteArray &data)
{
    // Counts the bytes already accepted. If 4 of 10 bytes go through, the next call starts at
    // offset 4 and asks for 6. The error is returned as a value because the close() that follows
    // in writeNewFile() may change errno.
    qsizetype done = 0;
    while (done < data.size()) {
        const ssize_t written = ::write(descriptor, data.constData() + done, size_t(data.size() - done));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        done += written;
    }
    return 0;
}

} // namespace

// Tells a folder that cannot be opened (nothing) from an empty one (an empty list). Names come in
// the order the system gives them and include those starting with a dot; listing() does its own
// filtering and sorting.
std::optional<QStringList> listingNames(const QString &folder)
{
    DIR *directory = ::opendir(QFile::encodeName(folder).constData());
    if (directory == nullptr)
        return std::nullopt;
    QStringList names;
    while (const dirent *entry = ::readdir(directory)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        // The entry belongs to the directory stream and may be overwritten by the next readdir(),
        // so the name is copied out here.
        names.append(QFile::decodeName(entry->d_name));
    }
    ::closedir(directory);
    return names;
}

std::optional<QString> ScopePlaces::sameName(const QString &name, const QString &folder)
{
    const QString wanted = name.toLower();
    // Reads the whole folder on every call. The item's own spelling is returned, not the wanted
    // one, so that a message can show the name as it stands on disk: asking for "report.pdf" may
    // give "Report.PDF".
    for (const QString &item : listingNames(folder).value_or(QStringList {})) {
        if (item.toLower() == wanted)
            return item;
    }
    return std::nullopt;
}

// Callers append the result to the end of a refusal, so every failure here gives an empty text
// instead of an error and the refusal still reads properly.
QString ScopePlaces::listing(const QString &path) const
{
    const std::optional<QString> real = realPath(path);
    if (!real || !isAllowed(*real) || !isFolder(*real))
        return {};
    const std::optional<QStringList> all = listingNames(*real);
    if (!all)
        return {};
    // Names starting with a dot are left out of both the list and the count, so a folder with
    // nothing but such names is described as empty.
    QStringList names;
    for (const QString &name : *all) {
        if (!name.startsWith(u'.'))
            names.append(name);
    }
    // The file manager's order: "file2" before "file10", letter case aside. The C locale compares
    // code points only, so it sorts as English does.
    const QLocale locale
        = QLocale().language() == QLocale::C ? QLocale(QLocale::English, QLocale::UnitedStates) : QLocale();
    QCollator collator(locale);
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(names.begin(), names.end(), collator);

    const QString shownPath = shown(*real);
    if (names.isEmpty())
        return shownPath + QStringLiteral(" is empty.");
    // The cut comes after sorting, so the names shown are the first in the user's order. With 15
    // names, 12 are listed, followed by " and 3 more"; with exactly 12 nothing is added.
    constexpr qsizetype named = 12;
    QString sentence
        = shownPath + QStringLiteral(" holds: ") + names.mid(0, named).join(QStringLiteral(", "));
    if (names.size() > named)
        sentence += QStringLiteral(" and %1 more").arg(names.size() - named);
    return sentence + u'.';
}

// The shared way in for existing items: existingFolder() and readableFile() both start here. The
// text becomes a path, its existing part is looked up, links are followed, and only then are the
// permissions checked, on the real path. That real path is what the caller gets, not the one the
// user gave.
ScopePlaces::Result<QString> ScopePlaces::existingItem(const QString &text) const
{
    // The local variable hides the method of the same name, hence "this->".
    const Result<QString> path = this->path(text);
    if (!path)
        return unexpected(path.error());
    const Result<Found> found = findExisting(*path);
    if (!found)
        return unexpected(found.error());

    if (!found->missing.isEmpty()) {
        // Contents are listed only if the part that exists leads to an allowed folder. For
        // "Documents/2024/x.pdf" with only Documents there, the answer names "2024/x.pdf" as
        // missing and says what Documents holds. Otherwise the answer names just the allowed
        // folders and tells nothing about the place reached.
        const QString folder = resolvedPath(found->existing);
        if (isAllowed(folder) && isFolder(folder))
            return unexpected(failure(ToolFailure::Kind::notFound,
                                      QStringLiteral("There is nothing named ") + quote
                                          + found->missing.join(u'/') + quote + QStringLiteral(" in ")
                                          + shown(folder) + QStringLiteral(". ") + listing(found->existing)));
        return unexpected(
            failure(ToolFailure::Kind::notFound,
                    QStringLiteral("Nothing named ") + quote + text + quote + QStringLiteral(" was found in ")
                        + allowedFoldersText()
                        + QStringLiteral(". Give a path that starts with one of those folders, e.g. ")
                        + examplePath() + u'.'));
    }

    // Following links can still fail after the lookup, for example for a link whose target is
    // gone.
    const std::optional<QString> real = realPath(found->existing);
    if (!real)
        return unexpected(failure(ToolFailure::Kind::notFound, text + QStringLiteral(" leads nowhere.")));
    // Refusals show the path as it was found, before links are followed, so that the user
    // recognizes it.
    const QString shownAs = shown(found->existing);
    if (const Result<Done> allowed = checkAllowed(*real, shownAs); !allowed)
        return unexpected(allowed.error());
    // A link and its target must both be allowed.
    if (*real != found->existing) {
        // The first check covered the target; this one covers the place where the link itself
        // lies. For Documents/link leading to /mnt/data/x, both /mnt/data/x and the link's own
        // path in Documents must pass. If only a parent folder was a link, both checks see the
        // same path.
        if (const Result<Done> allowed = checkAllowed(parentResolved(found->existing), shownAs); !allowed)
            return unexpected(allowed.error());
    }
    return *real;
}

ScopePlaces::Result<QString> ScopePlaces::existingFolder(const QString &text) const
{
    const Result<QString> real = existingItem(text);
    // A failure from existingItem() is passed on unchanged, with its own kind and sentence.
    if (!real || isFolder(*real))
        return real;
    return unexpected(failure(ToolFailure::Kind::invalid,
                              shown(*real) + QStringLiteral(" is a file, not a folder. Its folder is ")
                                  + shown(parentOf(*real)) + u'.'));
}

ScopePlaces::Result<QString> ScopePlaces::readableFile(const QString &text, qint64 limit) const
{
    // Everything below is decided from file information, without opening the file.
    const Result<QString> real = existingItem(text);
    if (!real)
        return real;
    const QString shownPath = shown(*real);
    struct stat st { };
    // The path is already resolved, so lstat() describes the file itself. A failure means it could
    // not be examined after existingItem() had found it.
    if (::lstat(QFile::encodeName(*real).constData(), &st) != 0)
        return unexpected(
            failure(ToolFailure::Kind::notFound, shownPath + QStringLiteral(" is no longer there.")));
    if (S_ISDIR(st.st_mode))
        return unexpected(
            failure(ToolFailure::Kind::invalid,
                    shownPath
                        + QStringLiteral(" is a folder, not a file. Give the path of a file in it, "
                                         "ending in the file's name.")));
    // Pipes, sockets and devices stop here; opening or reading one could block or have effects of
    // its own.
    if (!S_ISREG(st.st_mode))
        return unexpected(
            failure(ToolFailure::Kind::refused,
                    shownPath + QStringLiteral(" is not an ordinary file, so it is not read.")));
    if (isCloudOnly(*real))
        return unexpected(failure(
            ToolFailure::Kind::precondition,
            shownPath
                + QStringLiteral(
                    " is in iCloud and not on this Mac. Reading it would make the Mac download it, and "
                    "Orvane never downloads anything without it showing in the network ledger, so "
                    "nothing was done. Tell the user to download it first in Finder (Download Now), "
                    "then ask again.")));
    // A file of exactly limit bytes is accepted. The message uses decimal megabytes cut to whole
    // numbers, so 25,900,000 bytes are shown as 25 MB.
    if (st.st_size > limit)
        return unexpected(failure(ToolFailure::Kind::refused,
                                  shownPath
                                      + QStringLiteral(" is %1 MB, more than the %2 MB this tool reads.")
                                            .arg(qint64(st.st_size) / 1'000'000)
                                            .arg(limit / 1'000'000)));
    return *real;
}

// Only checks and names a place; nothing is created. A file may still appear there before the
// write, which is why writeNewFile() refuses an existing name again when it opens the file.
ScopePlaces::Result<QString>
ScopePlaces::placeForNewFile(const QString &text, const QSet<QString> &kinds,
                             const std::optional<QString> &defaultExtension) const
{
    const Result<QString> given = path(text);
    if (!given)
        return given;
    // Tests the text as given, since resolved paths carry no trailing slash and would no longer
    // show that a folder was meant.
    if (text.endsWith(u'/'))
        return unexpected(
            failure(ToolFailure::Kind::invalid,
                    text
                        + QStringLiteral(" names a folder. Give the path of the new file, ending in its "
                                         "name, e.g. ")
                        + text + QStringLiteral("Report.pdf.")));

    QString target = *given;
    QString name = lastComponent(target);
    // The default is given without its dot: "Documents/Report" with "pdf" becomes
    // "Documents/Report.pdf". A name that has an extension keeps it, even one the kinds below will
    // refuse.
    if (extensionOf(name).isEmpty() && defaultExtension) {
        name += u'.' + *defaultExtension;
        target = join(parentOf(target), name);
    }
    // Must follow the added extension, so that the length limit covers the final name: 253 bytes
    // plus ".pdf" make 257 and are refused.
    if (const Result<Done> named = checkName(name); !named)
        return unexpected(named.error());

    // The kinds must be in lower case and without a dot. "Report.PDF" then passes as "pdf" and
    // keeps its own spelling.
    if (!kinds.contains(extensionOf(name).toLower())) {
        // A QSet has no fixed order; sorting keeps the sentence the same from call to call.
        QStringList sorted(kinds.cbegin(), kinds.cend());
        std::sort(sorted.begin(), sorted.end());
        for (QString &kind : sorted)
            kind.prepend(u'.');
        return unexpected(failure(ToolFailure::Kind::invalid,
                                  name + QStringLiteral(" does not end in one of ")
                                      + sorted.join(QStringLiteral(", "))
                                      + QStringLiteral(", the kinds of file this tool writes.")));
    }

    // Looks up the parent only, because the file itself is expected to be missing.
    const Result<Found> found = findExisting(parentOf(target));
    if (!found)
        return unexpected(found.error());
    if (!found->missing.isEmpty()) {
        // Puts the whole wanted folder back together for the message: "Documents" with "2024" and
        // "May" missing is shown as "Documents/2024/May". Missing folders are never created here.
        QString wanted = found->existing;
        for (const QString &component : found->missing)
            wanted = join(wanted, component);
        return unexpected(
            failure(ToolFailure::Kind::precondition,
                    QStringLiteral("The folder ") + shown(wanted)
                        + QStringLiteral(" does not exist. Put the file in a folder that exists, e.g. ")
                        + examplePath() + QStringLiteral(". ") + listing(found->existing)));
    }

    const std::optional<QString> folder = realPath(found->existing);
    if (!folder || !isFolder(*folder))
        return unexpected(failure(ToolFailure::Kind::invalid,
                                  shown(found->existing)
                                      + QStringLiteral(" is not a folder, so nothing can be put in it.")));
    // The folder is checked after links are followed, so a linked folder inside a root that leads
    // outside the roots is refused.
    if (const Result<Done> allowed = checkAllowed(*folder, shown(found->existing)); !allowed)
        return unexpected(allowed.error());

    const QString place = join(*folder, name);
    // Two tests, as each finds what the other may miss: exists() can find the exact name in a
    // folder that cannot be listed, and sameName() finds one that differs in letter case. The
    // message prefers the spelling on disk.
    const std::optional<QString> taken = sameName(name, *folder);
    if (!exists(place) && !taken)
        return place;
    return unexpected(
        failure(ToolFailure::Kind::precondition,
                shown(join(*folder, taken.value_or(name)))
                    + QStringLiteral(" already exists. Orvane never replaces or changes an existing file. "
                                     "Choose another name, or tell the user.")));
}

ScopePlaces::Result<Done> ScopePlaces::writeNewFile(const QString &path, const QByteArray &data) const
{
    const QString name = lastComponent(path);
    const QByteArray native = QFile::encodeName(path);
    // O_EXCL makes the check for an existing item and the creation one step, so an item that
    // appeared since placeForNewFile() gives EEXIST and stays untouched. O_CLOEXEC keeps the
    // descriptor out of programs started meanwhile. The mode 0644 is further reduced by the
    // process's umask.
    const int descriptor
        = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (descriptor < 0) {
        // Saved at once, because building the messages may change errno.
        const int error = errno;
        if (error == EEXIST)
            return unexpected(
                failure(ToolFailure::Kind::precondition,
                        name + QStringLiteral(" already exists. Orvane never replaces a file.")));
        // Only a denied permission gets its own kind; everything else, such as a full disk, counts
        // as transient.
        const auto kind = error == EPERM || error == EACCES ? ToolFailure::Kind::permission
                                                            : ToolFailure::Kind::transient;
        return unexpected(failure(kind,
                                  QStringLiteral("Could not create ") + name + QStringLiteral(": ")
                                      + systemText(error) + u'.'));
    }
    int error = writeAll(descriptor, data);
    // close() stands first so that it runs even after a failed write. It can itself report a
    // delayed write error, but an earlier error is kept as the cause.
    if (::close(descriptor) != 0 && error == 0)
        error = errno;
    // Removing the file by name is justified by O_EXCL: reaching this point means that this call
    // created it.
    if (error != 0) {
        ::unlink(native.constData());
        return unexpected(
            failure(ToolFailure::Kind::transient,
                    QStringLiteral("Could not write ") + name + QStringLiteral(": ") + systemText(error)));
    }
    return Done {};
}

} // namespace orvane

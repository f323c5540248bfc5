/*
 * Decides what becomes of a file that is there but gives its owner nothing to use.
 * startSettingsFile and readKeptFile both read through readFileWhole, return early when the file
 * is missing or good, and otherwise ask isUnusable whether a failed read calls for
 * moveDamagedAside or for leaving the file alone. The first folds the outcome into a
 * SettingsFileStart; the second hands the error back, and nameIsFree then tells its owner whether
 * the name may be written.
 */
#include "OrvaneSpec/Json/DamagedFile.h"

#include "OrvaneCore/NameParts.h"
#include "OrvaneSpec/Json/JsonFile.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace orvane::json {

// Qt renames without replacing (renameat2 with RENAME_NOREPLACE), so a taken name is skipped, never
// overwritten.
std::optional<QString> moveDamagedAside(const QString &file, const QDateTime &now)
{
    const QFileInfo info(file);
    const QString stamp = now.toUTC().toString(QStringLiteral("yyyy-MM-dd HH.mm.ss"));
    const QString extension = extensionOf(info.fileName());
    const QString suffix = extension.isEmpty() ? QString() : u'.' + extension;
    for (int attempt = 1; attempt <= 100; ++attempt) {
        const QString number = attempt == 1 ? QString() : u' ' + QString::number(attempt);
        // For a.json the second try is “a (damaged STAMP 2).json”: the number goes inside the
        // bracket and the extension stays last.
        const QString name = withoutExtension(info.fileName()) + QStringLiteral(" (damaged ") + stamp + number
            + u')' + suffix;
        const QString aside = info.dir().filePath(name);
        if (QFile::rename(file, aside))
            return aside;
        // With nothing at the new name, the next number would fail the same way, so the loop
        // stops; a name that exists leads to the next number, up to 100.
        if (!QFileInfo::exists(aside))
            return std::nullopt; // not a taken name: the folder refuses the rename
    }
    return std::nullopt;
}

bool isUnusable(const FileError &error)
{
    return error.notRegular || error.tooLarge;
}

bool nameIsFree(const FileError &error)
{
    return error.missing || error.setAside;
}

SettingsFileStart startSettingsFile(const QString &file, qint64 sizeLimit,
                                    const std::function<bool(const QByteArray &)> &isUsable,
                                    const QDateTime &now)
{
    const auto bytes = readFileWhole(file, sizeLimit);
    // A missing file gives the defaults: no contents, writable and no notice.
    if (!bytes && bytes.error().missing)
        return {};
    if (bytes && isUsable(*bytes))
        return { *bytes, true, std::nullopt };

    SettingsFileStart start;
    // The order matters, as bytes.error() may be asked only when there are no bytes. Contents that
    // were read but refused by isUsable fail the first test and go on to the move.
    if (!bytes && !isUnusable(bytes.error())) {
        start.writable = false;
        start.unread = true;
        start.notice = QStringLiteral("The settings file “%1” could not be read (%2). It was left as it is, "
                                      "and changes to the settings are kept until the application quits.")
                           .arg(QDir::toNativeSeparators(file), bytes.error().reason);
    } else if (const std::optional<QString> aside = moveDamagedAside(file, now)) {
        start.notice
            = QStringLiteral("The settings file “%1” could not be read. It was kept as “%2”, and new "
                             "settings were started.")
                  .arg(QDir::toNativeSeparators(file), QFileInfo(*aside).fileName());
    } else {
        // The old file still lies at the name, so a later save would replace it.
        start.writable = false;
        start.notice
            = QStringLiteral("The settings file “%1” could not be read or moved aside. Changes to the "
                             "settings are kept until the application quits.")
                  .arg(QDir::toNativeSeparators(file));
    }
    // Each branch above has set the notice, so it can be dereferenced here.
    qWarning().noquote() << *start.notice;
    return start;
}

Expected<QByteArray, FileError> readKeptFile(const QString &file, qint64 sizeLimit, const QDateTime &now)
{
    Expected<QByteArray, FileError> bytes = readFileWhole(file, sizeLimit);
    if (bytes || bytes.error().missing)
        return bytes;
    // A copy, so that setAside can be added before the error goes back; nameIsFree reads that
    // flag.
    FileError error = bytes.error();
    const QString shown = QDir::toNativeSeparators(file);
    if (!isUnusable(error)) {
        qWarning().noquote() << QStringLiteral("The file “%1” could not be read (%2). It was left as it is, "
                                               "and nothing is written over it this time.")
                                    .arg(shown, error.reason);
    } else if (const std::optional<QString> aside = moveDamagedAside(file, now)) {
        error.setAside = true;
        qWarning().noquote() << QStringLiteral(
                                    "The file “%1” could not be read (%2). It was kept as “%3”, and a "
                                    "new one is started.")
                                    .arg(shown, error.reason, QFileInfo(*aside).fileName());
    } else {
        qWarning().noquote() << QStringLiteral("The file “%1” could not be read (%2) or moved aside.")
                                    .arg(shown, error.reason);
    }
    return unexpected(error);
}

} // namespace orvane::json

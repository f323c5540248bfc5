/*
 * Both overloads collect a folder's raw entry names first, then turn them into text through one
 * shared filter, so a path and an already open folder follow the same rules. Nothing here sorts
 * the names, so callers must not count on an order.
 */
#include "OrvaneTools/Files/Listing.h"

#include "Platform/FileDescriptor.h"
#include "Platform/FileNames.h"

#include <QFile>

#include <dirent.h>

namespace orvane::tools {

namespace {

// A non-null notText is added to, not reset, so one counter can serve several folders.
QStringList namesOf(const QList<QByteArray> &entries, HiddenNames hidden, qint64 *notText)
{
    QStringList names;
    for (const QByteArray &name : entries) {
        // The hidden test comes before decoding, so a skipped hidden name is not counted in
        // notText.
        if (name == "." || name == ".." || (hidden == HiddenNames::skipped && name.startsWith('.')))
            continue;
        if (const std::optional<QString> text = platform::fileNameText(name))
            names.append(*text);
        else if (notText)
            ++*notText;
    }
    return names;
}

} // namespace

Expected<QStringList, platform::SystemError> folderNames(const QString &folder, HiddenNames hidden,
                                                         qint64 *notText)
{
    const platform::FolderStream directory
        = platform::FolderStream::open(QFile::encodeName(folder).constData());
    if (!directory)
        return unexpected(platform::SystemError::last());
    QList<QByteArray> entries;
    while (const dirent *entry = ::readdir(directory.get()))
        entries.append(QByteArray(entry->d_name));
    return namesOf(entries, hidden, notText);
}

Expected<QStringList, platform::SystemError> folderNames(const platform::Folder &folder, HiddenNames hidden,
                                                         qint64 *notText)
{
    const std::optional<QList<QByteArray>> entries = folder.entryNameBytes();
    if (!entries)
        return unexpected(platform::SystemError::last());
    return namesOf(*entries, hidden, notText);
}

} // namespace orvane::tools

#include "OrvaneTools/Files/Listing.h"

#include "Platform/FileDescriptor.h"
#include "Platform/FileNames.h"

#include <QFile>

#include <dirent.h>

namespace orvane::tools {

Expected<QStringList, platform::SystemError> folderNames(const QString &folder, HiddenNames hidden,
                                                         qint64 *notText)
{
    const platform::FolderStream directory
        = platform::FolderStream::open(QFile::encodeName(folder).constData());
    if (!directory)
        return unexpected(platform::SystemError::last());
    QStringList names;
    while (const dirent *entry = ::readdir(directory.get())) {
        const QByteArray name(entry->d_name);
        if (name == "." || name == ".." || (hidden == HiddenNames::skipped && name.startsWith('.')))
            continue;
        if (const std::optional<QString> text = platform::fileNameText(name))
            names.append(*text);
        else if (notText)
            ++*notText;
    }
    return names;
}

} // namespace orvane::tools

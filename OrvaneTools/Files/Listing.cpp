#include "OrvaneTools/Files/Listing.h"

#include <QFile>

#include <dirent.h>

namespace orvane {

Expected<QStringList, platform::SystemError> folderNames(const QString &folder, HiddenNames hidden)
{
    DIR *directory = ::opendir(QFile::encodeName(folder).constData());
    if (!directory)
        return unexpected(platform::SystemError::last());
    QStringList names;
    while (const dirent *entry = ::readdir(directory)) {
        const QByteArray name(entry->d_name);
        if (name == "." || name == ".." || (hidden == HiddenNames::skipped && name.startsWith('.')))
            continue;
        names.append(QFile::decodeName(name));
    }
    ::closedir(directory);
    return names;
}

} // namespace orvane

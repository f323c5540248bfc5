#include "OrvaneTools/Files/Listing.h"

#include "Platform/FileNames.h"

#include <QFile>

#include <dirent.h>

namespace orvane::tools {

Expected<QStringList, platform::SystemError> folderNames(const QString &folder, HiddenNames hidden,
                                                         qint64 *notText)
{
    DIR *directory = ::opendir(QFile::encodeName(folder).constData());
    if (!directory)
        return unexpected(platform::SystemError::last());
    QStringList names;
    while (const dirent *entry = ::readdir(directory)) {
        const QByteArray name(entry->d_name);
        if (name == "." || name == ".." || (hidden == HiddenNames::skipped && name.startsWith('.')))
            continue;
        if (const std::optional<QString> text = platform::fileNameText(name))
            names.append(*text);
        else if (notText)
            ++*notText;
    }
    ::closedir(directory);
    return names;
}

} // namespace orvane::tools

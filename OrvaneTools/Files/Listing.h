// The names inside one folder, read with one directory listing: "." and ".." never, hidden names
// (those starting with ".") only when asked for. No order is promised. A name that is not UTF-8 is
// left out (its text would name another item, or none) and counted in `notText` when given.
#pragma once

#include "OrvaneCore/Expected.h"
#include "Platform/OpenFolder.h"
#include "Platform/SystemError.h"

#include <QString>
#include <QStringList>

namespace orvane::tools {

enum class HiddenNames { skipped, included };

Expected<QStringList, platform::SystemError> folderNames(const QString &folder, HiddenNames hidden,
                                                         qint64 *notText = nullptr);
// The same of an open folder, read through its descriptor (which is neither moved nor closed).
Expected<QStringList, platform::SystemError> folderNames(const platform::Folder &folder, HiddenNames hidden,
                                                         qint64 *notText = nullptr);

} // namespace orvane::tools

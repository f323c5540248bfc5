// The home folder a window test's run of the application makes its services in: the test's own
// temporary folder, with the desktop's data and settings folders inside it.
#pragma once

#include <QFile>
#include <QTemporaryDir>
#include <QtGlobal>

namespace orvane::testing {

inline void useTestHome(const QTemporaryDir &home)
{
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath(QStringLiteral(".local/share"))));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral(".config"))));
}

} // namespace orvane::testing

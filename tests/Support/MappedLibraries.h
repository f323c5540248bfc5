// The libraries a process maps whose file names hold any of the names asked for: what a start loaded.
#pragma once

#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace orvane::testing {

// From `maps`, this process's own unless another's (/proc/PID/maps) is named.
inline QStringList mappedLibraries(const QStringList &names,
                                   const QString &maps = QStringLiteral("/proc/self/maps"))
{
    QFile file(maps);
    if (!file.open(QIODevice::ReadOnly))
        return { QStringLiteral("(the maps cannot be read)") };
    QStringList found;
    for (const QByteArray &line : file.readAll().split('\n')) {
        const QString name = QFileInfo(QString::fromUtf8(line.mid(line.lastIndexOf(' ') + 1))).fileName();
        for (const QString &each : names)
            if (name.contains(each, Qt::CaseInsensitive) && !found.contains(name))
                found << name;
    }
    return found;
}

} // namespace orvane::testing

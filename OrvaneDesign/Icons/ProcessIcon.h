// The icon of the app a running process belongs to, by its id and the name it is shown under: the
// desktop entry whose icon stands for it, drawn through SystemIcon ("image://systemicon/app/<id>").
// Looked up in order: the entry found before for this process under the same name; the entry whose
// program the process runs, when the entry is named as the process; the entry found before
// for the name; none for a name known to have no entry; the installed entry named so, or whose
// program has that file name. Drawing asks for every process of a list on each redraw, so the
// answers are kept: by process (emptied whole once more than 511 are held), by name, and the names
// without an entry. Main thread only.
#pragma once

#include "Platform/DesktopApps.h"

#include <QHash>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

namespace orvane::design {

class ProcessIcon {
public:
    struct Lookups {
        // The app whose program the process runs (DesktopAppIndex::owning); none for any other process.
        std::function<std::optional<platform::DesktopApp>(qint32 pid)> runningApp;
        std::function<platform::DesktopAppIndex()> installed;
    };

    static constexpr qsizetype processCacheLimit = 511;

    explicit ProcessIcon(Lookups lookups);
    // Over this machine's processes and installed apps.
    static ProcessIcon &shared();

    // The desktop id whose icon stands for the process, or none (the caller draws its own symbol).
    std::optional<QString> icon(qint32 pid, const QString &name);
    // The same as an image source for QML; empty for none.
    QString iconSource(qint32 pid, const QString &name);
    // The image source of a desktop entry's icon.
    static QString imageSource(const QString &desktopId);

private:
    Lookups m_lookups;
    QHash<qint32, std::pair<QString, QString>> m_byProcess; // pid → (name, desktop id)
    QHash<QString, QString> m_byName;
    QSet<QString> m_without;
};

} // namespace orvane::design

// The ready-made requests of the agent page's welcome: three fixed work starters about documents, and the
// noticed starters made from a few facts about this computer and the home folder (screenshots on the
// Desktop, a group of duplicate files, old installers, memory pressure). A refreshed noticed list keeps
// the places of the tiles that stay. Pure values; any thread.
#pragma once

#include "OrvaneSpec/Agent/Starter.h"
#include "OrvaneSpec/Health/VitalsSnapshot.h"
#include "OrvaneSpec/Library/LibraryRecords.h"

#include <QList>
#include <QString>

#include <optional>

namespace orvane::agentui {

struct NoticedFacts {
    int desktopScreenshots = 0;
    std::optional<DuplicateGroup> duplicates; // the first item is the copy that stays
    int oldInstallers = 0;
    quint64 oldInstallerBytes = 0;
    std::optional<VitalsSnapshot::Pressure> memoryPressure;
    bool operator==(const NoticedFacts &) const = default;
};

namespace starters {

// The three work starters, made once.
const QList<Starter> &work();
// Every noticed starter whose condition holds, in the fixed order; `home` is the home folder's path.
QList<Starter> allNoticed(const NoticedFacts &facts, const QString &home, const QLocale &locale = QLocale());
// The first three of allNoticed.
QList<Starter> noticed(const NoticedFacts &facts, const QString &home, const QLocale &locale = QLocale());
// A refreshed list that keeps the earlier order: tiles that stay keep their places, new kinds follow.
QList<Starter> merged(const std::optional<QList<Starter>> &previous, const QList<Starter> &fresh);
// The fresh versions of the earlier starters that remain, when some went away and a new kind came.
std::optional<QList<Starter>> survivors(const std::optional<QList<Starter>> &previous,
                                        const QList<Starter> &fresh);
// "Delete these N extra copies of duplicate files. …" and one line per extra copy.
QString duplicatesRequest(const QStringList &extraPaths, const QString &home,
                          const QLocale &locale = QLocale());

} // namespace starters

} // namespace orvane::agentui

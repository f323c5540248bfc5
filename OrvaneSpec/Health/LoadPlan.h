// What Balance the Load may touch in one reading: the user's busy background processes to move to
// the background band, idle apps holding much memory that may be offered for quitting, and the
// moved processes grouped by name for the account. Pure: it reads nothing from the machine.
#pragma once

#include "OrvaneCore/Enumeration.h"
#include "OrvaneSpec/Health/BalanceResults.h"
#include "OrvaneSpec/Health/LeftAlone.h"
#include "OrvaneSpec/Health/LoadReading.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvane {

struct LoadPlan {
    // When apps are offered: only while memory pressure is raised, whenever the user asked, never.
    ORVANE_MEMBER_ENUM(Quitting, underPressure, asked, never)

    static constexpr double movePercent = 20.0; // heavy from this processor share
    static constexpr quint64 quitBytes = 500ULL * 1048576; // offered from this much memory
    static constexpr double quitPercent = 10.0; // an app this busy is never offered
    static constexpr double idleMinutes = 30.0; // unused this long counts as idle
    static constexpr qsizetype maxMoves = 12;
    static constexpr qsizetype maxQuits = 4;

    QList<LoadProcess> moves; // busiest first, at most maxMoves
    QList<LoadProcess> already; // would be moved but already run in the background band
    QList<LoadApp> quits; // largest memory first, at most maxQuits

    LoadPlan() = default;
    LoadPlan(const LoadReading &reading, bool moving, Quitting quitting);

    static QList<LoadApp> quitsIn(const LoadReading &reading, Quitting quitting);
    // Why a process is never moved, whatever its load.
    using LeftAlone = orvane::LeftAlone;
    // The one rule of whose process it is and whether it may be eased: none when it may be moved.
    static std::optional<LeftAlone> leftAlone(const LoadProcess &process, const LoadReading &reading);
    // Why, as the words after "it " ("runs as another user, …").
    static QString leftAloneWords(LeftAlone why);
    // Every rule for moving except the heaviness threshold: no reason to leave it alone.
    static bool mayMove(const LoadProcess &process, const LoadReading &reading);
    // Every rule for offering an app, without the pressure condition and the cap.
    static bool mayQuit(const LoadApp &app, const LoadReading &reading);
    // A program of the system's own folders; "/usr/local/" is the administrator's, not the system's.
    static bool isSystemPath(const QString &path);
    static bool isOwnApp(const QString &name, const QString &command, const QString &path);
    // One entry per distinct name, the largest summed share first.
    static QList<LoadBalanced::Moved> groupMoved(const QList<LoadProcess> &moved);
    // The words after "in the last ": "minute", "5 minutes", "45 minutes", "hour", "2 hours".
    static QString minutesText(double minutes);

    // Lower-cased names never moved: the desktop's own processes and the session's essential ones.
    static const QSet<QString> &systemNames();
    static const QStringList &systemPrefixes();
    // Lower-cased ids of the parts of the system desktop: never offered to quit, and never quit by a tool.
    static const QSet<QString> &systemBundles();

    bool operator==(const LoadPlan &) const = default;
};

size_t qHash(const LoadPlan &v, size_t seed = 0);

} // namespace orvane

// A made-up health history for a health record folder that holds none: eight days of quarter-hour
// points and the last twenty-five hours of minute points, on working hours only (8:00 to 19:59), quiet but
// for a heavier early afternoon (14:00 to 15:59) with memory pressure and one short processor spike
// yesterday at 15:30. Hours and days are read in the given time zone.
#pragma once

#include "OrvaneCore/Expected.h"
#include "OrvaneSpec/Health/HealthPoint.h"
#include "OrvaneSpec/Tools/ToolFailure.h"

#include <QDateTime>
#include <QTimeZone>
#include <qcoro/qcorotask.h>

namespace orvane::live {

struct FixtureHealth {
    struct Seeded {
        qint64 quarters = 0; // quarter-hour points stored
        qint64 minutes = 0; // minute points stored
        bool operator==(const Seeded &) const = default;
    };

    // The made-up points of one grain (`step` seconds) whose slots lie wholly between the two times,
    // oldest first; the first slot starts at the first multiple of the step (since 1970) not before `from`.
    static QList<HealthPoint> points(const QDateTime &from, const QDateTime &to, qint64 step,
                                     const QTimeZone &zone);

    // Stores the made-up points into the health record of `folder`, which must hold none, and folds the
    // record's log into its file.
    static QCoro::Task<Expected<Seeded, ToolFailure>> seed(QString folder, QDateTime now, QTimeZone zone);
};

} // namespace orvane::live

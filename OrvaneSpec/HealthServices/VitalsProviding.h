// The live readings of the machine, as the vitals models, the health recorder and the tools ask for
// them: one snapshot now, or a stream of snapshots at an interval that keeps only the newest.
#pragma once

#include "OrvaneSpec/Concurrency/Channel.h"
#include "OrvaneSpec/Health/VitalsSample.h"
#include "OrvaneSpec/Health/VitalsSnapshot.h"

#include <QList>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <memory>

namespace orvane {

class HealthRecordReading;

// The name under which the application holds its own keep-awake lock; the keep-awake readers
// recognise the application's own lock by it.
inline QString keepAwakeAssertionName()
{
    return QStringLiteral("Orvane is keeping this computer awake, as you asked");
}

class VitalsProviding {
public:
    virtual ~VitalsProviding() = default;

    // One full snapshot with the process tables.
    virtual QCoro::Task<VitalsSnapshot> snapshot() = 0;

    // What a subscriber's snapshots carry of the processes: no fresh process tables; fresh tables with
    // each process's resident size, the cheap figure, for what watches or records the processes; or
    // fresh tables with the processes' footprints, for a view that shows their memory at that moment.
    // Linux measures a footprint by walking the process's page tables, which costs more than all the
    // other figures together, and more the more memory the other programs have.
    enum class ProcessFigures { none, resident, footprints };
    // Snapshots every `every` (at least 0.1 s); the stream keeps only the newest one the reader has not
    // read, and ends when it is cancelled or dropped.
    virtual LatestValueStream<VitalsSnapshot> subscribe(std::chrono::milliseconds every,
                                                        ProcessFigures processes)
        = 0;
    LatestValueStream<VitalsSnapshot> subscribe(std::chrono::milliseconds every)
    {
        return subscribe(every, ProcessFigures::footprints);
    }

    // The pace of the health record's readings (with the process tables), taken for as long as the
    // application runs. The sampler serves a subscriber at this pace with the record's own readings.
    static constexpr std::chrono::seconds recordPace { 5 };

    // The short samples of the last 90 seconds, oldest first.
    virtual QCoro::Task<QList<VitalsSample>> recentSamples() = 0;

    // The health record, when there is one.
    virtual std::shared_ptr<HealthRecordReading> record() const = 0;
};

} // namespace orvane

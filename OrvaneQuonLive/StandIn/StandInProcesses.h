// The sandbox's stand-in for the process control of Balance the Load: a made-up 24 GiB computer with
// four performance and six efficiency cores running seventeen (busy) or fourteen (calm) processes and
// seven apps. Moving a process and quitting an app change that scene and add a line to its record,
// which is written whole to its file when the double is made and after each change.
#pragma once

#include "OrvaneCore/Enumeration.h"
#include "OrvaneCore/Mutex.h"
#include "OrvaneQuonLive/StandIn/RecordFile.h"
#include "OrvaneSpec/HealthServices/ProcessControl.h"
#include "Platform/VolumeSpace.h"

#include <QSet>
#include <QStringList>

namespace orvane::live {

class StandInProcesses final : public ProcessControl {
public:
    ORVANE_MEMBER_ENUM(Scene, busy, calm)

    struct Record {
        Scene scene = Scene::busy;
        QList<LoadProcess> processes; // in the seed's order
        QList<LoadApp> apps; // their memory and processor stay 0 here
        QStringList events; // "background ffmpeg 4211", "usual ffmpeg 4211", "quit Google Chrome"

        // The processes moved to the background ("ffmpeg 4211") and the apps quit, in order.
        QStringList backgrounded() const;
        QStringList quitApps() const;
        bool operator==(const Record &) const = default;
    };

    static constexpr qint32 ownPID = 880;
    static constexpr quint64 memoryTotal = 25'769'803'776; // 24 GiB
    static constexpr int performanceCores = 4;
    static constexpr int efficiencyCores = 6;
    static constexpr double batteryHealth = 0.91;
    static quint64 swapUsed(VitalsSnapshot::Pressure pressure);
    static VitalsSnapshot::Disk disk();

    static QList<LoadProcess> seedProcesses(Scene scene);
    static QList<LoadApp> seedApps(Scene scene);

    // `asksToSave`: names of apps that stay open when asked to quit.
    StandInProcesses(Scene scene, RecordFile file = {}, QSet<QString> asksToSave = {});

    Record recorded() const;

    QCoro::Task<std::optional<LoadReading>> readLoad(double seconds) override;
    QCoro::Task<std::optional<bool>> isInBackground(qint32 pid, quint64 started) override;
    QCoro::Task<Expected<Done, ProcessControlFailure>> setBackground(qint32 pid, quint64 started,
                                                                     bool into) override;
    QCoro::Task<bool> quitApp(LoadApp app) override;

    // The reading of the scene now, without waiting.
    LoadReading reading(double seconds) const;

private:
    RecordFile m_file;
    QSet<QString> m_asksToSave;
    Mutex<Record> m_record;
};

// The made-up Mac's start-up disk, for every reader of disk space in a sandbox, so that the Storage page
// and the health readings show one disk.
class StandInVolume final : public platform::VolumeSpaceReader {
public:
    std::optional<platform::VolumeCapacity> read(const QString &path) const override;
};

} // namespace orvane::live

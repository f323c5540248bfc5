// The health record as the history models read it, and as the settings keep it.
#pragma once

#include "OrvaneSpec/Health/HealthPoint.h"

#include <QDateTime>
#include <QList>
#include <qcoro/qcorotask.h>

#include <optional>

namespace orvane {

class HealthRecordReading {
public:
    virtual ~HealthRecordReading() = default;

    // The stored points from `from` (inclusive) to `to` (exclusive), coarse grains for the old part of
    // the range and finer ones after them, ordered by start.
    virtual QCoro::Task<QList<HealthPoint>> points(QDateTime from, QDateTime to) = 0;
    // The earliest start stored, none for an empty record.
    virtual QCoro::Task<std::optional<QDateTime>> firstDate() = 0;
};

class HealthRecordKeeping : public HealthRecordReading {
public:
    virtual QCoro::Task<void> startRecording() = 0;
    // Ends recording and writes the minute in progress.
    virtual QCoro::Task<void> stopRecording() = 0;
    virtual QCoro::Task<bool> isRecording() = 0;
    // Deletes the record's files and gives the bytes they held.
    virtual QCoro::Task<quint64> erase() = 0;
    virtual QCoro::Task<quint64> bytesOnDisk() = 0;
    // Whether the record's folder is kept out of backups; none when the platform does not say.
    virtual std::optional<bool> isExcludedFromBackup() const = 0;
};

} // namespace orvane

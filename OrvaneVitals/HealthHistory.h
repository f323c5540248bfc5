// The health record as the rest of the application reads and keeps it: ranges and the first date from
// the record, recording switched on and off through the recorder, the size on disk and erasing.
#pragma once

#include "OrvaneSpec/HealthServices/HealthRecordReading.h"
#include "OrvaneVitals/HealthRecord.h"
#include "OrvaneVitals/HealthRecorder.h"

#include <memory>

namespace orvane::vitals {

class HealthHistory final : public HealthRecordKeeping {
public:
    HealthHistory(std::shared_ptr<HealthRecord> record, std::shared_ptr<HealthRecorder> recorder);

    QCoro::Task<QList<HealthPoint>> points(QDateTime from, QDateTime to) override;
    QCoro::Task<std::optional<QDateTime>> firstDate() override;
    QCoro::Task<void> startRecording() override;
    QCoro::Task<void> stopRecording() override;
    QCoro::Task<bool> isRecording() override;
    // Drops the minute in progress, deletes the files and, when recording ran, records on into a new
    // empty record.
    QCoro::Task<quint64> erase() override;
    QCoro::Task<quint64> bytesOnDisk() override;
    std::optional<bool> isExcludedFromBackup() const override;

private:
    const std::shared_ptr<HealthRecord> m_record;
    const std::shared_ptr<HealthRecorder> m_recorder;
};

} // namespace orvane::vitals

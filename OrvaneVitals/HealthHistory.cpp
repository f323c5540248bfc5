/*
 * Hands each call to one of two shared objects: reading, sizes and deletion go to the record,
 * switching on and off to the recorder. Only erasing needs both, in a fixed order.
 */
#include "OrvaneVitals/HealthHistory.h"

namespace orvane::vitals {

HealthHistory::HealthHistory(std::shared_ptr<HealthRecord> record, std::shared_ptr<HealthRecorder> recorder)
    : m_record(std::move(record))
    , m_recorder(std::move(recorder))
{
}

QCoro::Task<QList<HealthPoint>> HealthHistory::points(QDateTime from, QDateTime to)
{
    co_return co_await m_record->points(std::move(from), std::move(to));
}

QCoro::Task<std::optional<QDateTime>> HealthHistory::firstDate()
{
    co_return co_await m_record->firstDate();
}

QCoro::Task<void> HealthHistory::startRecording()
{
    co_await m_recorder->start();
}

QCoro::Task<void> HealthHistory::stopRecording()
{
    co_await m_recorder->stop();
}

QCoro::Task<bool> HealthHistory::isRecording()
{
    co_return co_await m_recorder->isRecording();
}

QCoro::Task<quint64> HealthHistory::erase()
{
    // Asked first, because the recorder is halted next and the answer decides whether it starts
    // again.
    const bool wasRecording = co_await m_recorder->isRecording();
    // The halt comes before the deletion: a write arriving afterwards would open a new database
    // file.
    co_await m_recorder->halt();
    const quint64 bytes = co_await m_record->erase();
    if (wasRecording)
        co_await m_recorder->start();
    co_return bytes;
}

QCoro::Task<quint64> HealthHistory::bytesOnDisk()
{
    co_return co_await m_record->bytesOnDisk();
}

std::optional<bool> HealthHistory::isExcludedFromBackup() const
{
    return m_record->isExcludedFromBackup();
}

} // namespace orvane::vitals

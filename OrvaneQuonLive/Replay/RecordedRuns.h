// Recorded runs for tests and pictures: a file of JSON lines, one engine event per line, in the order the
// engine emitted them. The form is this application's own record of what an engine said, written with the
// JSON coding helpers; an `undone` line may carry the put-back's failure ("undoError": {"reason",
// "failures"}), which is what putting that run back answers.
#pragma once

#include "OrvaneCore/Expected.h"
#include "OrvaneSpec/Agent/EngineEvent.h"

#include <QString>

#include <optional>

namespace orvane::live {

struct RecordedRun {
    QUuid id;
    QList<EngineEvent> events; // everything up to and with the run's end: what a start plays
    QList<engineEvent::Undone> undone; // what putting it back put back, in order
    std::optional<UndoError> putBackFailure; // the failure putting it back answers, when it did not finish

    // The request of its first event, when that is the run's start.
    QString request() const;
};

// One line of the file (without its line break); an error sentence when the event has no such form.
Expected<QByteArray, QString> recordedLine(const EngineEvent &event,
                                           const std::optional<UndoError> &failure = std::nullopt);
// The runs of a file's text, in the order their first events come; the line number and the reason of the
// first line that cannot be read.
Expected<QList<RecordedRun>, QString> readRecordedRuns(const QByteArray &text);
Expected<QList<RecordedRun>, QString> readRecordedRunFile(const QString &path);

// Writes the events of runs to a file, a line each, as they come.
class RunRecorder {
public:
    explicit RunRecorder(QString path);

    // Appends one event; an error sentence when it could not be written.
    Expected<Done, QString> append(const EngineEvent &event,
                                   const std::optional<UndoError> &failure = std::nullopt);

    const QString &path() const { return m_path; }

private:
    QString m_path;
};

} // namespace orvane::live

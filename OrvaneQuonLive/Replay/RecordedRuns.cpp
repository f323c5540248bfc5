/*
 * Turns engine events into lines of JSON and back. For writing, RunRecorder::append has
 * recordedLine make one line and adds it to the end of its file. For reading, readRecordedRunFile
 * hands the whole text to readRecordedRuns, which gathers the lines by run id and keeps the undone
 * events apart from those a start plays. Both directions use the coders at the top, so a field
 * named there is written and read under the same key.
 */
#include "OrvaneQuonLive/Replay/RecordedRuns.h"

#include "OrvaneSpec/Json/Coding.h"

#include <QFile>

namespace orvane::json {

// The case values of each kind of event, under their field names; a case with one value keeps it under
// the name its record gives it.
#define ORVANE_RECORDED_CASE(Case, ...)                                                                      \
    template <> struct Coder<engineEvent::Case> : RecordCoder<engineEvent::Case> {                           \
        static auto fields()                                                                                 \
        {                                                                                                    \
            using C = engineEvent::Case;                                                                     \
            return std::tuple { __VA_ARGS__ };                                                               \
        }                                                                                                    \
    };

// The quoted names are the keys in the recorded files, so renaming one changes the file's form and
// files already written no longer match it. Renaming a member only needs its pointer here changed,
// with the key left alone.
ORVANE_RECORDED_CASE(RunStarted, field("request", &C::request))
ORVANE_RECORDED_CASE(PhaseEntered, field("phase", &C::phase))
ORVANE_RECORDED_CASE(Decided, field("decision", &C::decision))
ORVANE_RECORDED_CASE(Understood, field("chips", &C::chips))
ORVANE_RECORDED_CASE(Discovered, field("count", &C::count), field("sample", &C::sample))
ORVANE_RECORDED_CASE(ModelCallStarted, field("purpose", &C::purpose), field("inputTokens", &C::inputTokens))
ORVANE_RECORDED_CASE(ModelCallFinished, field("purpose", &C::purpose),
                     field("outputTokens", &C::outputTokens), field("milliseconds", &C::milliseconds))
ORVANE_RECORDED_CASE(PlanProposed, field("approach", &C::approach), field("steps", &C::steps))
ORVANE_RECORDED_CASE(PlanRevised, field("steps", &C::steps), field("reason", &C::reason))
ORVANE_RECORDED_CASE(ApprovalRequested, field("request", &C::request))
ORVANE_RECORDED_CASE(ApprovalResolved, field("id", &C::id), field("granted", &C::granted))
ORVANE_RECORDED_CASE(StepStarted, field("index", &C::index), field("tool", &C::tool),
                     field("summary", &C::summary), field("tier", &C::tier))
ORVANE_RECORDED_CASE(StepProgress, field("index", &C::index), field("done", &C::done),
                     field("total", &C::total))
ORVANE_RECORDED_CASE(StepFinished, field("index", &C::index), field("ok", &C::ok),
                     field("digest", &C::digest), field("changes", &C::changes),
                     field("milliseconds", &C::milliseconds))
ORVANE_RECORDED_CASE(StepSkipped, field("index", &C::index), field("reason", &C::reason))
// A result card of any kind, in the card's own form.
ORVANE_RECORDED_CASE(ResultCard, field("index", &C::index), field("card", &C::card))
ORVANE_RECORDED_CASE(DoorRefused, field("rule", &C::rule), field("detail", &C::detail))
ORVANE_RECORDED_CASE(RepairApplied, field("repair", &C::repair))
ORVANE_RECORDED_CASE(Verified, field("check", &C::check), field("passed", &C::passed))
ORVANE_RECORDED_CASE(Egress, field("entry", &C::entry))
ORVANE_RECORDED_CASE(AnswerDelta, field("text", &C::text))
ORVANE_RECORDED_CASE(RunFinished, field("receipt", &C::receipt))
ORVANE_RECORDED_CASE(Undone, field("changes", &C::changes))

#undef ORVANE_RECORDED_CASE

template <> struct Coder<EngineEvent> : RecordCoder<EngineEvent> {
    static auto fields()
    {
        // The time is the one field with a coding of its own, Since2001. ReplayEngine takes its
        // gaps from the differences between these times.
        return std::tuple { field("run", &EngineEvent::run), field("seq", &EngineEvent::seq),
                            field<Since2001>("at", &EngineEvent::at), field("lane", &EngineEvent::lane),
                            field("kind", &EngineEvent::kind) };
    }
};

// The changes already restored are not written with the failure; ReplayEngine::putBack fills them
// in from the run's undone events.
template <> struct Coder<UndoError> : RecordCoder<UndoError> {
    static auto fields()
    {
        return std::tuple { field("reason", &UndoError::reason), field("failures", &UndoError::failures) };
    }
};

} // namespace orvane::json

namespace orvane::live {

QString RecordedRun::request() const
{
    if (events.isEmpty())
        return {};
    // Gives null when the first event is of another kind, so a recording that begins midway has an
    // empty request.
    const auto *started = std::get_if<engineEvent::RunStarted>(&events.first().kind);
    return started ? started->request : QString();
}

// The failure is put beside the event's own fields as "undoError", not inside its kind. The reader
// can therefore decode the event first and look for the failure separately.
Expected<QByteArray, QString> recordedLine(const EngineEvent &event, const std::optional<UndoError> &failure)
{
    Expected<QJsonValue, json::CodingError> value = json::toJson(event);
    if (!value)
        return unexpected(value.error().sentence());
    QJsonObject object = value->toObject();
    if (failure) {
        Expected<QJsonValue, json::CodingError> written = json::toJson(*failure);
        if (!written)
            return unexpected(written.error().sentence());
        object.insert(QStringLiteral("undoError"), *written);
    }
    // The compact layout keeps the event on one line, which readRecordedRuns needs because it
    // splits the text at line breaks.
    return json::writeDocument(object, json::Layout::compact);
}

// All or nothing: the first line that fails ends the reading with its error, and the runs gathered
// before it are not returned.
Expected<QList<RecordedRun>, QString> readRecordedRuns(const QByteArray &text)
{
    QList<RecordedRun> runs;
    int number = 0;
    for (const QByteArray &raw : text.split('\n')) {
        ++number;
        // Trimming also drops the carriage return of a Windows line ending. The break that append
        // writes after each event leaves an empty last piece, which is skipped as blank.
        const QByteArray line = raw.trimmed();
        if (line.isEmpty())
            continue;
        const auto fail = [number](const QString &why) {
            return unexpected(QStringLiteral("Line %1: %2").arg(number).arg(why));
        };
        const Expected<QJsonValue, json::CodingError> value = json::readDocument(line);
        if (!value)
            return fail(value.error().sentence());
        const Expected<EngineEvent, json::CodingError> event = json::fromJson<EngineEvent>(*value);
        if (!event)
            return fail(event.error().sentence());

        // Looks through all the runs so far, not just the last, so lines of different runs may be
        // mixed; within each run the order of the file is kept.
        auto run = std::find_if(runs.begin(), runs.end(),
                                [&](const RecordedRun &r) { return r.id == event->run; });
        if (run == runs.end()) {
            runs.append(RecordedRun { event->run, {}, {}, std::nullopt });
            // Appending can move the list's storage, so the iterator is taken again.
            run = runs.end() - 1;
        }
        // An undone event goes to its own list because it belongs to putting the run back; among
        // the events it would be played as part of the start.
        if (const auto *undone = std::get_if<engineEvent::Undone>(&event->kind)) {
            run->undone.append(*undone);
            const QJsonValue failure = value->toObject().value(QStringLiteral("undoError"));
            // A null counts as no failure, like a missing key.
            if (!failure.isUndefined() && !failure.isNull()) {
                Expected<UndoError, json::CodingError> error = json::fromJson<UndoError>(failure);
                if (!error)
                    return fail(error.error().sentence());
                // When several undone lines of a run carry a failure, the last one stands.
                run->putBackFailure = *error;
            }
        } else {
            run->events.append(*event);
        }
    }
    return runs;
}

// The path appears only in the message for a file that does not open; an error in its content
// names just the line.
Expected<QList<RecordedRun>, QString> readRecordedRunFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return unexpected(
            QStringLiteral("The recorded runs in %1 could not be read: %2").arg(path, file.errorString()));
    return readRecordedRuns(file.readAll());
}

RunRecorder::RunRecorder(QString path)
    : m_path(std::move(path))
{
}

// The line is made before the file is opened, so an event that cannot be coded leaves the file
// untouched. The file is opened anew for each event, created if it is missing, and closed on
// return.
Expected<Done, QString> RunRecorder::append(const EngineEvent &event, const std::optional<UndoError> &failure)
{
    const Expected<QByteArray, QString> line = recordedLine(event, failure);
    if (!line)
        return unexpected(line.error());
    QFile file(m_path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return unexpected(
            QStringLiteral("The run could not be recorded in %1: %2").arg(m_path, file.errorString()));
    // The extra byte is the line break: a line of 120 bytes has to report 121 written.
    if (file.write(*line + '\n') != line->size() + 1)
        return unexpected(
            QStringLiteral("The run could not be recorded in %1: %2").arg(m_path, file.errorString()));
    return Done {};
}

} // namespace orvane::live

/*
 * Puts recorded system changes back and reports which steps worked. settingUndoPayload and
 * awakeStateJSON write values that putBack later reads, so member names and value kinds must agree
 * on both sides. replay walks the steps from last to first, and putBack picks one of three ways
 * from the shape of the payload. A step that fails stays in the report with its reason, and
 * settings and moved tasks are read back before success is claimed.
 */
#include "OrvaneTools/MacTools/SystemUndo.h"

#include "OrvaneCore/Wording.h"
#include "OrvaneSpec/Concurrency/Clock.h"
#include "OrvaneSpec/HealthServices/MacControl.h"
#include "OrvaneSpec/HealthServices/ProcessControl.h"
#include "OrvaneTools/MacTools/SettingWords.h"

#include <QUuid>

#include <algorithm>
#include <cmath>

namespace orvane::tools {

namespace {

using UndoOutcome = Expected<SystemUndo::Back, SystemUndo::NotBack>;

UndoOutcome undoNotBack(const QString &reason)
{
    return unexpected(SystemUndo::NotBack { reason });
}

} // namespace

QString sleepsAgainSentence()
{
    return QStringLiteral("Your computer sleeps as it usually does again.");
}

// The kind of the JSON value is the only record of the kind of the setting's value: putBack reads
// a boolean as a flag, a number as a level and a string as text. A level of 0.5 must therefore be
// stored as the number 0.5, not as the text "0.5".
JSONValue settingUndoPayload(MacSetting setting, const SettingValue &before)
{
    JSONValue value(before.asText().value_or(QString()));
    if (const auto flag = before.asFlag())
        value = JSONValue(*flag);
    else if (const auto level = before.asLevel())
        value = JSONValue(*level);
    return JSONValue::fromPairs({ { "setting", toString(setting) }, { "value", std::move(value) } });
}

// No state is written as null, which reads back as none and makes putBackAwake stop keeping the
// computer awake. Times are seconds with a fraction, so 1005 ms becomes 1.005; an open-ended state
// has no "until" member.
JSONValue awakeStateJSON(const std::optional<AwakeState> &state)
{
    if (!state)
        return JSONValue(nullptr);
    JSONValue::Object object;
    object.emplace(QStringLiteral("since"), JSONValue(double(state->since.toMSecsSinceEpoch()) / 1000));
    object.emplace(QStringLiteral("display"), JSONValue(state->display));
    if (state->until)
        object.emplace(QStringLiteral("until"), JSONValue(double(state->until->toMSecsSinceEpoch()) / 1000));
    return JSONValue(std::move(object));
}

std::optional<AwakeState> awakeStateFromJSON(const JSONValue &value)
{
    const auto since = value.member(QStringLiteral("since")).value_or(JSONValue()).numberValue();
    if (!since || !std::isfinite(*since))
        return std::nullopt;
    AwakeState state;
    // Rounding matters: 1.005 * 1000 comes out slightly below 1005 in a double, and cutting off
    // the fraction would give 1004 ms. The finite check has to come first, since llround gives no
    // usable result for infinity or NaN.
    state.since = QDateTime::fromMSecsSinceEpoch(std::llround(*since * 1000), Qt::UTC);
    const auto until = value.member(QStringLiteral("until")).value_or(JSONValue()).numberValue();
    if (until && std::isfinite(*until))
        state.until = QDateTime::fromMSecsSinceEpoch(std::llround(*until * 1000), Qt::UTC);
    state.display = value.member(QStringLiteral("display")).value_or(JSONValue()).boolValue().value_or(false);
    return state;
}

// A null clock is replaced by Clock::system(), held through an empty owner so that the shared
// pointer never deletes it. processes may be null, which putBackMoves answers with a refusal;
// control is used without a test and must be set.
SystemUndo::SystemUndo(std::shared_ptr<MacControl> control, std::shared_ptr<ProcessControl> processes,
                       std::shared_ptr<Clock> clock)
    : m_control(std::move(control))
    , m_processes(std::move(processes))
    , m_clock(clock ? std::move(clock) : std::shared_ptr<Clock>(std::shared_ptr<void>(), &Clock::system()))
{
}

// The steps are expected oldest first. If a level went from 20 to 50 and then to 80, the steps
// hold 20 and 50; going backwards sets 50 and then 20, whereas going forwards would end at 50.
QCoro::Task<UndoReport> SystemUndo::replay(QList<UndoStep> steps, Scope)
{
    UndoReport report;
    for (qsizetype i = steps.size() - 1; i >= 0; --i) {
        const UndoStep &step = steps[i];
        const auto *domain = std::get_if<undo::Domain>(&step);
        if (!domain || domain->record.domain != QLatin1String("system")) {
            // Prepending makes up for the backward walk: remaining keeps the order of steps, ready
            // for another replay, and failures lines up with it entry by entry.
            report.remaining.prepend(step);
            report.failures.prepend(QStringLiteral("That change isn't one of the computer's settings."));
            continue;
        }
        const UndoOutcome outcome = co_await putBack(domain->record.payload);
        if (!outcome) {
            report.remaining.prepend(step);
            report.failures.prepend(outcome.error().reason);
            continue;
        }
        Change change;
        change.id = QUuid::createUuid();
        change.kind = Change::Kind::setting;
        change.path = outcome->path;
        change.summary = outcome->said;
        report.restored.append(change);
    }
    co_return report;
}

// The first shape that fits wins: a "balance" array, then an "awake" member, then a setting with
// its value. "awake" is tested for presence alone, because a null there has a meaning of its own.
QCoro::Task<UndoOutcome> SystemUndo::putBack(JSONValue payload)
{
    if (const auto balance = payload.member(QStringLiteral("balance")); balance && balance->asArray()) {
        QStringList quit;
        if (const auto names = payload.member(QStringLiteral("quit")); names && names->asArray())
            for (const JSONValue &name : *names->asArray())
                if (const auto text = name.stringValue())
                    quit << *text;
        const UndoOutcome moved = co_await putBackMoves(*balance->asArray(), quit);
        co_return moved;
    }
    if (const auto awake = payload.member(QStringLiteral("awake"))) {
        const UndoOutcome kept = co_await putBackAwake(awakeStateFromJSON(*awake));
        co_return kept;
    }
    const auto name = payload.member(QStringLiteral("setting")).value_or(JSONValue()).stringValue();
    const auto setting = name ? fromString<MacSetting>(*name) : std::nullopt;
    const auto value = payload.member(QStringLiteral("value"));
    std::optional<SettingValue> old;
    if (value && value->boolValue())
        old = SettingValue::flag(*value->boolValue());
    else if (value && value->numberValue())
        old = SettingValue::level(*value->numberValue());
    else if (value && value->stringValue())
        old = SettingValue::text(*value->stringValue());
    if (setting && old) {
        const UndoOutcome put = co_await putBackSetting(*setting, *old);
        co_return put;
    }
    co_return undoNotBack(QStringLiteral("Orvane couldn't read how to put that back."));
}

QCoro::Task<UndoOutcome> SystemUndo::putBackSetting(MacSetting setting, SettingValue value)
{
    const QString name = lowerFirst(title(setting));
    const auto changed = co_await m_control->change(setting, value);
    if (!changed)
        co_return undoNotBack(
            changed.error().toolFailure(QStringLiteral("put ") + name + QStringLiteral(" back")).message);
    // A change the desktop took may need a moment to read back: up to 20 readings, 150 ms apart.
    for (int reading = 0; reading < 20; ++reading) {
        // The first reading comes without a wait, and the waits add up to about 3 seconds (20 ×
        // 150 ms). A failed reading counts as not there yet. The sentence is made from the value
        // read, not from the one asked for.
        const auto now = co_await m_control->setting(setting);
        if (now && now->matches(value))
            co_return Back { QStringLiteral("system:setting:") + toString(setting),
                             settingBackSentence(setting, *now) };
        co_await m_clock->sleep(std::chrono::milliseconds(150));
    }
    co_return undoNotBack(QStringLiteral("Orvane asked the system to put ") + name
                          + QStringLiteral(" back to ") + displayValue(setting, value)
                          + QStringLiteral(", but it doesn't read that way."));
}

QCoro::Task<UndoOutcome> SystemUndo::putBackAwake(std::optional<AwakeState> state)
{
    const QString path = QStringLiteral("system:awake");
    if (!state) {
        co_await m_control->stopKeepingAwake();
        const std::optional<AwakeState> still = co_await m_control->awakeState();
        if (still)
            co_return undoNotBack(
                QStringLiteral("The system still shows Orvane keeping this computer awake."));
        co_return Back { path, sleepsAgainSentence() };
    }
    const QDateTime now = m_clock->wallNow();
    // With less than a minute left the state counts as over: at 12:00:00 an end of 12:00:59 stops
    // it, while 12:01:00 starts it again. As the same now is used below, a timed restart asks for
    // at least 1 minute.
    if (state->until && *state->until < now.addSecs(60)) {
        co_await m_control->stopKeepingAwake();
        co_return Back { path, sleepsAgainSentence() };
    }
    AwakeRequest request;
    // The end is restored, not the original length: at 14:30 an end of 15:00 gives 30 minutes. For
    // an open-ended state minutes is left untouched.
    if (state->until)
        request.minutes = double(now.msecsTo(*state->until)) / 60'000;
    request.display = state->display;
    const auto kept = co_await m_control->keepAwake(request);
    if (!kept)
        co_return undoNotBack(QStringLiteral("Orvane couldn't keep this computer awake again."));
    const std::optional<AwakeState> keptNow = co_await m_control->awakeState();
    if (!keptNow)
        co_return undoNotBack(QStringLiteral("The system doesn't show this computer kept awake again."));
    co_return Back { path, QStringLiteral("Your computer is kept awake again, as before.") };
}

// One task still in the background fails the whole step, even if others have moved, so another
// replay of the step goes through all its entries again.
QCoro::Task<UndoOutcome> SystemUndo::putBackMoves(JSONValue::Array entries, QStringList quit)
{
    if (!m_processes)
        co_return undoNotBack(QStringLiteral(
            "Orvane can't reach the background tasks in this copy, so they stay where they are."));
    qint64 back = 0;
    QStringList stillBackground;
    for (const JSONValue &entry : entries) {
        const auto keyText = entry.member(QStringLiteral("key")).value_or(JSONValue()).stringValue();
        const auto key = keyText ? parseProcessKey(*keyText) : std::nullopt;
        if (!key)
            continue;
        const QString name = entry.member(QStringLiteral("name"))
                                 .value_or(JSONValue())
                                 .stringValue()
                                 .value_or(QStringLiteral("a task"));
        const auto moved = co_await m_processes->setBackground(key->first, key->second, false);
        if (!moved) {
            // A task that has ended is not counted; one the system would not move (not allowed) is named
            // as still in the background, never passed off as ended.
            if (!moved.error().isGone())
                stillBackground << name;
            continue;
        }
        // A task whose state cannot be read after the move counts neither as back nor as still in
        // the background.
        const auto inBackground = co_await m_processes->isInBackground(key->first, key->second);
        if (!inBackground)
            continue;
        if (*inBackground)
            stillBackground << name;
        else
            ++back;
    }
    if (!stillBackground.isEmpty()) {
        stillBackground.removeDuplicates();
        std::sort(stillBackground.begin(), stillBackground.end());
        co_return undoNotBack(QStringLiteral("The system still runs ") + nameList(stillBackground, 12)
                              + QStringLiteral(" in the background."));
    }
    QString sentence;
    const qint64 all = entries.size();
    // Zero is tested first, so an empty list gets this sentence instead of passing for "all back".
    // With three entries, two back and one ended, the last branch says that 2 tasks are back and
    // the others have ended.
    if (back == 0)
        sentence = QStringLiteral("The background tasks have ended, so there was nothing to put back.");
    else if (back == all && back == 1)
        sentence = QStringLiteral("Your background task is back at its usual priority.");
    else if (back == all)
        sentence = QStringLiteral("Your ") + QString::number(back)
            + QStringLiteral(" background tasks are back at their usual priority.");
    else
        sentence = groupedNumber(back)
            + (back == 1 ? QStringLiteral(" background task is back at its")
                         : QStringLiteral(" background tasks are back at their"))
            + QStringLiteral(" usual priority; the others have ended.");
    // The names in quit are not opened again here; the sentence just tells the user that they stay
    // closed.
    if (!quit.isEmpty())
        sentence += QLatin1Char(' ') + nameList(quit, 12)
            + (quit.size() == 1 ? QStringLiteral(" stays") : QStringLiteral(" stay"))
            + QStringLiteral(" closed.");
    co_return Back { QStringLiteral("system:balance"), sentence };
}

} // namespace orvane::tools

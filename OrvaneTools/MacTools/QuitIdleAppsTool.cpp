/*
 * Quits the apps a call names by process key and builds the words and the record that go with it.
 * Planning and running both begin in chooseApps, which holds every key against a fresh load
 * reading, so an app that was closed or used between the two drops out at the run. The run then
 * takes one more reading for the figures before, quits the apps one after another and packs what
 * happened into an outcome that travels as JSON. The step functions work the other way round: from
 * a list of apps they build the call whose keys chooseApps later reads back.
 */
#include "OrvaneTools/MacTools/QuitIdleAppsTool.h"

#include "OrvaneCore/Wording.h"
#include "OrvaneSpec/Health/BalanceResultsJson.h"
#include "OrvaneSpec/Health/HealthScoreJson.h"
#include "OrvaneSpec/Health/LoadPlan.h"
#include "OrvaneSpec/HealthServices/ProcessControl.h"
#include "OrvaneTools/Wording/Arguments.h"

#include <QUuid>

#include <algorithm>
#include <limits>

namespace orvane::tools {

namespace {

// The spec, the reading of the arguments and the compiled step share these two names. Were they
// spelled apart, the call that askFirstStep builds could stop matching what chooseApps looks for.
const QString quitAppsParameter = QStringLiteral("apps");
const QString quitIdleAppsName = QStringLiteral("quit_idle_apps");

// Serves the plan and the result alike. Each call draws a new random id, so the planned and the
// reported change for one app have different ids and can be matched only by their other fields.
Change quitChange(const LoadApp &app)
{
    Change change;
    change.id = QUuid::createUuid();
    change.kind = Change::Kind::quit;
    change.path = app.bundle;
    change.summary = QStringLiteral("Quit ") + app.name;
    return change;
}

// Used for the apps that quit and for those still open. The values are given by position, so their
// order has to follow the declaration of Closed.
LoadBalanced::Closed quitClosed(const LoadApp &app)
{
    return LoadBalanced::Closed { app.name, app.bundle, app.memoryBytes, app.unusedMinutes };
}

QStringList quitNames(const QList<LoadBalanced::Closed> &apps)
{
    QStringList names;
    for (const LoadBalanced::Closed &app : apps)
        names << app.name;
    return names;
}

// The count is unsigned, so it is capped at the largest signed 64-bit value, 9223372036854775807,
// before it is worded. A larger count reads as that figure instead of wrapping to a negative one.
QString quitMemory(quint64 bytes)
{
    return byteCountText(std::min<quint64>(bytes, quint64(std::numeric_limits<qint64>::max())),
                         ByteCountStyle::memory);
}

// Empty when the value cannot be converted, which lets toJSON give up as a whole.
template <typename T> std::optional<JSONValue> quitJSON(const T &value)
{
    const auto json = json::toJson(value);
    if (!json)
        return std::nullopt;
    return JSONValue::fromJson(*json);
}

} // namespace

// All or nothing: one part that fails to convert turns the whole outcome into null, so a reader
// never meets an object that lacks one of the three required parts.
JSONValue QuitIdleAppsOutcome::toJSON() const
{
    const auto before_ = quitJSON(before);
    const auto quit_ = quitJSON(quit);
    const auto stillOpen_ = quitJSON(stillOpen);
    if (!before_ || !quit_ || !stillOpen_)
        return JSONValue(nullptr);
    QList<std::pair<QString, JSONValue>> pairs { { QStringLiteral("before"), *before_ },
                                                 { QStringLiteral("quit"), *quit_ },
                                                 { QStringLiteral("stillOpen"), *stillOpen_ } };
    if (health) {
        const auto health_ = quitJSON(*health);
        if (!health_)
            return JSONValue(nullptr);
        pairs.append({ QStringLiteral("health"), *health_ });
    }
    return JSONValue::fromPairs(pairs);
}

std::optional<QuitIdleAppsOutcome> QuitIdleAppsOutcome::fromJSON(const JSONValue &value)
{
    if (!value.asObject())
        return std::nullopt;
    QuitIdleAppsOutcome outcome;
    // A missing key is read as JSON null, so missing and malformed parts take the same path and
    // the typed parse alone decides whether they pass.
    const auto member = [&](const char *key) {
        return value.member(QString::fromLatin1(key)).value_or(JSONValue(nullptr)).toJson();
    };
    const auto before = json::fromJson<LoadBalanced::Figures>(member("before"));
    const auto quit = json::fromJson<QList<LoadBalanced::Closed>>(member("quit"));
    const auto stillOpen = json::fromJson<QList<LoadBalanced::Closed>>(member("stillOpen"));
    if (!before || !quit || !stillOpen)
        return std::nullopt;
    outcome.before = *before;
    outcome.quit = *quit;
    outcome.stillOpen = *stillOpen;
    // The key is looked up first because absent and unreadable differ here: an absent one leaves
    // the health empty, an unreadable one fails the whole read.
    if (value.member(QStringLiteral("health"))) {
        const auto health = json::fromJson<HealthScore::Reading>(member("health"));
        if (!health)
            return std::nullopt;
        outcome.health = *health;
    }
    return outcome;
}

// chooseApps parses each call against the spec built here, so a change to the parameter also
// changes which calls are accepted. The arguments go by position, and neighbours of the same type,
// such as the flags, can be swapped without an error.
QuitIdleAppsTool::QuitIdleAppsTool(std::shared_ptr<ProcessControl> control)
    : m_spec(
        quitIdleAppsName, QStringLiteral("system"),
        QStringLiteral("Quit apps the user has not used for a while that hold a lot of memory, each the way "
                       "its own Quit command does. Asks first."),
        QStringLiteral("Quit apps you aren't using"),
        { ToolParameter { quitAppsParameter,
                          QStringLiteral("The apps to quit, as this run listed them"),
                          ParameterRole::text,
                          false,
                          true,
                          false,
                          {} } },
        { Effect::controls }, RiskTier::destructive, Provenance::personal, false,
        { "memory", "ram", "not using", "unused", "idle", "balance", "speed up", "faster", "slow",
          "optimi*" },
        {}, {}, std::nullopt)
    , m_control(std::move(control))
{
}

// Gives the apps that may be quit at this moment, in the order of the keys. Apps that are gone or
// were used since only drop out, while a protected app fails the whole call.
QCoro::Task<Expected<QList<LoadApp>, ToolFailure>> QuitIdleAppsTool::chooseApps(ToolCall call)
{
    const auto arguments = Arguments::make(call, m_spec);
    if (!arguments)
        co_return unexpected(arguments.error());
    const auto keys = arguments->textList(quitAppsParameter);
    if (!keys)
        co_return unexpected(keys.error());
    // Without a reading no key can be matched or checked, so the call ends here before anything is
    // quit.
    const std::optional<LoadReading> reading = co_await m_control->readLoad(0);
    if (!reading)
        co_return unexpected(ToolFailure {
            ToolFailure::Kind::transient,
            QStringLiteral("The system didn't say which apps are open just now, so none was quit.") });
    QList<LoadApp> chosen;
    for (const QString &key : *keys) {
        const auto found = std::find_if(reading->apps.cbegin(), reading->apps.cend(),
                                        [&](const LoadApp &app) { return app.id() == key; });
        if (found == reading->apps.cend())
            continue; // it has quit meanwhile
        const LoadApp &app = *found;
        // Judged on the fresh reading, since an app that was idle when it was listed may be in
        // front by now. The path test covers /System/Library/CoreServices/Finder.app, for example,
        // but not /System/Applications/Mail.app. The bundle identifier is lowered because the
        // lookup is by exact text.
        const bool refused = app.isFront || app.pid == reading->orvane
            || LoadPlan::isOwnApp(app.name, app.name, app.bundle)
            || app.bundle.startsWith(u"/System/Library/")
            || (app.bundleIdentifier && LoadPlan::systemBundles().contains(app.bundleIdentifier->toLower()));
        // One such app refuses the call even when the others would pass. This comes before the
        // idle test, so a front app is refused by name rather than dropped silently.
        if (refused)
            co_return unexpected(
                ToolFailure { ToolFailure::Kind::refused,
                              app.name + QStringLiteral(" is not an app Orvane quits to free memory.") });
        // An app whose unused time is unknown is left out, as if it were in use. Exactly
        // idleMinutes is enough to count as idle.
        if (app.unusedMinutes && *app.unusedMinutes >= LoadPlan::idleMinutes)
            chosen << app;
    }
    // Reached when the call named no app, or when each one named has closed, was used since or has
    // no known unused time. Callers can therefore rely on a successful list having at least one
    // app.
    if (chosen.isEmpty())
        co_return unexpected(ToolFailure {
            ToolFailure::Kind::precondition,
            QStringLiteral(
                "The apps Orvane offered to quit are closed already, or you have used them since.") });
    co_return chosen;
}

QCoro::Task<Expected<QList<Change>, ToolError>> QuitIdleAppsTool::planCall(ToolCall call, ToolContext)
{
    const auto apps = co_await chooseApps(std::move(call));
    if (!apps)
        co_return unexpected(apps.error());
    QList<Change> changes;
    for (const LoadApp &app : *apps)
        changes << quitChange(app);
    co_return changes;
}

// Chooses again instead of relying on the plan, because time may have passed between the two.
QCoro::Task<Expected<ToolResult, ToolError>> QuitIdleAppsTool::runCall(ToolCall call, ToolContext)
{
    const auto apps = co_await chooseApps(std::move(call));
    if (!apps)
        co_return unexpected(apps.error());
    QuitIdleAppsOutcome outcome;
    // Taken after the choosing and before the first quit, so the figures still include the apps
    // about to close. When it fails, the figures keep their defaults and the quitting goes on.
    const std::optional<LoadReading> reading = co_await m_control->readLoad(0);
    if (reading) {
        outcome.before = LoadBalanced::Figures::fromReading(*reading);
        if (reading->thermal)
            outcome.health = HealthScore::Reading::fromLoad(*reading);
    }
    ToolResult result;
    for (const LoadApp &app : *apps) {
        // The apps are quit in turn, each awaited before the next. One that stays open does not
        // stop the rest, and it is reported as still open without being listed as a change.
        const bool closed = co_await m_control->quitApp(app);
        if (closed) {
            outcome.quit << quitClosed(app);
            result.changes << quitChange(app);
        } else {
            outcome.stillOpen << quitClosed(app);
        }
    }
    // With Mail closed and Notes not, the digest reads "Quit Mail. Notes is still open: it may be
    // asking about unsaved work." At least one app was chosen, so there is at least one sentence.
    QStringList sentences;
    if (!outcome.quit.isEmpty())
        sentences << QStringLiteral("Quit ") + nameList(quitNames(outcome.quit), 12) + QLatin1Char('.');
    if (outcome.stillOpen.size() == 1)
        sentences << outcome.stillOpen.first().name
                + QStringLiteral(" is still open: it may be asking about unsaved work.");
    else if (outcome.stillOpen.size() > 1)
        sentences << nameList(quitNames(outcome.stillOpen), 12)
                + QStringLiteral(" are still open: they may be asking about unsaved work.");
    result.digest = sentences.join(QLatin1Char(' '));
    // The record is left even when no app closed, so it also tells of a run that achieved nothing.
    result.records = { Records { recordKind(), { outcome.toJSON() } } };
    co_return result;
}

QString QuitIdleAppsTool::stepSentence(const QList<LoadApp> &apps)
{
    QStringList names;
    for (const LoadApp &app : apps)
        names << app.name;
    return QStringLiteral("Quit ") + nameList(names, 12);
}

QString QuitIdleAppsTool::stepConfirm(const QList<LoadApp> &apps)
{
    if (apps.size() == 1)
        return QStringLiteral("Quit ") + apps.first().name;
    return QStringLiteral("Quit ") + QString::number(apps.size()) + QStringLiteral(" Apps");
}

CompiledStep QuitIdleAppsTool::askFirstStep(const QList<LoadApp> &apps, const LoadReading &reading)
{
    // These are the same ids that chooseApps compares with its own reading. An app whose id is no
    // longer found there is passed over.
    JSONValue::Array keys;
    for (const LoadApp &app : apps)
        keys.append(JSONValue(app.id()));
    CompiledStep step;
    step.call = ToolCall { quitIdleAppsName, { { quitAppsParameter, JSONValue(std::move(keys)) } } };
    step.sentence = stepSentence(apps);
    step.asks = false;
    step.reason = stepReason(apps, reading);
    step.confirm = stepConfirm(apps);
    step.noSkips = true;
    step.waitsWhenAlone = true;
    return step;
}

QString QuitIdleAppsTool::stepReason(const QList<LoadApp> &apps, const LoadReading &reading)
{
    QString reason;
    // Under normal pressure the reason starts directly with the unused apps. Critical pressure is
    // worded as "short", any other raised level as "tight".
    if (reading.pressure != VitalsSnapshot::Pressure::normal)
        reason = QStringLiteral("Memory is ")
            + (reading.pressure == VitalsSnapshot::Pressure::critical ? QStringLiteral("short")
                                                                      : QStringLiteral("tight"))
            + QStringLiteral(": ") + quitMemory(reading.memoryUsed) + QStringLiteral(" of ")
            + quitMemory(reading.memoryTotal) + QStringLiteral(" is in use. ");
    // The smallest unused time is kept because the sentence speaks for all the apps at once: with
    // 45, 90 and 200 minutes only "the last 45 minutes" is true of each. Apps without a time are
    // skipped, and idleMinutes stands in when none has one.
    quint64 total = 0;
    std::optional<double> fewest;
    for (const LoadApp &app : apps) {
        total += app.memoryBytes;
        if (app.unusedMinutes && (!fewest || *app.unusedMinutes < *fewest))
            fewest = app.unusedMinutes;
    }
    if (apps.size() == 1)
        return reason + QStringLiteral("You haven't used ") + apps.first().name
            + QStringLiteral(" in the last ")
            + LoadPlan::minutesText(apps.first().unusedMinutes.value_or(LoadPlan::idleMinutes))
            + QStringLiteral(", and it holds ") + quitMemory(total)
            + QStringLiteral(". It saves your work or asks about it, as when you quit it yourself.");
    return reason + QStringLiteral("You haven't used these in the last ")
        + LoadPlan::minutesText(fewest.value_or(LoadPlan::idleMinutes))
        + QStringLiteral(", and together they hold ") + quitMemory(total)
        + QStringLiteral(". Each saves your work or asks about it, as when you quit it yourself.");
}

} // namespace orvane::tools

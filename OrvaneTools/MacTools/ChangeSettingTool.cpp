#include "OrvaneTools/MacTools/ChangeSettingTool.h"

#include "OrvaneCore/Wording.h"
#include "OrvaneSpec/Concurrency/Clock.h"
#include "OrvaneSpec/HealthServices/MacControl.h"
#include "OrvaneTools/MacTools/SettingWords.h"
#include "OrvaneTools/MacTools/SystemUndo.h"
#include "OrvaneTools/Wording/Arguments.h"

#include <QUuid>

#include <cmath>

namespace orvane::tools {

namespace {

const QString changeSettingSettingParameter = QStringLiteral("setting");
const QString changeSettingValueParameter = QStringLiteral("value");

ToolSpec changeSettingSpec()
{
    QStringList names;
    for (const MacSetting setting : allCases<MacSetting>())
        names << toString(setting);
    const ToolParameter setting { changeSettingSettingParameter,
                                  QStringLiteral("Which setting"),
                                  ParameterRole::text,
                                  false,
                                  false,
                                  false,
                                  names };
    const ToolParameter value { changeSettingValueParameter,
                                QStringLiteral(
                                    "What it becomes: true or false, a number, +10 or -10 from now, a "
                                    "word, a file's path or an app's name"),
                                ParameterRole::text,
                                false,
                                false,
                                false,
                                {} };
    return ToolSpec(
        QStringLiteral("change_setting"), QStringLiteral("system"),
        QStringLiteral("Change one of this computer's settings to a value, and read it back from the "
                       "system: appearance (Dark or Light Mode), volume, mute, Wi-Fi, wallpaper, the "
                       "Dock, the file manager's views, screenshots."),
        QStringLiteral("Change a setting"), { setting, value }, { Effect::controls },
        RiskTier::reversibleWrite, Provenance::personal, false, {}, {}, {}, std::nullopt);
}

// What a call asks: the setting, the value wanted and the value it has now (none when unreadable).
struct ChangeSettingCall {
    MacSetting setting = MacSetting::appearance;
    SettingValue requested;
    std::optional<SettingValue> before;
};

QCoro::Task<Expected<ChangeSettingCall, ToolFailure>>
readChangeSettingCall(const ToolCall &call, const ToolSpec &spec, MacControl &control, QString home)
{
    const auto arguments = Arguments::make(call, spec);
    if (!arguments)
        co_return unexpected(arguments.error());
    const auto name = arguments->requiredText(changeSettingSettingParameter);
    if (!name)
        co_return unexpected(name.error());
    const auto setting = fromString<MacSetting>(*name);
    if (!setting)
        co_return unexpected(ToolFailure { ToolFailure::Kind::invalid,
                                           *name + QStringLiteral(" is not a setting Orvane changes.") });
    const auto text = arguments->requiredText(changeSettingValueParameter);
    if (!text)
        co_return unexpected(text.error());
    ChangeSettingCall read;
    read.setting = *setting;
    read.before = co_await control.setting(*setting);
    const auto requested
        = co_await requestedSettingValue(*setting, text->trimmed(), read.before, control, std::move(home));
    if (!requested)
        co_return unexpected(requested.error());
    read.requested = *requested;
    co_return read;
}

Change settingChange(MacSetting setting, const SettingValue &value, bool done)
{
    Change change;
    change.id = QUuid::createUuid();
    change.kind = Change::Kind::setting;
    change.path = QStringLiteral("system:setting:") + toString(setting);
    change.summary = settingChangeSentence(setting, value, done);
    change.item = ItemReference { QStringLiteral("system"), QStringLiteral("setting"),
                                  toString(setting) + QLatin1Char('=') + value.description() };
    return change;
}

// The value a change's id names: "true" or "false" a flag, a number a level for the two level settings,
// anything else a text.
SettingValue settingValueOfText(MacSetting setting, const QString &text)
{
    if (text == QLatin1String("true") || text == QLatin1String("false"))
        return SettingValue::flag(text == QLatin1String("true"));
    if (setting == MacSetting::volume || setting == MacSetting::dockSize)
        if (const auto number = parseDecimal(QStringView(text)); number && std::isfinite(*number))
            return SettingValue::level(*number);
    return SettingValue::text(text);
}

ToolFailure didNotTake(const QString &actionWords, const QString &shown)
{
    return ToolFailure { ToolFailure::Kind::transient,
                         QStringLiteral("Orvane asked the system to ") + actionWords
                             + QStringLiteral(", but the system still reports ") + shown
                             + QStringLiteral(", so it didn't take.") };
}

} // namespace

ChangeSettingTool::ChangeSettingTool(std::shared_ptr<MacControl> control, std::chrono::milliseconds settle,
                                     std::shared_ptr<Clock> clock, CancellationFlag cancel)
    : m_spec(changeSettingSpec())
    , m_control(std::move(control))
    , m_settle(settle)
    , m_clock(clock ? std::move(clock) : std::shared_ptr<Clock>(std::shared_ptr<void>(), &Clock::system()))
    , m_cancel(std::move(cancel))
{
}

QCoro::Task<Expected<QList<Change>, ToolError>> ChangeSettingTool::planCall(ToolCall call,
                                                                            ToolContext context)
{
    const auto read
        = co_await readChangeSettingCall(call, m_spec, *m_control, context.scope.home.toLocalFile());
    if (!read)
        co_return unexpected(read.error());
    co_return QList<Change> { settingChange(read->setting, read->requested, false) };
}

QCoro::Task<Expected<ToolResult, ToolError>> ChangeSettingTool::runCall(ToolCall call, ToolContext context)
{
    const auto read
        = co_await readChangeSettingCall(call, m_spec, *m_control, context.scope.home.toLocalFile());
    if (!read)
        co_return unexpected(read.error());
    const MacSetting setting = read->setting;
    const SettingValue requested = read->requested;
    const std::optional<SettingValue> before = read->before;
    const QString actionWords = lowerFirst(settingChangeSentence(setting, requested, false));

    ToolResult result;
    if (before && before->matches(requested)) {
        result.digest = settingAlreadySentence(setting, *before);
        result.rich
            = RichResult::settings(SettingsChanged { { settingsRow(setting, *before, std::nullopt) } });
        co_return result;
    }

    const MacControl::Outcome changed = co_await m_control->change(setting, requested);
    if (!changed)
        co_return unexpected(changed.error().toolFailure(actionWords));

    // The desktop may take a moment: read again every 0.15 s until it shows the value or the settle
    // time is over; a cancelled wait still gets one more reading, which is judged.
    const Clock::MonotonicTime start = m_clock->monotonicNow();
    std::optional<SettingValue> readBack = co_await m_control->setting(setting);
    while (!readBack || !readBack->matches(requested)) {
        if (m_clock->monotonicNow() - start >= m_settle || m_cancel.isCancelled())
            break;
        const bool slept = co_await m_clock->sleep(std::chrono::milliseconds(150), m_cancel);
        readBack = co_await m_control->setting(setting);
        if (!slept)
            break;
    }

    if (!readBack)
        co_return unexpected(didNotTake(actionWords, QStringLiteral("nothing Orvane can read")));
    if (!readBack->matches(requested)) {
        // It moved, but not to what was asked: the value before is asked for again, come what may.
        if (before && !before->matches(*readBack)) {
            const MacControl::Outcome restored = co_await m_control->change(setting, *before);
            Q_UNUSED(restored);
        }
        co_return unexpected(didNotTake(actionWords, displayValue(setting, *readBack)));
    }

    result.digest = settingNowSentence(setting, *readBack, before);
    if (before)
        result.undo
            = { undo::Domain { DomainUndo { QStringLiteral("system"), settingPutBackSummary(setting, *before),
                                            settingUndoPayload(setting, *before) } } };
    else
        result.digest += QStringLiteral(" What it was before couldn't be read, so Undo can't put it back.");
    result.changes = { settingChange(setting, *readBack, true) };
    result.rich = RichResult::settings(SettingsChanged { { settingsRow(setting, *readBack, before) } });
    co_return result;
}

QCoro::Task<QStringList> ChangeSettingTool::recheck(QList<Change> changes)
{
    QStringList sentences;
    for (const Change &change : changes) {
        if (!change.item || change.item->kind != QStringLiteral("setting"))
            continue;
        const QString &id = change.item->id;
        const qsizetype equals = id.indexOf(QLatin1Char('='));
        if (equals < 0)
            continue;
        const auto setting = fromString<MacSetting>(id.left(equals));
        if (!setting)
            continue;
        const SettingValue expected = settingValueOfText(*setting, id.mid(equals + 1));
        const std::optional<SettingValue> now = co_await m_control->setting(*setting);
        if (!now || !now->matches(expected))
            sentences << title(*setting) + QStringLiteral(" reads ")
                    + (now ? displayValue(*setting, *now) : QStringLiteral("nothing"))
                    + QStringLiteral(", not ") + displayValue(*setting, expected) + QLatin1Char('.');
    }
    co_return sentences;
}

} // namespace orvane::tools

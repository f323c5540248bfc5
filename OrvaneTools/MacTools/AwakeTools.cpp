/*
 * Holds the computer awake or releases the hold at the agent's request, and words what came of it.
 * Both runs follow one path through the shared MacControl: read the state, act, read the state
 * again, and let that last reading decide between a result and a failure. The first reading
 * becomes the content of the undo step, so it has to be taken before the act. Planning and running
 * a keep-awake call go through the same argument check, so the same limits apply to both. The
 * rechecks look only at the present state, not at the changes handed to them.
 */
#include "OrvaneTools/MacTools/AwakeTools.h"

#include "OrvaneSpec/Health/AwakeState.h"
#include "OrvaneSpec/HealthServices/MacControl.h"
#include "OrvaneSpec/Json/JsonText.h"
#include "OrvaneTools/MacTools/SettingWords.h"
#include "OrvaneTools/MacTools/SystemUndo.h"
#include "OrvaneTools/Wording/Arguments.h"
#include "OrvaneTools/Wording/ToolWording.h"

#include <QFileInfo>
#include <QUuid>

#include <cmath>

namespace orvane::tools {

namespace {

// These names are used both to declare the parameters in the spec and to look them up in
// request(), so the two places cannot drift apart.
const QString awakeMinutesParameter = QStringLiteral("minutes");
const QString awakeDisplayParameter = QStringLiteral("display");
const QString awakeDownloadParameter = QStringLiteral("download");
// Shared wording: the planned and the reported change of letting go, and the undo label of a
// keep-awake run that found no hold before it.
const QString awakeLetSleepSummary = QStringLiteral("Let this computer sleep again");

// Both tools get the same effect, risk tier and provenance from here; only name, phrase, title and
// parameters differ.
ToolSpec awakeToolSpec(const char *name, const char *phrase, const char *toolTitle,
                       QList<ToolParameter> parameters)
{
    return ToolSpec(QString::fromUtf8(name), QStringLiteral("system"), QString::fromUtf8(phrase),
                    QString::fromUtf8(toolTitle), std::move(parameters), { Effect::controls },
                    RiskTier::reversibleWrite, Provenance::personal, false, {}, {}, {}, std::nullopt);
}

// The path is the same for holding and letting go, and only the item's last part tells "on" from
// "off". Each call makes a new id, so a planned change and the one reported after the run do not
// share an id.
Change awakeChange(bool on, QString summary)
{
    Change change;
    change.id = QUuid::createUuid();
    change.kind = Change::Kind::setting;
    change.path = QStringLiteral("system:awake");
    change.summary = std::move(summary);
    change.item = ItemReference { QStringLiteral("system"), QStringLiteral("awake"),
                                  on ? QStringLiteral("on") : QStringLiteral("off") };
    return change;
}

// An empty before means there was no hold, and it is recorded as such under "awake" rather than
// left out, so that undoing can mean letting go as well as restoring an earlier hold.
UndoStep awakeUndo(QString summary, const std::optional<AwakeState> &before)
{
    return undo::Domain { DomainUndo { QStringLiteral("system"), std::move(summary),
                                       JSONValue::fromPairs({ { "awake", awakeStateJSON(before) } }) } };
}

// A number as its shortest decimal text that reads back the same, a whole number keeping ".0".
QString awakeMinutesText(double minutes)
{
    // The bound keeps the cast to qint64 in range and sends infinity to the other branch; NaN goes
    // there too, as it never equals itself. So 20000 becomes "20000.0", while 0.5 is left to
    // formatNumber.
    if (minutes == std::trunc(minutes) && std::fabs(minutes) < 1e15)
        return QString::number(qint64(minutes)) + QStringLiteral(".0");
    return QString::fromLatin1(json::formatNumber(minutes));
}

} // namespace

QString awakeDurationText(double minutes)
{
    const qint64 whole = qint64(std::round(minutes)); // std::round takes halves away from zero
    // Rounding comes before the split, so the minutes left over never read as 60: 59.5 becomes 60,
    // which gives 1 and 0 and reads "1 hour", and 90.4 becomes 90, which gives 1 and 30.
    const qint64 hours = whole / 60;
    const qint64 rest = whole % 60;
    if (whole < 60)
        return plural(rest, "minute", "minutes");
    QString text = plural(hours, "hour", "hours");
    if (rest != 0)
        text += QLatin1Char(' ') + plural(rest, "minute", "minutes");
    return text;
}

QString awakeChangeSentence(const AwakeRequest &request)
{
    QString sentence;
    // The download is tested first, so a request with both a download and minutes is worded by the
    // download alone.
    if (request.download)
        sentence = QStringLiteral("Keep this computer awake until ") + downloadDisplayName(*request.download)
            + QStringLiteral(" finishes downloading");
    else if (!request.minutes)
        sentence = QStringLiteral("Keep this computer awake until you let it sleep");
    else
        sentence = QStringLiteral("Keep this computer awake for ") + awakeDurationText(*request.minutes);
    if (request.display)
        sentence += QStringLiteral(", with the displays on");
    return sentence;
}

QString awakeDigest(const AwakeState &state, const QLocale &locale)
{
    // The text of untilText() lands in the middle of the sentence, hence lowerFirst. The displays
    // clause brings its own closing comma, so the sentence reads correctly with or without it.
    return QStringLiteral("Your computer stays awake")
        + (state.display ? QStringLiteral(", with the displays on,") : QString()) + QLatin1Char(' ')
        + lowerFirst(state.untilText(locale)) + QStringLiteral(", as long as Orvane is open.");
}

// Each of the three parameters may be left out; request() then takes it as no time limit, displays
// not asked for, or no download.
KeepAwakeTool::KeepAwakeTool(std::shared_ptr<MacControl> control)
    : m_spec(awakeToolSpec(
        "keep_awake",
        "Keep this computer from sleeping, for so many minutes, until a download finishes, or until it is "
        "let "
        "sleep.",
        "Keep this computer awake",
        { ToolParameter { awakeMinutesParameter,
                          QStringLiteral("For how many minutes; left out, until the person lets it sleep"),
                          ParameterRole::number,
                          true,
                          false,
                          false,
                          {} },
          ToolParameter { awakeDisplayParameter,
                          QStringLiteral("Keep the displays on too"),
                          ParameterRole::flag,
                          true,
                          false,
                          false,
                          {} },
          ToolParameter { awakeDownloadParameter,
                          QStringLiteral("A download in progress, by its path: end when it is done"),
                          ParameterRole::text,
                          true,
                          false,
                          false,
                          {} } }))
    , m_control(std::move(control))
{
}

// Checks the arguments in the order minutes, download, display and returns the first failure. It
// changes nothing, so planCall and runCall can both call it; a run checks again because a download
// may have ended since the plan.
Expected<AwakeRequest, ToolFailure> KeepAwakeTool::request(const ToolCall &call) const
{
    const auto arguments = Arguments::make(call, m_spec);
    if (!arguments)
        return unexpected(arguments.error());
    const auto minutes = arguments->number(awakeMinutesParameter);
    if (!minutes)
        return unexpected(minutes.error());
    // The outer optional-like value holds the parse outcome and the inner one whether minutes were
    // given, so an omitted value skips the range test. Writing the range as a negated "inside"
    // test also refuses NaN. The upper end is 7 × 24 × 60 = 10080.
    if (*minutes && !(**minutes >= 1 && **minutes <= 10080))
        return unexpected(
            ToolFailure { ToolFailure::Kind::invalid,
                          QStringLiteral("Orvane keeps the computer awake for a minute to a week, not ")
                              + awakeMinutesText(**minutes) + QStringLiteral(" minutes.") });
    // exists() follows links and is false for one whose target is missing, so the extra
    // isSymLink() test lets such a link still count as a download.
    const auto download = arguments->text(awakeDownloadParameter);
    if (!download)
        return unexpected(download.error());
    // The path as given: a download elsewhere than the home folder is still a download.
    if (*download && !QFileInfo(**download).exists() && !QFileInfo(**download).isSymLink())
        return unexpected(
            ToolFailure { ToolFailure::Kind::notFound,
                          QFileInfo(**download).fileName()
                              + QStringLiteral(" has finished or gone, so there's nothing to wait for.") });
    const auto display = arguments->flag(awakeDisplayParameter);
    if (!display)
        return unexpected(display.error());
    return AwakeRequest { *minutes, display->value_or(false), *download };
}

QCoro::Task<Expected<QList<Change>, ToolError>> KeepAwakeTool::planCall(ToolCall call, ToolContext)
{
    // Only the arguments are examined here; the control is not asked, so a plan is made even when
    // a hold is already in place.
    const auto asked = request(call);
    if (!asked)
        co_return unexpected(asked.error());
    co_return QList<Change> { awakeChange(true, awakeChangeSentence(*asked)) };
}

QCoro::Task<Expected<ToolResult, ToolError>> KeepAwakeTool::runCall(ToolCall call, ToolContext context)
{
    const auto asked = request(call);
    if (!asked)
        co_return unexpected(asked.error());
    // Must be read before keepAwake(), or the undo step would restore the new hold instead of what
    // was there earlier.
    const std::optional<AwakeState> before = co_await m_control->awakeState();
    const auto held = co_await m_control->keepAwake(*asked);
    if (!held)
        co_return unexpected(held.error().toolFailure(QStringLiteral("keep this computer awake")));
    // keepAwake() reporting success is not enough: without a state on this second reading the call
    // ends in a failure, with no change and no undo step.
    const std::optional<AwakeState> now = co_await m_control->awakeState();
    if (!now)
        co_return unexpected(ToolFailure {
            ToolFailure::Kind::transient,
            QStringLiteral("Orvane asked the system to keep this computer awake, but the system "
                           "doesn't show it holding that, so it didn't take.") });
    const QLocale locale = context.wordingLocale();
    ToolResult result;
    // The digest is worded from the state read back, the change from the state keepAwake()
    // returned.
    result.digest = awakeDigest(*now, locale);
    result.changes = { awakeChange(true, awakeDigest(*held, locale)) };
    result.undo = { awakeUndo(
        before ? QStringLiteral("Keep this computer awake as before") : awakeLetSleepSummary, before) };
    SettingsChanged card;
    card.awake = now;
    result.rich = RichResult::settings(std::move(card));
    co_return result;
}

QCoro::Task<QStringList> KeepAwakeTool::recheck(QList<Change>)
{
    const std::optional<AwakeState> now = co_await m_control->awakeState();
    // The empty list returned further down means that nothing was found amiss; a sentence in the
    // list is a finding.
    if (!now)
        co_return QStringList { QStringLiteral("The system doesn't show this computer being kept awake.") };
    co_return QStringList {};
}

LetMacSleepTool::LetMacSleepTool(std::shared_ptr<MacControl> control)
    : m_spec(awakeToolSpec("let_mac_sleep",
                           "Stop keeping this computer awake, so it sleeps as it usually would.",
                           "Let this computer sleep", {}))
    , m_control(std::move(control))
{
}

QCoro::Task<Expected<QList<Change>, ToolError>> LetMacSleepTool::planCall(ToolCall, ToolContext)
{
    const std::optional<AwakeState> now = co_await m_control->awakeState();
    // No hold means nothing to change, so the plan is empty; runCall likewise reports no change in
    // that case.
    if (!now)
        co_return QList<Change> {};
    co_return QList<Change> { awakeChange(false, awakeLetSleepSummary) };
}

QCoro::Task<Expected<ToolResult, ToolError>> LetMacSleepTool::runCall(ToolCall, ToolContext)
{
    // The card is filled in before the first reading, so the early return for "nothing was held"
    // carries it as well.
    SettingsChanged card;
    card.sleepsAgain = true;
    ToolResult result;
    result.rich = RichResult::settings(card);
    const std::optional<AwakeState> before = co_await m_control->awakeState();
    if (!before) {
        result.digest
            = QStringLiteral("Orvane isn't keeping your computer awake, so it sleeps as it usually does.");
        co_return result;
    }
    // Nothing is taken from this call itself; the reading after it decides whether letting go
    // worked.
    co_await m_control->stopKeepingAwake();
    const std::optional<AwakeState> still = co_await m_control->awakeState();
    if (still)
        co_return unexpected(
            ToolFailure { ToolFailure::Kind::transient,
                          QStringLiteral("Orvane let go of keeping your computer awake, but the system "
                                         "still shows it, so it didn't take.") });
    result.digest = sleepsAgainSentence();
    result.changes = { awakeChange(false, awakeLetSleepSummary) };
    // This point is reached only with a state in before, so the undo step always has a hold to
    // restore.
    result.undo = { awakeUndo(QStringLiteral("Keep this computer awake again"), before) };
    co_return result;
}

QCoro::Task<QStringList> LetMacSleepTool::recheck(QList<Change>)
{
    const std::optional<AwakeState> now = co_await m_control->awakeState();
    if (now)
        co_return QStringList { QStringLiteral(
            "The system still shows Orvane keeping this computer awake.") };
    co_return QStringList {};
}

} // namespace orvane::tools

/*
 * Covers what the agent says when its model cannot be used, and the records exchanged with a
 * model. The availability functions map each state to an action, a title and sentences.
 * AbsentModelClient stands where a model is missing and answers each request with an error built
 * from those same sentences. The last test checks the defaults of ModelInfo, the equality of
 * errors and the JSON form of token usage.
 */
#include "OrvaneSpec/Agent/ModelClient.h"

#include "OrvaneSpec/Agent/AgentAvailability.h"
#include "OrvaneSpec/Json/Coding.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QTimeZone>

#include <gtest/gtest.h>

using namespace orvane;

namespace {

TEST(AgentAvailabilityTable, WordingActionsAndAddresses)
{
    using availability::Action;
    // One state with what the table must say about it. An empty title means that no button text is
    // offered.
    struct Row {
        AgentAvailability state;
        Action action;
        std::optional<QString> title;
        bool concerns;
    };
    // The one state with a title is also the one with a settings address. The gettingReady state
    // has an action, progress, but no title, so having an action does not imply a button.
    const Row rows[] = {
        { AgentAvailability::ready, Action::none, std::nullopt, false },
        { AgentAvailability::needsAppleSilicon, Action::none, std::nullopt, false },
        { AgentAvailability::underRosetta, Action::none, std::nullopt, false },
        { AgentAvailability::needsNewerMacOS, Action::softwareUpdate, QStringLiteral("Open Software Updates"),
          false },
        { AgentAvailability::notEligible, Action::none, std::nullopt, true },
        { AgentAvailability::appleIntelligenceOff, Action::none, std::nullopt, true },
        { AgentAvailability::gettingReady, Action::progress, std::nullopt, true },
        { AgentAvailability::unavailable, Action::none, std::nullopt, true },
    };
    for (const Row &row : rows) {
        // Names the state in each failure message, since the checks below are the same lines for
        // every row.
        SCOPED_TRACE(toString(row.state).toStdString());
        EXPECT_EQ(availability::action(row.state), row.action);
        EXPECT_EQ(availability::actionTitle(row.state), row.title);
        EXPECT_EQ(availability::concernsAppleIntelligence(row.state), row.concerns);
        EXPECT_EQ(availability::settingsAddress(row.state).has_value(), row.title.has_value());
    }
    // A ready agent has nothing to explain, so its texts are empty; AbsentModelClient built with
    // this state passes the empty text on.
    EXPECT_EQ(availability::message(AgentAvailability::ready), QString());
    EXPECT_EQ(availability::detail(AgentAvailability::ready), QString());
    EXPECT_EQ(availability::sentence(AgentAvailability::needsNewerMacOS),
              QStringLiteral("The agent needs version 27 of the system or later."));
    // Two different reasons share one detail text, so a change to either wording has to keep them
    // the same.
    EXPECT_EQ(availability::detail(AgentAvailability::needsAppleSilicon),
              availability::detail(AgentAvailability::notEligible));
    EXPECT_EQ(
        availability::message(AgentAvailability::underRosetta),
        QStringLiteral(
            "The agent can\u2019t run while Orvane runs under an emulator. Start Orvane as a program of "
            "this computer's own processor, not under an emulator. Then open Orvane again."));
    EXPECT_TRUE(availability::message(AgentAvailability::needsAppleSilicon)
                    .endsWith(QStringLiteral("Home, search, Clean up and Health work on this computer.")));
    EXPECT_EQ(fromString<AgentAvailability>(u"gettingReady"), AgentAvailability::gettingReady);
    // Names are matched with their exact case.
    EXPECT_EQ(fromString<AgentAvailability>(u"GettingReady"), std::nullopt);
}

TEST(AgentAvailabilityTable, ProgressLine)
{
    const QDateTime since(QDate(2026, 1, 1), QTime(12, 0), QTimeZone::utc());
    // Time is cut down to whole minutes, never rounded up: 3599 seconds is 59 minutes and 7199 is
    // 1 hour 59. Under one minute, or with a start that lies in the future (-600), the text has no
    // number. From one hour on, the minutes are shortened to "min" and left out when zero, so 7200
    // gives "2 hours" and 4500 gives "1 hour 15 min".
    const std::pair<qint64, const char *> rows[] = {
        { 59, "Downloading now" },
        { -600, "Downloading now" },
        { 60, "Downloading for 1 minute" },
        { 45 * 60, "Downloading for 45 minutes" },
        { 3599, "Downloading for 59 minutes" },
        { 3600, "Downloading for 1 hour" },
        { 75 * 60, "Downloading for 1 hour 15 min" },
        { 7199, "Downloading for 1 hour 59 min" },
        { 7200, "Downloading for 2 hours" },
        { 150 * 60, "Downloading for 2 hours 30 min" },
    };
    for (const auto &[seconds, text] : rows)
        EXPECT_EQ(availability::progressText(since, since.addSecs(seconds)), QString::fromUtf8(text))
            << seconds;
}

TEST(AbsentModelClientTest, AnswersUnavailableWithTheReason)
{
    AbsentModelClient rosetta(AgentAvailability::underRosetta);
    const Expected<ModelResponse, ModelError> answer
        = QCoro::waitFor(rosetta.respond(ModelRequest {}, CancellationFlag::never()));
    ASSERT_FALSE(answer);
    EXPECT_EQ(
        answer.error(),
        (ModelError { ModelError::Unavailable { availability::message(AgentAvailability::underRosetta) } }));

    // This client refuses even when told that the agent is ready. The error is the same case with
    // an empty reason, because the message for ready is empty.
    AbsentModelClient ready(AgentAvailability::ready);
    const Expected<ModelResponse, ModelError> empty
        = QCoro::waitFor(ready.respond(ModelRequest {}, CancellationFlag::never()));
    ASSERT_FALSE(empty);
    EXPECT_EQ(empty.error(), (ModelError { ModelError::Unavailable { QString() } }));

    // Opening the stream does not itself report the failure; it comes from the first call for a
    // piece and equals the error that respond gives.
    const std::unique_ptr<ModelPieces> pieces = rosetta.stream(ModelRequest {});
    const Expected<std::optional<QString>, ModelError> first = QCoro::waitFor(pieces->next());
    ASSERT_FALSE(first);
    EXPECT_EQ(first.error(), answer.error());

    const ModelInfo info = QCoro::waitFor(rosetta.info());
    EXPECT_EQ(info, ModelInfo::unavailable(AgentAvailability::underRosetta));
    EXPECT_EQ(info.name, QStringLiteral("none"));
    EXPECT_FALSE(info.isAvailable);

    // The count is an estimate of one token for every four characters, rounded up: 3 and 4 give 1,
    // 5 gives 2, and empty text gives 0. The last row is one character in two UTF-8 bytes.
    const std::pair<const char *, qint64> tokens[]
        = { { "", 0 }, { "abc", 1 }, { "abcd", 1 }, { "abcde", 2 }, { "\u00e9", 1 } };
    for (const auto &[text, count] : tokens)
        EXPECT_EQ(QCoro::waitFor(rosetta.countTokens(QString::fromUtf8(text))), count) << text;
}

TEST(ModelRecordsTest, InfoDefaultsErrorsAndUsage)
{
    // Only the flag is given, so make has to fill in the state: false becomes unavailable together
    // with that state's reason, true becomes ready with no reason.
    const ModelInfo off = ModelInfo::make(QStringLiteral("m"), 10, false);
    EXPECT_EQ(off.availability, AgentAvailability::unavailable);
    EXPECT_EQ(off.unavailableReason,
              QStringLiteral("The agent\u2019s model isn\u2019t available right now."));
    const ModelInfo on = ModelInfo::make(QStringLiteral("m"), 10, true);
    EXPECT_EQ(on.availability, AgentAvailability::ready);
    EXPECT_FALSE(on.unavailableReason);

    const ModelError exceeded { ModelError::ContextExceeded { 4096, 5000 } };
    EXPECT_EQ(exceeded, (ModelError { ModelError::ContextExceeded { 4096, 5000 } }));
    // Errors of the same case compare by their numbers; the next check shows that different cases
    // differ even when both carry 4096.
    EXPECT_NE(exceeded, (ModelError { ModelError::ContextExceeded { 4096, 5001 } }));
    EXPECT_NE(exceeded, (ModelError { ModelError::Truncated { 4096 } }));

    const ModelUsage usage { 12, 3 };
    const QJsonObject json = json::toJson(usage)->toObject();
    // QJsonObject gives its keys in sorted order, so the list does not depend on the order of
    // writing.
    EXPECT_EQ(json.keys(), (QStringList { QStringLiteral("inputTokens"), QStringLiteral("outputTokens") }));
    EXPECT_EQ(json.value(QStringLiteral("inputTokens")).toInt(), 12);
    // Usage adds up field by field: 12 + 12 input and 3 + 3 output tokens.
    EXPECT_EQ(usage + usage, (ModelUsage { 24, 6 }));
    EXPECT_EQ(json::fromJson<ModelUsage>(QJsonValue(json)).value(), usage);
}

} // namespace

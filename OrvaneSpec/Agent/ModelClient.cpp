/*
 * Fills in model descriptions and implements the client that has no model. That client holds only
 * an availability, from which its info, its failed answers and its failed streams all take their
 * wording. Counting tokens still works, since it is plain arithmetic on the text.
 */
#include "OrvaneSpec/Agent/ModelClient.h"

#include "OrvaneSpec/Json/Coding.h"

namespace orvane {

namespace {

struct ModelUsageForm : json::FieldsForm<ModelUsageForm, ModelUsage> {
    static auto fields()
    {
        return std::tuple {
            json::field("inputTokens", &ModelUsage::inputTokens),
            json::field("outputTokens", &ModelUsage::outputTokens),
        };
    }
};

// A stream that has already ended with one failure.
class FailedPieces final : public ModelPieces {
public:
    explicit FailedPieces(ModelError error)
        : m_error(std::move(error))
    {
    }
    QCoro::Task<Expected<std::optional<QString>, ModelError>> next() override
    {
        // The stored error is copied, not moved out, so every call gives the same failure. The
        // empty piece that marks a normal end never comes, so a reader has to stop at the failure.
        ModelError error = m_error;
        co_return unexpected(std::move(error));
    }

private:
    ModelError m_error;
};

} // namespace

ModelInfo ModelInfo::make(QString name, qint64 contextSize, bool isAvailable,
                          std::optional<QString> unavailableReason,
                          std::optional<AgentAvailability> availability)
{
    ModelInfo info;
    info.name = std::move(name);
    info.contextSize = contextSize;
    info.isAvailable = isAvailable;
    info.availability
        = availability.value_or(isAvailable ? AgentAvailability::ready : AgentAvailability::unavailable);
    info.unavailableReason = std::move(unavailableReason);
    // Runs after the availability is settled, because the sentence is chosen by it. A reason
    // passed in is kept as it is, even for an available model.
    if (!info.unavailableReason && !isAvailable)
        info.unavailableReason = availability::sentence(info.availability);
    return info;
}

ModelInfo ModelInfo::unavailable(AgentAvailability state)
{
    // The values are matched by position, so they must follow the order in which ModelInfo
    // declares its members.
    return ModelInfo { QStringLiteral("none"), 0, false, availability::sentence(state), state };
}

qint64 AbsentModelClient::estimateTokens(const QString &text)
{
    // Adding 3 before the division rounds up: 5 bytes give 8 / 4 = 2, and an empty text gives 3 /
    // 4 = 0. Bytes are counted, so "é" weighs two.
    return (qint64(text.toUtf8().size()) + 3) / 4;
}

QCoro::Task<ModelInfo> AbsentModelClient::info()
{
    co_return ModelInfo::unavailable(m_availability);
}

QCoro::Task<qint64> AbsentModelClient::countTokens(QString text)
{
    co_return estimateTokens(text);
}

QCoro::Task<Expected<ModelResponse, ModelError>> AbsentModelClient::respond(ModelRequest, CancellationFlag)
{
    ModelError error { ModelError::Unavailable { availability::message(m_availability) } };
    co_return unexpected(std::move(error));
}

std::unique_ptr<ModelPieces> AbsentModelClient::stream(ModelRequest)
{
    // Making the stream does not fail; the caller learns of the failure from the first next().
    return std::make_unique<FailedPieces>(
        ModelError { ModelError::Unavailable { availability::message(m_availability) } });
}

} // namespace orvane

ORVANE_DEFINE_CODER(orvane::ModelUsage, orvane::ModelUsageForm)

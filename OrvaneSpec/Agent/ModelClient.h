// The service through which the application asks a language model for an answer, the records that travel
// through it, its failures, and the one client of this edition, which has no model and answers every
// request as unavailable.
#pragma once

#include "OrvaneCore/Expected.h"
#include "OrvaneCore/Hashing.h"
#include "OrvaneSpec/Agent/AgentAvailability.h"
#include "OrvaneSpec/Agent/Schema.h"
#include "OrvaneSpec/Concurrency/CancellationFlag.h"
#include "OrvaneSpec/Json/CoderDeclaration.h"
#include "OrvaneSpec/Json/JSONValue.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <memory>
#include <optional>
#include <variant>

namespace orvane {

struct ModelInfo {
    QString name;
    qint64 contextSize = 0;
    bool isAvailable = false;
    std::optional<QString> unavailableReason;
    AgentAvailability availability = AgentAvailability::unavailable;

    // A missing availability follows `isAvailable`; a missing reason is the availability's sentence
    // when the model is not available.
    static ModelInfo make(QString name, qint64 contextSize, bool isAvailable,
                          std::optional<QString> unavailableReason = std::nullopt,
                          std::optional<AgentAvailability> availability = std::nullopt);
    static ModelInfo unavailable(AgentAvailability availability);

    bool operator==(const ModelInfo &) const = default;
};

struct ModelOptions {
    bool greedy = false;
    std::optional<double> temperature;
    std::optional<qint64> maximumResponseTokens;
    bool operator==(const ModelOptions &) const = default;
};

struct ModelRequest {
    QString purpose;
    QString instructions;
    QString prompt;
    std::optional<Schema> schema;
    ModelOptions options;
    bool operator==(const ModelRequest &) const = default;
};

struct ModelUsage {
    qint64 inputTokens = 0;
    qint64 outputTokens = 0;
    ModelUsage operator+(const ModelUsage &other) const
    {
        return { inputTokens + other.inputTokens, outputTokens + other.outputTokens };
    }
    bool operator==(const ModelUsage &) const = default;
};

struct ModelResponse {
    JSONValue value;
    ModelUsage usage;
    qint64 milliseconds = 0;
    bool operator==(const ModelResponse &) const = default;
};

struct ModelError {
    struct Unavailable {
        QString reason;
        bool operator==(const Unavailable &) const = default;
    };
    struct ContextExceeded {
        qint64 limit = 0;
        qint64 count = 0;
        bool operator==(const ContextExceeded &) const = default;
    };
    struct Refused {
        QString reason;
        bool operator==(const Refused &) const = default;
    };
    struct Guardrail {
        QString reason;
        bool operator==(const Guardrail &) const = default;
    };
    struct Malformed {
        QString reason;
        bool operator==(const Malformed &) const = default;
    };
    struct Truncated {
        qint64 limit = 0;
        bool operator==(const Truncated &) const = default;
    };
    struct Other {
        QString reason;
        bool operator==(const Other &) const = default;
    };
    struct RateLimited {
        bool operator==(const RateLimited &) const = default;
    };
    using Case = std::variant<Unavailable, ContextExceeded, Refused, Guardrail, Malformed, Truncated, Other,
                              RateLimited>;

    Case value;
    bool operator==(const ModelError &) const = default;
};

// The pieces of a streamed answer, in order: each next() gives a piece, nothing at the end, or the
// failure that ended the answer.
class ModelPieces {
public:
    virtual ~ModelPieces() = default;
    virtual QCoro::Task<Expected<std::optional<QString>, ModelError>> next() = 0;
};

class ModelClient {
public:
    virtual ~ModelClient() = default;

    virtual QCoro::Task<ModelInfo> info() = 0;
    // An estimate of the tokens a text takes.
    virtual QCoro::Task<qint64> countTokens(QString text) = 0;
    // One answer. A client ends promptly, with an answer or a failure, once `cancel` is cancelled.
    virtual QCoro::Task<Expected<ModelResponse, ModelError>>
    respond(ModelRequest request, CancellationFlag cancel = CancellationFlag::never()) = 0;
    // The answer in pieces; returns at once.
    virtual std::unique_ptr<ModelPieces> stream(ModelRequest request) = 0;
};

// No model: every request fails at once as unavailable, with the availability's message.
class AbsentModelClient final : public ModelClient {
public:
    explicit AbsentModelClient(AgentAvailability availability)
        : m_availability(availability)
    {
    }
    AgentAvailability availability() const { return m_availability; }

    QCoro::Task<ModelInfo> info() override;
    QCoro::Task<qint64> countTokens(QString text) override;
    QCoro::Task<Expected<ModelResponse, ModelError>> respond(ModelRequest request,
                                                             CancellationFlag cancel) override;
    std::unique_ptr<ModelPieces> stream(ModelRequest request) override;

    // The byte count of the text in UTF-8, divided by four and rounded up.
    static qint64 estimateTokens(const QString &text);

private:
    AgentAvailability m_availability;
};

} // namespace orvane

// Exactly the keys "inputTokens" and "outputTokens".
ORVANE_DECLARE_CODER(orvane::ModelUsage)

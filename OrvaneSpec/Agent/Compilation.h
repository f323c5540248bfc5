// What an engine makes of a typed request: a plan of tool calls to carry out, or a reply without steps (an
// answer, a refusal, a follow-up question, or the finding that the request is not the agent's business),
// and what it records of each step it carried out. No JSON form.
#pragma once

#include "OrvaneCore/Enumeration.h"
#include "OrvaneCore/Hashing.h"
#include "OrvaneSpec/Agent/Chip.h"
#include "OrvaneSpec/Agent/FollowUp.h"
#include "OrvaneSpec/Agent/Records.h"
#include "OrvaneSpec/Json/JSONValue.h"
#include "OrvaneSpec/Tools/RiskTier.h"
#include "OrvaneSpec/Tools/ToolCall.h"
#include "OrvaneSpec/Tools/ToolResult.h"

#include <optional>

namespace orvane {

// One tool call of a plan, with how it is shown and whether it asks first. Arguments compare as JSON
// objects, whatever the order of their keys.
struct CompiledStep {
    ToolCall call;
    QString sentence; // the step in words, as the plan shows it
    std::optional<RiskTier> tier;
    bool asks = false; // asks the person before it runs
    std::optional<QString> reason; // why the step is there or why it asks
    std::optional<QString> payload; // what it sends or writes, as the question shows it
    std::optional<QString> confirm; // the title of the confirming button
    bool noSkips = false; // it may not be skipped
    bool waitsWhenAlone = false; // it waits instead of running while nobody is there

    bool operator==(const CompiledStep &) const = default;
};

inline size_t qHash(const CompiledStep &s, size_t seed = 0)
{
    return hashFields(seed, s.call, s.sentence, s.tier, s.asks, s.reason, s.payload, s.confirm, s.noSkips,
                      s.waitsWhenAlone);
}

struct Compilation {
    // How the turn ends.
    ORVANE_MEMBER_ENUM(Ending, answered, unable, declined, asking)

    QString approach; // one sentence; empty for a reply without steps
    QList<CompiledStep> steps;
    std::optional<QString> said;
    Ending ending = Ending::answered;
    QList<Chip> chips; // how the request was understood
    QList<Records> records; // handed on with the answer
    JSONValue memo; // the engine's own notes; null when none
    std::optional<FollowUp> followUp; // when the turn ends by asking
    std::optional<ReplyOffer> offer;
    bool notMine = false; // not something the agent handles

    static Compilation answer(const QString &sentence, QList<Chip> chips, std::optional<ReplyOffer> offer);
    static Compilation reply(const QString &sentence, Ending ending, QList<Chip> chips);
    static Compilation asking(const FollowUp &followUp, QList<Chip> chips);
    static Compilation notMineReply();
    // The person has not allowed the connection: says so (or `sentence`) and offers the settings.
    static Compilation refused(Connection connection, std::optional<QString> sentence, QList<Chip> chips);

    bool operator==(const Compilation &) const = default;
};

inline size_t qHash(const Compilation &c, size_t seed = 0)
{
    return hashFields(seed, c.approach, c.steps, c.said, toString(c.ending), c.chips, c.records, c.memo,
                      c.followUp, c.offer, c.notMine);
}

// What became of one step the engine carried out.
struct StepOutcome {
    ORVANE_MEMBER_ENUM(State, done, skipped, failed)

    CompiledStep step;
    State state = State::done;
    std::optional<ToolResult> result;
    std::optional<QString> note;

    bool operator==(const StepOutcome &) const = default;
};

inline size_t qHash(const StepOutcome &o, size_t seed = 0)
{
    return hashFields(seed, o.step, toString(o.state), o.result, o.note);
}

} // namespace orvane

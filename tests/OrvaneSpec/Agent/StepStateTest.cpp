// A step's state read from its text (exact case names only) and the words its mark reads out.
#include "OrvaneSpec/Agent/StepState.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

// The whole text has to match, with no trimming and no case folding, so "Done" and " done" read as
// nothing, and so does the empty text.
TEST(StepStateTest, ReadsOnlyTheExactCaseNames)
{
    const struct {
        const char *text;
        std::optional<StepState> state;
    } cases[] = {
        { "pending", StepState::pending },
        { "running", StepState::running },
        { "done", StepState::done },
        { "failed", StepState::failed },
        { "skipped", StepState::skipped },
        { "Done", std::nullopt },
        { "", std::nullopt },
        { " done", std::nullopt },
        { "finished", std::nullopt },
    };
    for (const auto &c : cases)
        EXPECT_EQ(fromString<StepState>(QString::fromUtf8(c.text)), c.state) << c.text;
}

TEST(StepStateTest, CasesComeInOrderWithTheirSpokenWords)
{
    const QList<StepState> order { StepState::pending, StepState::running, StepState::done, StepState::failed,
                                   StepState::skipped };
    EXPECT_EQ(allCases<StepState>(), order);
    // Runs parallel to the order list and shares its index, so a new state needs an entry in both;
    // if only the order list grew, the loop would read past the end of this array.
    const char *words[] = { "Not started", "Working", "Done", "Did not work", "Skipped" };
    for (int i = 0; i < order.size(); ++i) {
        EXPECT_EQ(stepState::spokenWords(order[i]), QString::fromUtf8(words[i]));
        // Writing a state as text and reading it back must give the same state.
        EXPECT_EQ(fromString<StepState>(toString(order[i])), order[i]);
    }
}

} // namespace
} // namespace orvane

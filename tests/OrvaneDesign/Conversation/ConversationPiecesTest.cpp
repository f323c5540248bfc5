// The small conversation pieces' rules: a plan step's mark by position and state, figures with a fixed
// count of fraction digits in two locales, a vital tile's spoken value, the end-of-run outcomes and the
// agent page's privacy sentence.
#include "OrvaneDesign/Conversation/ConversationPieces.h"

#include "OrvaneDesign/Format/OrvaneFormat.h"
#include "tests/Support/QtPrinting.h"

#include <gtest/gtest.h>

namespace orvane::design {
namespace {

// Fixed locales keep the expected strings independent of the machine's own settings: 38.5 has to
// read "38.5" with the first and "38,5" with the second.
const QLocale piecesUs(QLocale::English, QLocale::UnitedStates);
const QLocale piecesDe(QLocale::German, QLocale::Germany);

TEST(ConversationPiecesTest, PlanMarksByPositionAndState)
{
    // Running, done and failed decide the mark whatever the position, so a done step at 99 still
    // gets its check. With no state, or with pending or skipped, the position decides: 50 is the
    // last circled number and 51 the first plain one, and the rows sit on both sides of that edge.
    const struct {
        int position;
        std::optional<StepState> state;
        PlanMark mark;
    } cases[] = {
        { 1, std::nullopt, PlanMark::circled },
        { 50, std::nullopt, PlanMark::circled },
        { 51, std::nullopt, PlanMark::quietNumber },
        { 1, StepState::pending, PlanMark::quietCircled },
        { 50, StepState::skipped, PlanMark::quietCircled },
        { 51, StepState::pending, PlanMark::quietNumber },
        { 51, StepState::skipped, PlanMark::quietNumber },
        { 3, StepState::running, PlanMark::progress },
        { 51, StepState::running, PlanMark::progress },
        { 2, StepState::done, PlanMark::check },
        { 99, StepState::done, PlanMark::check },
        { 4, StepState::failed, PlanMark::cross },
    };
    // Comparing the marks as text makes a failure print their names. The state may be empty, so it
    // is tested before it is dereferenced for the message.
    for (const auto &c : cases)
        EXPECT_EQ(toString(planCard::mark(c.position, c.state)), toString(c.mark))
            << c.position << " " << (c.state ? toString(*c.state).toStdString() : "none");
}

TEST(ConversationPiecesTest, FiguresAndSpokenValues)
{
    // The actual strings are worked out while the table is built, so a row needs no arguments of
    // its own. A count of -1 acts like 0 and rounds 3.5 to "4", while two digits pad it to "3.50".
    const struct {
        const char *name;
        QString actual;
        QString expected;
    } cases[] = {
        { "no fraction below 0", OrvaneFormat::figure(3.5, -1, piecesUs), "4" },
        { "no fraction", OrvaneFormat::figure(3.4, 0, piecesUs), "3" },
        { "two digits", OrvaneFormat::figure(3.5, 2, piecesUs), "3.50" },
        { "two German digits", OrvaneFormat::figure(3.5, 2, piecesDe), "3,50" },
        { "vital tile",
          vitalTile::spokenValue(38.5, 1, QStringLiteral("°C"), QStringLiteral("Normal"), piecesUs),
          "38.5 °C, Normal" },
        { "German vital tile",
          vitalTile::spokenValue(38.5, 1, QStringLiteral("°C"), QStringLiteral("Normal"), piecesDe),
          "38,5 °C, Normal" },
        { "web on", agentWords::line(true),
          "Ask for anything on this computer. Web searches leave it and are listed in Privacy." },
        { "web off", agentWords::line(false),
          "Ask for anything on this computer. Anything that leaves it is listed in Privacy." },
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.actual, c.expected) << c.name;
}

TEST(ConversationPiecesTest, OutcomesHaveTheirSymbolsAndColours)
{
    const struct {
        DoneOutcome outcome;
        const char *symbol;
        const char *colour;
    } cases[] = {
        { DoneOutcome::done, "checkmark.circle.fill", "green" },
        { DoneOutcome::partial, "exclamationmark.circle.fill", "orange" },
        { DoneOutcome::failed, "xmark.circle.fill", "red" },
        { DoneOutcome::question, "questionmark.bubble", "secondary" },
    };
    // Collects the outcomes in row order for the comparison after the loop.
    QList<DoneOutcome> order;
    for (const auto &c : cases) {
        EXPECT_EQ(doneOutcome::symbol(c.outcome), QString::fromLatin1(c.symbol));
        EXPECT_EQ(doneOutcome::colour(c.outcome), QString::fromLatin1(c.colour));
        order.append(c.outcome);
    }
    // The table has to match allCases entry for entry, so an outcome listed there without a row
    // here, or a changed order, fails the test.
    EXPECT_EQ(allCases<DoneOutcome>(), order);
}

} // namespace
} // namespace orvane::design

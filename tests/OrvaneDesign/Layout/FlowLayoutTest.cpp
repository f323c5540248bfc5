#include "OrvaneDesign/Layout/FlowLayout.h"

#include "OrvaneDesign/Prompt/PromptRules.h"

#include <gtest/gtest.h>

namespace orvane::design {
namespace {

TEST(FlowLayoutTest, BreaksLinesAtTheWidth)
{
    const FlowLayout flow { 6, 6 };
    EXPECT_EQ(flow.sizeThatFits({}, 100), QSizeF());
    const std::vector<QSizeF> three { { 40, 20 }, { 40, 30 }, { 40, 20 } };
    // 40 + 6 + 40 = 86 fits 86 exactly; one point less moves the second item down.
    EXPECT_EQ(flow.lines(three, 86).size(), 2u);
    EXPECT_EQ(flow.lines(three, 85).size(), 3u);
    EXPECT_EQ(flow.lines(three, std::nullopt).size(), 1u);
    EXPECT_EQ(flow.sizeThatFits(three, std::nullopt), QSizeF(132, 30));
    EXPECT_EQ(flow.sizeThatFits({ { 10, 24 }, { 10, 24 }, { 10, 24 } }, 10), QSizeF(10, 84));

    const auto frames = flow.place(QRectF(0, 0, 86, 100), three);
    EXPECT_EQ(frames[0], QRectF(0, 5, 40, 20)); // centred in its 30-point line
    EXPECT_EQ(frames[1], QRectF(46, 0, 40, 30));
    EXPECT_EQ(frames[2], QRectF(0, 36, 40, 20));
}

TEST(FlowLayoutTest, AnItemWiderThanTheWidthIsCappedAndStandsAlone)
{
    const FlowLayout flow { 6, 6 };
    const auto lines = flow.lines({ { 30, 10 }, { 500, 10 }, { 30, 10 } }, 100);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1].sizes[0].width(), 100);
    EXPECT_EQ(lines[1].indices, std::vector<int> { 1 });
}

TEST(PromptRulesTest, SendingAndPrompts)
{
    EXPECT_FALSE(PromptRules::canSend(QStringLiteral(" \n\t "), QString()));
    EXPECT_TRUE(PromptRules::canSend(QStringLiteral(" tidy "), QString()));
    EXPECT_FALSE(PromptRules::canSend(QStringLiteral("tidy"), QStringLiteral("The agent is off.")));
    EXPECT_EQ(PromptRules::prompt(QStringLiteral("Ask Orvane"), 0, QString()), QStringLiteral("Ask Orvane"));
    EXPECT_EQ(PromptRules::prompt(QStringLiteral("Ask Orvane"), 1, QString()),
              QStringLiteral("Ask about this file"));
    EXPECT_EQ(PromptRules::prompt(QStringLiteral("Ask Orvane"), 3, QString()),
              QStringLiteral("Ask about these 3 files"));
    EXPECT_EQ(PromptRules::prompt(QStringLiteral("Ask Orvane"), 3, QStringLiteral("Off.")),
              QStringLiteral("Off."));
}

} // namespace
} // namespace orvane::design

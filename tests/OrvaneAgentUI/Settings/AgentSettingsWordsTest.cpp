// What the agent's settings say: the selected-text words with and without a shortcut, and the switch rows
// of "What Orvane may do" with the turning of one switch.
#include "OrvaneAgentUI/Settings/AgentSettingsWords.h"

#include "tests/Support/QtPrinting.h"

#include <gtest/gtest.h>

namespace orvane::agentui {
namespace {

TEST(AgentSettingsWordsTest, SelectionWordsWithAndWithoutAShortcut)
{
    // Adjacent literals join into one string, so the whole sentence is compared here. The checks
    // below pin only a start or an end.
    EXPECT_EQ(SelectionWords::explanation(QStringLiteral("Alt+Space")),
              "Press Alt+Space with text selected in another app, and it comes with your request. Orvane "
              "only reads "
              "it, on this computer, and never reads a password field.");
    EXPECT_TRUE(
        SelectionWords::confirmation(std::nullopt)
            .startsWith("When you press the shortcut in another app, Orvane reads the text selected there"));
    EXPECT_TRUE(SelectionWords::confirmation(std::nullopt)
                    .endsWith("Next, Orvane turns on this computer's accessibility support, through "
                              "which apps share what you select."));
    EXPECT_EQ(SelectionWords::waiting(),
              "Orvane reads nothing while this computer's accessibility support is off.");
    EXPECT_TRUE(
        SelectionWords::explanation(std::nullopt).startsWith("Press the shortcut with text selected"));
}

TEST(AgentSettingsWordsTest, SwitchRowsAndTurningOneSwitch)
{
    AgentSwitches switches;
    switches.webSearch = true;
    switches.webAsksFirst = true;
    // On and locked at the same time: the pair that tells the stored value apart from what the row
    // shows.
    switches.storageCleaning = true;
    switches.cleaningLock = QStringLiteral("This is a sandbox.");
    switches.webSources = { WebSource::facts };

    // The checks index the rows by position: internet, storage cleaning, app control. With the
    // second argument false, the locked row's sentence is the lock's own text.
    const auto rows = AgentSection::rows(switches, false);
    EXPECT_EQ(rows[0].title, "Use the internet");
    EXPECT_TRUE(rows[0].sentence.startsWith("Orvane asks the first time")) << rows[0].sentence.toStdString();
    EXPECT_EQ(rows[1].sentence, "This is a sandbox.");
    EXPECT_FALSE(rows[1].isOn) << "a locked switch shows off";
    EXPECT_TRUE(rows[1].isDisabled);
    EXPECT_EQ(rows[2].sentence, AgentSwitches::appControlSentence());
    EXPECT_FALSE(rows[2].isDisabled);

    // With the second argument true, the locked row goes back to its ordinary sentence, but the
    // lock still holds: it stays off and disabled although storageCleaning is true.
    const auto presented = AgentSection::rows(switches, true);
    EXPECT_TRUE(presented[1].sentence.startsWith("Deletes caches and build data for good."));
    EXPECT_FALSE(presented[1].isOn);
    EXPECT_TRUE(presented[1].isDisabled);

    // webAsksFirst is still true here, so the sentence has to depend on both flags.
    switches.webSearch = false;
    EXPECT_FALSE(AgentSection::rows(switches, false)[0].sentence.startsWith("Orvane asks"))
        << "asking first is only said while the internet is on";

    // Copied after webSearch was cleared, so the expected value carries that change too. Comparing
    // whole structs catches turned() touching a compared field other than appControl.
    AgentSwitches expected = switches;
    expected.appControl = true;
    EXPECT_EQ(AgentSection::turned(switches, AgentSection::Row::appControl, true), expected)
        << "the lock and the sources stay as they were";
}

} // namespace
} // namespace orvane::agentui

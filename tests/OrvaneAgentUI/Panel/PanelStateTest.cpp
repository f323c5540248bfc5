// The summon panel's state and context: the at-mention and first-line rules, notifying only changes
// (with the not-a-number anchor), removals as values, the first name and the squared picture, and the
// downloads watch that follows Downloads only while the panel is shown with downloads.
#include "OrvaneAgentUI/Panel/PanelState.h"

#include "OrvaneMachineUI/Runs/RunState.h"
#include "Platform/UserAccount.h"
#include "tests/OrvaneAgentUI/FakeKeepingAwake.h"
#include "tests/Orvane_Quon/QuonPanel/PanelLibrary.h"
#include "tests/Support/EventSettle.h"
#include "tests/Support/QtPrinting.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <cmath>
#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::agentui;
using namespace orvane::machineui;

// The expected value is optional because an empty query and no mention are different results: a
// lone "@" gives an empty query, while "plain words" gives none. The last sign alone decides. In
// "@a x@b" it follows a letter, so there is no mention, and the earlier "@a" is not tried instead.
// White space after the word ends the mention, as in "Ask about @Desk ".
TEST(PanelStateTest, MentionQueryFindsTheWordAfterTheLastAtSign)
{
    const struct {
        const char *name;
        QString text;
        std::optional<QString> mention;
    } cases[] = {
        { "after a word", QStringLiteral("Ask about @Desk"), QStringLiteral("Desk") },
        { "space after it", QStringLiteral("Ask about @Desk "), std::nullopt },
        { "right after a letter", QStringLiteral("mail@home"), std::nullopt },
        { "only the sign", QStringLiteral("@"), QString() },
        { "at the start", QStringLiteral("@Doc"), QStringLiteral("Doc") },
        { "after a line feed", QStringLiteral("\n@Down"), QStringLiteral("Down") },
        { "after a tab", QStringLiteral("a\t@b"), QStringLiteral("b") },
        { "last of two", QStringLiteral("@a @b"), QStringLiteral("b") },
        { "last after a letter", QStringLiteral("@a x@b"), std::nullopt },
        { "no sign", QStringLiteral("plain words"), std::nullopt },
        { "empty", QString(), std::nullopt },
        { "line feed after it", QStringLiteral("see @x\n"), std::nullopt },
        { "no-break space before", QStringLiteral("a\u00A0@Pics"), QStringLiteral("Pics") },
    };
    for (const auto &c : cases)
        EXPECT_EQ(mentionQuery(c.text), c.mention) << c.name;
}

// Leading line feeds are skipped and the text is cut at the next one, so "\n\nHello\nWorld" gives
// "Hello". A text that is nothing but a line feed comes back as it is. A line feed that follows a
// carriage return does not end the line: "a\r\nb\nc" is cut before the "c", not after the "a".
TEST(PanelStateTest, FirstLineSkipsLeadingLineFeedsOnly)
{
    const struct {
        const char *name;
        QString text;
        QString line;
    } cases[] = {
        { "leading line feeds", QStringLiteral("\n\nHello\nWorld"), QStringLiteral("Hello") },
        { "empty", QString(), QString() },
        { "one line feed", QStringLiteral("\n"), QStringLiteral("\n") },
        { "no line feed", QStringLiteral("Tidy my Desktop"), QStringLiteral("Tidy my Desktop") },
        { "carriage return and line feed", QStringLiteral("a\r\nb"), QStringLiteral("a\r\nb") },
        { "line feed after the pair", QStringLiteral("a\r\nb\nc"), QStringLiteral("a\r\nb") },
        { "a path line first", QStringLiteral("/home/ada/a.pdf\nSummarize"),
          QStringLiteral("/home/ada/a.pdf") },
    };
    for (const auto &c : cases)
        EXPECT_EQ(firstLine(c.text), c.line) << c.name;
}

TEST(PanelStateTest, AFreshStateAndItsTextRecomputingTheDerivedFields)
{
    // The writes below are measured against these starting values: lit 0 and anchor 0.5 are also
    // the values whose rewriting must stay silent in the next test.
    SummonState state;
    EXPECT_EQ(state.lit(), 0);
    EXPECT_TRUE(state.contentShown());
    EXPECT_EQ(state.anchor(), 0.5);
    EXPECT_EQ(state.list(), SummonState::ListMode::suggested);
    EXPECT_EQ(state.shownRun(), std::nullopt);
    EXPECT_EQ(state.attachment(), std::nullopt);
    EXPECT_EQ(state.mention(), std::nullopt);
    EXPECT_EQ(state.removal(), std::nullopt);
    EXPECT_EQ(state.heldQuestion(), std::nullopt);
    EXPECT_EQ(state.previewRun(), nullptr);

    // The spies count from here. One write of the text changes three values at once, since the
    // mention goes from none to "Dow" and hasWords from false to true, so each spy must hold one
    // signal.
    QSignalSpy text(&state, &SummonState::textChanged);
    QSignalSpy mention(&state, &SummonState::mentionChanged);
    QSignalSpy words(&state, &SummonState::hasWordsChanged);
    state.setText(QStringLiteral("open @Dow"));
    EXPECT_EQ(state.mention(), QStringLiteral("Dow"));
    EXPECT_TRUE(state.hasWords());
    EXPECT_EQ(text.size(), 1);
    EXPECT_EQ(mention.size(), 1);
    EXPECT_EQ(words.size(), 1);

    // The same text again notifies nobody.
    state.setText(QStringLiteral("open @Dow"));
    EXPECT_EQ(text.size(), 1);
    EXPECT_EQ(mention.size(), 1);
    EXPECT_EQ(words.size(), 1);

    // A direct write of a derived field lasts until the next write of the text.
    state.setMention(std::nullopt);
    state.setHasWords(false);
    // The text equals the one already held, yet both derived fields must come back. A setter that
    // returned early on equal text would pass the check for silence above and fail here.
    state.setText(QStringLiteral("open @Dow"));
    EXPECT_EQ(state.mention(), QStringLiteral("Dow"));
    EXPECT_TRUE(state.hasWords());

    const struct {
        const char *name;
        QString text;
        bool hasWords;
    } wordCases[] = {
        { "spaces and line breaks", QStringLiteral("  \n \t\n"), false },
        { "a letter between spaces", QStringLiteral("  a  "), true },
        { "empty", QString(), false },
    };
    // One state serves all rows, so a row also starts from what the row before it left. After "  a
    // " has set hasWords to true, the empty text must bring it back to false, and the first row
    // must clear the mention left by "open @Dow".
    for (const auto &c : wordCases) {
        state.setText(c.text);
        EXPECT_EQ(state.hasWords(), c.hasWords) << c.name;
        EXPECT_EQ(state.mention(), std::nullopt) << c.name;
    }
}

TEST(PanelStateTest, WritesNotifyOnlyChangesAndANotANumberAnchorAlways)
{
    SummonState state;
    QSignalSpy anchor(&state, &SummonState::anchorChanged);
    state.setAnchor(0.5);
    EXPECT_EQ(anchor.size(), 0);
    // Not-a-number compares unequal even to itself, so a setter that tests for inequality sees a
    // change at both writes and notifies twice.
    state.setAnchor(std::nan(""));
    EXPECT_EQ(anchor.size(), 1);
    state.setAnchor(std::nan(""));
    EXPECT_EQ(anchor.size(), 2);
    // Leaving not-a-number counts as one change and repeating 0.2 as none, which brings the total
    // from 2 to 3.
    state.setAnchor(0.2);
    state.setAnchor(0.2);
    EXPECT_EQ(anchor.size(), 3);

    QSignalSpy lit(&state, &SummonState::litChanged);
    // A new state already has lit at 0, so of these three writes just the first step to none is a
    // change.
    state.setLit(0);
    state.setLit(std::nullopt);
    state.setLit(std::nullopt);
    EXPECT_EQ(lit.size(), 1);

    QSignalSpy preview(&state, &SummonState::previewRunChanged);
    const RunState run(QUuid::createUuid(), QStringLiteral("tidy"),
                       QDateTime::fromSecsSinceEpoch(0, Qt::UTC));
    // Runs are compared by content, so writing an equal run again is silent even though the getter
    // hands out a pointer.
    state.setPreviewRun(run);
    state.setPreviewRun(run);
    EXPECT_EQ(preview.size(), 1);
    // An assertion that ends the test is needed here, because the next line follows the pointer.
    ASSERT_NE(state.previewRun(), nullptr);
    EXPECT_EQ(state.previewRun()->request, "tidy");
    state.setPreviewRun(std::nullopt);
    EXPECT_EQ(preview.size(), 2);

    // Removals are values: a different run makes a different removal; a copy is equal.
    const SummonState::Removal removal { QUuid::createUuid(),
                                         std::nullopt,
                                         { QStringLiteral("/home/ada/a") },
                                         { { QStringLiteral("/home/ada/a"), 12 } } };
    SummonState::Removal started = removal;
    EXPECT_EQ(started, removal);
    // Equal removals must hash alike to work as keys. Nothing is checked about the hashes of
    // different removals, since those may collide.
    EXPECT_EQ(qHash(started), qHash(removal));
    started.run = QUuid::createUuid();
    EXPECT_NE(started, removal);
    QSignalSpy removalSpy(&state, &SummonState::removalChanged);
    state.setRemoval(removal);
    // The argument is a separate copy, so silence here means the setter compared contents and not
    // addresses.
    state.setRemoval(SummonState::Removal(removal));
    EXPECT_EQ(removalSpy.size(), 1);
}

TEST(PanelStateTest, FirstNamesAndTheGecosFullName)
{
    const struct {
        const char *name;
        QString fullName;
        QString firstName;
    } cases[] = {
        { "two words", QStringLiteral("Ada Lovelace"), QStringLiteral("Ada") },
        { "leading and doubled spaces", QStringLiteral("  Ada  Byron King"), QStringLiteral("Ada") },
        { "spaces only", QStringLiteral("   "), QStringLiteral("ada") },
        { "empty", QString(), QStringLiteral("ada") },
    };
    // The second argument is the fallback for a full name without any word, which is why blank and
    // empty names both give "ada". Leading and doubled spaces make no empty first name.
    for (const auto &c : cases)
        EXPECT_EQ(PanelAccount::firstNameOf(c.fullName, QStringLiteral("ada")), c.firstName) << c.name;

    // The full name is what stands before the first comma of the field. Without a comma the whole
    // field is the name, and an empty field stays empty.
    EXPECT_EQ(platform::fullNameOfGecos(QStringLiteral("Ada Lovelace,Room 4,555,")), "Ada Lovelace");
    EXPECT_EQ(platform::fullNameOfGecos(QStringLiteral("Ada")), "Ada");
    EXPECT_EQ(platform::fullNameOfGecos(QString()), QString());
}

TEST(PanelStateTest, APictureFillsTheSquareCroppedToItsMiddle)
{
    // 200 by 100: a red band left, green middle, blue band right. Scaled by 0.96 to 192 by 96 and drawn
    // at (-48, 0): the bands at the sides are cut off and green fills the square.
    QImage wide(200, 100, QImage::Format_ARGB32);
    wide.fill(Qt::green);
    // The red band covers columns 0 to 44 and the blue one 155 to 199. Scaled by 0.96 they end at
    // 43.2 and begin at 148.8, while the square shows 48 to 144. The gap of 4.8 pixels on both
    // sides keeps colour smoothed in from the bands out of the checked corners.
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 45; ++x) {
            wide.setPixelColor(x, y, Qt::red);
            wide.setPixelColor(199 - x, y, Qt::blue);
        }
    }
    const auto square = PanelAccount::squared(wide);
    ASSERT_TRUE(square);
    EXPECT_EQ(square->size(), QSize(96, 96));
    for (const QPoint at : { QPoint(0, 0), QPoint(95, 95), QPoint(48, 48), QPoint(0, 95) })
        EXPECT_EQ(square->pixelColor(at).rgb(), QColor(Qt::green).rgb()) << at.x() << "," << at.y();

    // 100 by 200 the other way round; a small picture grows to fill.
    QImage tall(10, 40, QImage::Format_ARGB32);
    // The shorter side sets the scale: 96 / 10 = 9.6 makes the picture 96 by 384, and centring
    // cuts 144 rows off the top. The red row reaches down to 9.6, so it is gone and the top of the
    // square is blue.
    tall.fill(Qt::blue);
    for (int x = 0; x < 10; ++x)
        tall.setPixelColor(x, 0, Qt::red);
    const auto grown = PanelAccount::squared(tall);
    ASSERT_TRUE(grown);
    EXPECT_EQ(grown->pixelColor(48, 0).rgb(), QColor(Qt::blue).rgb()) << "the top row is cropped";
    // A null image has no size to scale from and gives no picture, not an empty square.
    EXPECT_EQ(PanelAccount::squared(QImage()), std::nullopt);
}

TEST(PanelStateTest, DownloadsAreFollowedOnlyWhileShownWithDownloads)
{
    quon::PanelLibrary library;
    FileItem file;
    file.path = QStringLiteral("/home/ada/Downloads/a.pdf");
    file.name = QStringLiteral("a.pdf");
    library.folderFiles = { file };
    RecentDownloads downloads(library, QStringLiteral("/home/ada/Downloads"));
    test::FakeKeepingAwake keepingAwake;
    AwakeModel awake(keepingAwake);
    // The context is given the addresses of the two models, so it is declared after them: locals
    // are destroyed in reverse order and the models outlive it.
    PanelContext context({ QStringLiteral("Ada"), std::nullopt }, QStringLiteral("Home"), {}, {}, &downloads,
                         true, &awake, QStringLiteral("/home/ada"));
    EXPECT_FALSE(context.isShown());
    EXPECT_FALSE(downloads.isWatching());

    context.setShown(true);
    EXPECT_TRUE(downloads.isWatching());
    // The reading arrives through the event loop, so the test must wait for it. It stops here on
    // failure because the comparison of the files below needs that reading.
    ASSERT_TRUE(test::settleUntil([&] { return downloads.readings() == 1; }));
    // Shown again: the model is asked again and ignores it.
    QSignalSpy shown(&context, &PanelContext::isShownChanged);
    context.setShown(true);
    EXPECT_EQ(shown.size(), 0);
    EXPECT_TRUE(downloads.isWatching());

    // Downloads hidden while shown: the watch stops, the files stay.
    context.setShowsDownloads(false);
    EXPECT_FALSE(downloads.isWatching());
    EXPECT_EQ(downloads.files(), QList<FileItem> { file });
    // The context is still shown, so switching downloads back on is enough to start the watch
    // again; no new call of setShown is needed.
    context.setShowsDownloads(true);
    EXPECT_TRUE(downloads.isWatching());
    context.setShown(false);
    EXPECT_FALSE(downloads.isWatching());

    // Models are references: the same one again still notifies.
    QSignalSpy downloadsSpy(&context, &PanelContext::downloadsChanged);
    QSignalSpy awakeSpy(&context, &PanelContext::awakeChanged);
    // Both pointers are the ones the context was built with, so the single signals below cannot
    // come from a changed value.
    context.setDownloads(&downloads);
    context.setAwake(&awake);
    EXPECT_EQ(downloadsSpy.size(), 1);
    EXPECT_EQ(awakeSpy.size(), 1);
    // Events that are still queued get delivered while the models and the context exist. Several
    // rounds are made because handling one event may post another.
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
}

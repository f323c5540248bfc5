// The file browser's rules without drawing: what Space, Escape, the arrows, clicks and double clicks
// do to the preview and the selection, what the ask field sends, and the selection bar's words.
#include "HeldLibrary.h"
#include "OrvaneDesign/Files/FilePreviews.h"
#include "OrvaneDesign/Format/OrvaneFormat.h"
#include "OrvaneHomeUI/Browser/FileBrowserState.h"
#include "OrvaneHomeUI/Browser/FileInteractions.h"
#include "OrvaneHomeUI/Browser/FilesModel.h"
#include "OrvaneHomeUI/Browser/FilesPageWords.h"
#include "OrvaneHomeUI/Commands/HomeCommands.h"
#include "OrvaneHomeUI/HomeModel/HomeRequests.h"
#include "tests/Support/LoggedMessages.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace orvane::homeui {
namespace {

using test::file;

// Sets both the type identifier and the kind, so the file counts as an image whichever of the two
// is read.
FileItem picture(const QString &path, qint64 size = 1000)
{
    FileItem item = file(path, size, QStringLiteral("public.jpeg"));
    item.kind = LibraryKind::images;
    return item;
}

// A folder page showing the given files, with a browser state over it.
struct Browser {
    // The order of these members matters on destruction: the state goes first, while the page it
    // was handed as a bare pointer still exists, then the page, then this reference to the
    // library.
    std::shared_ptr<test::HeldLibrary> library = std::make_shared<test::HeldLibrary>();
    std::unique_ptr<FilesModel> page;
    FileBrowserState state;

    explicit Browser(const QList<FileItem> &items, FileLayout layout = FileLayout::list)
    {
        page = std::make_unique<FilesModel>(HomeDestination::folder(QStringLiteral("/h/Desktop")), library,
                                            std::nullopt, std::nullopt, ViewMemory::inMemory());
        page->setLayout(layout);
        page->load();
        // The library holds each file call until the test answers it. load() must therefore have
        // made its call by now, as last() needs a list that is not empty.
        library->fileCalls.last().release(items);
        // The loaded files reach the page some time after the release, so this waits for them. An
        // ASSERT cannot be used in a constructor, because it returns from the function with a
        // value; a failure here is reported and the test runs on.
        EXPECT_TRUE(test::settle([&] { return page->hasLoaded(); }));
        // The state gets its page after loading is done, so tests start with the files already
        // listed.
        state.setPage(page.get());
    }

    // Paths come in the order chosenItems() gives them. Tests that compare without sorting rely on
    // that order as well.
    QStringList chosen() const { return pathsOf(page->chosenItems()); }
};

// Names count from 0, so pictures(4) ends at 3.jpg and "1.jpg" is the second file. Up to ten
// files, sorting the paths as text keeps the numeric order; an eleventh, 10.jpg, would sort before
// 2.jpg.
QList<FileItem> pictures(int count)
{
    QList<FileItem> made;
    for (int i = 0; i < count; ++i)
        made.append(picture(QStringLiteral("/h/Desktop/%1.jpg").arg(i)));
    return made;
}

// A column takes more than the tile's bare width: two tiles of 96 are 192, yet the second column
// first fits at 264. Likewise four tiles of 224 make 896 but 1000 holds three. Zero and negative
// widths, possible before a layout has run, still give one column, so a move by rows has a step to
// take.
TEST(BrowserStateTest, ColumnCountFitsWholeCells)
{
    struct Case {
        double width;
        double tile;
        int columns;
    };
    const Case cases[] = { { 263, 96, 1 }, { 264, 96, 2 }, { 0, 96, 1 },     { -50, 96, 1 },
                           { 127, 96, 1 }, { 400, 96, 3 }, { 1000, 224, 3 }, { 1000, 64, 9 } };
    for (const Case &c : cases)
        EXPECT_EQ(FileBrowserState::columnCount(c.width, c.tile), c.columns) << c.width << " at " << c.tile;
}

TEST(BrowserStateTest, SpaceAndEscape)
{
    // With no files there is neither a focused nor a first file to fall back on, so the preview
    // path stays empty.
    Browser empty({});
    empty.state.togglePreview();
    EXPECT_TRUE(empty.state.preview().isEmpty()) << "nothing listed, nothing to preview";

    Browser browser(pictures(4));
    browser.state.togglePreview();
    EXPECT_EQ(browser.state.preview(), QStringLiteral("/h/Desktop/0.jpg")) << "the first listed file";
    EXPECT_EQ(browser.chosen(), QStringList { QStringLiteral("/h/Desktop/0.jpg") })
        << "with fewer than two chosen, the chosen file follows the preview";
    browser.state.togglePreview();
    EXPECT_TRUE(browser.state.preview().isEmpty());

    // The click sets the focus, and the focused file comes before the first listed one: Space now
    // shows 2.jpg instead of 0.jpg.
    browser.state.click(QStringLiteral("/h/Desktop/2.jpg"), Qt::NoModifier);
    browser.state.togglePreview();
    EXPECT_EQ(browser.state.preview(), QStringLiteral("/h/Desktop/2.jpg")) << "the focused file";
    // One call undoes one layer. With a preview open it ends that and leaves the chosen file; the
    // second call finds no preview and clears the choice.
    browser.state.dismiss();
    EXPECT_TRUE(browser.state.preview().isEmpty());
    EXPECT_EQ(browser.chosen().size(), 1) << "the first Escape only closes the preview";
    browser.state.dismiss();
    EXPECT_TRUE(browser.chosen().isEmpty());
}

TEST(BrowserStateTest, PreviewStepsWithoutTouchingSeveralChosen)
{
    Browser browser(pictures(4));
    // Four files are chosen, which is at or above the limit of two, so previewing one of them must
    // not narrow the choice to it.
    browser.state.selectAll();
    browser.state.previewFile(QStringLiteral("/h/Desktop/3.jpg"));
    EXPECT_EQ(browser.chosen().size(), 4) << "several chosen: the selection stays";
    // Ending the preview and clearing the choice brings the count from four to zero, below that
    // limit, so the same previewFile() call now chooses its file.
    browser.state.setPreview(QString());
    browser.state.clear();
    browser.state.previewFile(QStringLiteral("/h/Desktop/3.jpg"));
    EXPECT_EQ(browser.chosen(), QStringList { QStringLiteral("/h/Desktop/3.jpg") });
}

TEST(BrowserStateTest, ThePreviewWindowShowsThePreviewAndTheBrowserFollowsIt)
{
    QList<FileItem> items = pictures(3);
    // The draft is listed on the page like the pictures but differs in type, which is what sends
    // it to a sheet and keeps it out of the window's list: three of the four files are stepped
    // through.
    items.append(file(QStringLiteral("/h/Desktop/note.eml"), 10, QStringLiteral("com.apple.mail.email")));
    Browser browser(items);
    // This is the object the browser state itself works with, so the test can act on either side
    // and look for the effect on the other.
    design::FilePreviews &window = *browser.state.previews();
    const auto url
        = [](const char *name) { return QUrl::fromLocalFile(QStringLiteral("/h/Desktop/") + name); };

    browser.state.togglePreview();
    EXPECT_EQ(window.previewing(), url("0.jpg"));
    // The extra parentheses are needed because the macro would otherwise take the commas inside
    // the braces as separators between its own arguments.
    EXPECT_EQ(window.previewList(), (QList<QUrl> { url("0.jpg"), url("1.jpg"), url("2.jpg") }))
        << "the window steps through the page's files, drafts left out";
    // Here the change starts in the window. The browser takes over the new path, and since fewer
    // than two files are chosen the choice moves along from 0.jpg to 1.jpg.
    window.stepPreview(1);
    EXPECT_EQ(browser.state.preview(), QStringLiteral("/h/Desktop/1.jpg"))
        << "the browser follows the window";
    EXPECT_EQ(browser.chosen(), QStringList { QStringLiteral("/h/Desktop/1.jpg") });
    window.exit();
    EXPECT_TRUE(browser.state.preview().isEmpty()) << "closing the window ends the preview";

    // A draft fills draft() and leaves previewing() empty, while the browser's own preview path is
    // set in both forms. That is why exit() has to clear it after either one.
    browser.state.previewFile(QStringLiteral("/h/Desktop/note.eml"));
    EXPECT_EQ(window.draft(), url("note.eml")) << "a mail draft opens in its sheet";
    EXPECT_FALSE(window.previewing());
    window.exit();
    EXPECT_TRUE(browser.state.preview().isEmpty()) << "closing the sheet ends the preview";

    // The opposite direction to exit(): the browser ends the preview and the window must let go of
    // its file.
    browser.state.previewFile(QStringLiteral("/h/Desktop/2.jpg"));
    browser.state.dismiss();
    EXPECT_FALSE(window.previewing()) << "Escape in the browser closes the window";
}

TEST(BrowserStateTest, ArrowsMoveByRowsOfTheLayout)
{
    struct Case {
        const char *name;
        FileLayout layout;
        double width;
        FileBrowserState::Direction direction;
        bool extending;
        QStringList chosen;
    };
    // Ten files; the second is chosen first. A width of 400 holds three tiles of 96.
    const Case cases[] = {
        { "list down", FileLayout::list, 400, FileBrowserState::Down, false, { "/h/Desktop/2.jpg" } },
        { "grid down", FileLayout::grid, 400, FileBrowserState::Down, false, { "/h/Desktop/4.jpg" } },
        { "grid right", FileLayout::grid, 400, FileBrowserState::Right, false, { "/h/Desktop/2.jpg" } },
        { "grid down extending",
          FileLayout::grid,
          400,
          FileBrowserState::Down,
          true,
          { "/h/Desktop/1.jpg", "/h/Desktop/2.jpg", "/h/Desktop/3.jpg", "/h/Desktop/4.jpg" } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Browser browser(pictures(10), c.layout);
        // The width must be known before the move. At 400 the grid has three columns, so Down from
        // index 1 lands on 1 + 3 = 4. The list ignores the width and goes to index 2.
        browser.state.gridWidthChanged(c.width);
        browser.state.click(QStringLiteral("/h/Desktop/1.jpg"), Qt::NoModifier);
        // Extending takes the whole run in listing order, here 1 to 4, not just the two files
        // above each other.
        browser.state.move(c.direction, c.extending);
        QStringList chosen = browser.chosen();
        // The rows list their paths in ascending order, so sorting makes the comparison
        // independent of the order in which files were chosen.
        chosen.sort();
        EXPECT_EQ(chosen, c.chosen);
    }

    // The same move with a preview open: the arrow has to carry focus and preview along together.
    Browser previewing(pictures(3));
    previewing.state.click(QStringLiteral("/h/Desktop/0.jpg"), Qt::NoModifier);
    previewing.state.togglePreview();
    // The spy must be connected before the move, or the signal could pass unseen.
    QSignalSpy scrolled(&previewing.state, &FileBrowserState::scrollTo);
    previewing.state.move(FileBrowserState::Down, false);
    EXPECT_EQ(previewing.state.preview(), QStringLiteral("/h/Desktop/1.jpg")) << "the preview follows";
    // wait() counts just what is emitted while it runs, so this relies on scrollTo being sent from
    // the event loop after move() has returned. A direct emission inside move() would make it time
    // out. The assert also guards first() below.
    ASSERT_TRUE(scrolled.wait(5000));
    EXPECT_EQ(scrolled.first().at(0).toString(), QStringLiteral("/h/Desktop/1.jpg"));
    EXPECT_FALSE(scrolled.first().at(1).toBool()) << "an arrow scrolls by the least amount";
}

// A pressed key does its row's step with the modifiers held, and a key the browser does not take goes
// on untouched.
TEST(BrowserStateTest, PressedKeysDoTheirRowsStep)
{
    Browser browser(pictures(3));
    // The return value says whether the browser took the key; false leaves it for the window, and
    // the choice must be unchanged.
    EXPECT_FALSE(browser.state.press(Qt::Key_A, Qt::NoModifier));
    EXPECT_TRUE(browser.chosen().isEmpty()) << "a letter alone chooses nothing";
    EXPECT_TRUE(browser.state.press(Qt::Key_A, Qt::ControlModifier));
    EXPECT_EQ(browser.chosen().size(), 3);

    // A plain click brings the three chosen files back to one and sets the anchor at 0.jpg, from
    // which Shift can extend.
    browser.state.click(QStringLiteral("/h/Desktop/0.jpg"), Qt::NoModifier);
    EXPECT_TRUE(browser.state.press(Qt::Key_Down, Qt::ShiftModifier));
    EXPECT_EQ(browser.chosen(), (QStringList { "/h/Desktop/0.jpg", "/h/Desktop/1.jpg" })) << "Shift extends";
    // Focus sits at 1.jpg, the end of the extended run, so a plain Down goes to 2.jpg and replaces
    // both chosen files.
    EXPECT_TRUE(browser.state.press(Qt::Key_Down, Qt::NoModifier));
    EXPECT_EQ(browser.chosen(), QStringList { "/h/Desktop/2.jpg" });
    EXPECT_TRUE(browser.state.press(Qt::Key_Space, Qt::NoModifier));
    EXPECT_EQ(browser.state.preview(), QStringLiteral("/h/Desktop/2.jpg"));
    EXPECT_TRUE(browser.state.press(Qt::Key_Escape, Qt::NoModifier));
    EXPECT_TRUE(browser.state.preview().isEmpty());
    // Return has no row in the key table, so it is passed on even with a file chosen.
    EXPECT_FALSE(browser.state.press(Qt::Key_Return, Qt::NoModifier));
}

TEST(BrowserStateTest, ClicksTakeShiftOverControl)
{
    Browser browser(pictures(5));
    browser.state.click(QStringLiteral("/h/Desktop/1.jpg"), Qt::NoModifier);
    // Control adds 3.jpg and keeps 1.jpg, and moves the anchor to 3.jpg for the next click.
    browser.state.click(QStringLiteral("/h/Desktop/3.jpg"), Qt::ControlModifier);
    EXPECT_EQ(browser.chosen(), (QStringList { "/h/Desktop/1.jpg", "/h/Desktop/3.jpg" }));
    // With both keys held, the run goes from the anchor at 3.jpg to 4.jpg, and 1.jpg stays chosen
    // although it lies outside that run.
    browser.state.click(QStringLiteral("/h/Desktop/4.jpg"), int(Qt::ShiftModifier | Qt::ControlModifier));
    EXPECT_EQ(browser.chosen(), (QStringList { "/h/Desktop/1.jpg", "/h/Desktop/3.jpg", "/h/Desktop/4.jpg" }))
        << "Shift extends from the anchor";
    // Acting on a chosen file means acting on all three chosen ones; acting on one outside the
    // choice means that file alone. Asking does not alter the choice, as the drag of 4.jpg below
    // still carries three files.
    EXPECT_EQ(browser.state.targets(QStringLiteral("/h/Desktop/3.jpg")).size(), 3);
    EXPECT_EQ(browser.state.targets(QStringLiteral("/h/Desktop/0.jpg")),
              QStringList { QStringLiteral("/h/Desktop/0.jpg") });
    // A drag carries the same files out as addresses other applications read.
    EXPECT_EQ(
        browser.state.dragText(QStringLiteral("/h/Desktop/4.jpg")),
        QStringLiteral("file:///h/Desktop/1.jpg\r\nfile:///h/Desktop/3.jpg\r\nfile:///h/Desktop/4.jpg\r\n"));
    // The same rule picks the files for a drag. A carriage return and line feed close each
    // address, the last or sole one too, as text/uri-list lays down.
    EXPECT_EQ(browser.state.dragText(QStringLiteral("/h/Desktop/0.jpg")),
              QStringLiteral("file:///h/Desktop/0.jpg\r\n"));
}

TEST(BrowserStateTest, DoubleClicksBrowsePlayOrPreview)
{
    FileItem folder = file(QStringLiteral("/h/Desktop/Trips"), 0, QStringLiteral("public.folder"));
    FileItem app
        = file(QStringLiteral("/h/Desktop/Tool.app"), 0, QStringLiteral("com.apple.application-bundle"));
    FileItem song = file(QStringLiteral("/h/Desktop/Song.mp3"), 0, QStringLiteral("public.mp3"));
    FileItem film = file(QStringLiteral("/h/Desktop/Film.mp4"), 0, QStringLiteral("public.mpeg-4"));
    // The second argument says whether audio can be played. Without it the song falls back to a
    // preview, and the film is previewed even with it. An application bundle is previewed, not
    // entered, although it is a directory on disk.
    EXPECT_EQ(fileActivation(folder, true), FileActivation::browse);
    EXPECT_EQ(fileActivation(app, true), FileActivation::preview);
    EXPECT_EQ(fileActivation(song, true), FileActivation::play);
    EXPECT_EQ(fileActivation(song, false), FileActivation::preview);
    EXPECT_EQ(fileActivation(film, true), FileActivation::preview) << "only audio plays in place";

    Browser browser({ folder, app, song });
    // Chooses the application first, so there is a choice that entering the folder could wrongly
    // replace.
    browser.state.click(app.path, Qt::NoModifier);
    QSignalSpy went(&browser.state, &FileBrowserState::goFolder);
    // The count is checked straight after the call with no waiting, so goFolder has to be emitted
    // from within activate().
    browser.state.activate(folder.path);
    ASSERT_EQ(went.size(), 1);
    EXPECT_EQ(browser.chosen(), QStringList { app.path }) << "entering a folder keeps the selection";
    browser.state.activate(app.path);
    EXPECT_EQ(browser.state.preview(), app.path);
    // The preview is ended and playing allowed before the song is activated; without
    // setCanPlay(true) it would open a preview and emit nothing. Unlike entering a folder, playing
    // also makes the song the chosen file.
    browser.state.setPreview(QString());
    browser.state.setCanPlay(true);
    QSignalSpy played(&browser.state, &FileBrowserState::playFile);
    browser.state.activate(song.path);
    ASSERT_EQ(played.size(), 1);
    EXPECT_EQ(played.first().at(0).toUrl(), QUrl::fromLocalFile(song.path));
    EXPECT_EQ(browser.chosen(), QStringList { song.path });

    QSignalSpy opened(&browser.state, &FileBrowserState::openFile);
    // open() is a separate path from activate(): it emits openFile for an opener to act on, and
    // stays silent while none is announced.
    browser.state.open(app.path);
    EXPECT_TRUE(opened.isEmpty()) << "no opener, nothing opens";
    browser.state.setHasOpener(true);
    browser.state.open(app.path);
    // A folder is entered rather than handed to the opener, so opened stays at 1 from the
    // application and went rises from 1 to 2.
    browser.state.open(folder.path);
    EXPECT_EQ(opened.size(), 1);
    EXPECT_EQ(went.size(), 2);
}

TEST(BrowserStateTest, SendingLeavesOutFilesBeyondReachAndEmptiesTheField)
{
    // The middle file lies in /h/Pictures, outside the reach set below, so a wrong filter shows as
    // a gap in the middle of the list.
    Browser browser({ picture(QStringLiteral("/h/Desktop/a.jpg")),
                      picture(QStringLiteral("/h/Pictures/b.jpg")),
                      picture(QStringLiteral("/h/Desktop/c.jpg")) });
    browser.state.setReach(QStringList { QStringLiteral("/h/Desktop") });
    browser.state.selectAll();
    browser.state.setAsk(QStringLiteral("  Rename them by what is in them \n"));
    HomeCommands commands;
    browser.state.setCommands(&commands);
    QSignalSpy made(&commands, &HomeCommands::asked);
    // The sentence loses the blanks and the line break at its ends but keeps its inner spaces. Of
    // the three chosen files the two under /h/Desktop go along, and the field is emptied once the
    // request is made.
    browser.state.send(HomeRequestKind::Ask, browser.state.ask());
    ASSERT_EQ(made.size(), 1);
    const auto request = made.first().at(0).value<HomeRequest>();
    EXPECT_EQ(request.sentence, QStringLiteral("Rename them by what is in them"));
    EXPECT_EQ(request.kind, HomeRequestKind::Ask);
    EXPECT_EQ(pathsOf(request.files), (QStringList { "/h/Desktop/a.jpg", "/h/Desktop/c.jpg" }));
    EXPECT_TRUE(browser.state.ask().isEmpty());

    // A deletion goes as its kind with the same files left out.
    browser.state.send(HomeRequestKind::DeleteFiles, QStringLiteral("Delete them"));
    // Nothing was chosen anew, so the choice has outlived the first send and the reach filter has
    // run on it again.
    ASSERT_EQ(made.size(), 2);
    const auto deletion = made.last().at(0).value<HomeRequest>();
    EXPECT_EQ(deletion.kind, HomeRequestKind::DeleteFiles);
    EXPECT_EQ(deletion.sentence, QStringLiteral("Delete them"));
    EXPECT_EQ(pathsOf(deletion.files), (QStringList { "/h/Desktop/a.jpg", "/h/Desktop/c.jpg" }));
    EXPECT_TRUE(deletion.isPlainDeletion());
}

// A request with no commands object to take it is the page's fault, said, and the words stay in the field.
TEST(BrowserStateTest, SendingWithNoCommandsObjectIsSaidAndKeepsTheWords)
{
    Browser browser(pictures(2));
    browser.state.selectAll();
    browser.state.setAsk(QStringLiteral("Rename them"));
    // Set up before send(), so that the critical message logged during the call is collected.
    const orvane::test::LoggedMessages critical(QtCriticalMsg);
    browser.state.send(HomeRequestKind::Ask, browser.state.ask());
    // Exactly one message is wanted, and the assert keeps first() from being called on an empty
    // list.
    ASSERT_EQ(critical.messages().size(), 1);
    EXPECT_TRUE(critical.messages().first().contains(QStringLiteral("no commands object")))
        << critical.messages().first().toStdString();
    // Unlike a request that was made, this one leaves the field alone, so the user's words are not
    // lost.
    EXPECT_EQ(browser.state.ask(), QStringLiteral("Rename them"));
}

TEST(BrowserStateTest, AskingAboutOtherFilesChoosesThem)
{
    Browser browser(pictures(4));
    browser.state.click(QStringLiteral("/h/Desktop/0.jpg"), Qt::NoModifier);
    browser.state.click(QStringLiteral("/h/Desktop/1.jpg"), Qt::ControlModifier);
    // Keeps the whole selection, not just its paths, so that a moved anchor or focus would show in
    // the comparison.
    const FileSelection before = browser.page->selection();
    // The same two files in reverse order: they are compared as a set. Taking the order into
    // account would move the focus from 1.jpg to 0.jpg.
    browser.state.askAbout({ QStringLiteral("/h/Desktop/1.jpg"), QStringLiteral("/h/Desktop/0.jpg") });
    EXPECT_EQ(browser.page->selection(), before) << "the same files: anchor and focus stay";

    // Neither file was chosen before, so the choice is replaced. The focus follows the order
    // given, not the listing: 2.jpg wins although 3.jpg comes after it on the page.
    browser.state.askAbout({ QStringLiteral("/h/Desktop/3.jpg"), QStringLiteral("/h/Desktop/2.jpg") });
    EXPECT_EQ(browser.page->selection().focus, QStringLiteral("/h/Desktop/2.jpg"))
        << "the last becomes focus";
    EXPECT_EQ(browser.chosen().size(), 2);
    // The field gets its focus later than the call, hence the wait.
    EXPECT_TRUE(test::settle([&] { return browser.state.askFocused(); })) << "then the ask field takes focus";
}

TEST(BrowserStateTest, HubRequestsAndReports)
{
    HomeCommands commands;
    Browser browser(pictures(2));
    // The page was loaded before the commands object was set, yet listed() has both files, so
    // setting it must also report what is already there.
    browser.state.setCommands(&commands);
    browser.state.click(QStringLiteral("/h/Desktop/1.jpg"), Qt::NoModifier);
    EXPECT_EQ(commands.chosenPaths(), QStringList { QStringLiteral("/h/Desktop/1.jpg") });
    EXPECT_EQ(commands.listed().size(), 2);
    // Now the request runs from the commands object to the browser. It acts as Space does: the
    // first shows the focused file, the second ends the preview.
    commands.requestPreview();
    EXPECT_EQ(browser.state.preview(), QStringLiteral("/h/Desktop/1.jpg"));
    commands.requestPreview();
    EXPECT_TRUE(browser.state.preview().isEmpty());
}

TEST(SelectionBarWordsTest, WordsForEachChoice)
{
    // make() takes no locale, so the default one is set to English for the length of this test.
    const test::DefaultLocale english(test::english());
    const QList<FileItem> three
        = { picture(QStringLiteral("/h/Desktop/a.jpg")), picture(QStringLiteral("/h/Desktop/b.jpg")),
            picture(QStringLiteral("/h/Other/c.jpg"), 2000) };
    // One folder ends in a slash and the other does not; both have to match their files and be
    // named by their last part, "Desktop" and "Documents".
    const QStringList reach { QStringLiteral("/h/Desktop/"), QStringLiteral("/h/Documents") };
    struct Case {
        const char *name;
        QList<FileItem> chosen;
        std::optional<QStringList> reach;
        bool asks;
        QString countLine;
        QStringList suggestions;
        QString trashTitle;
        QString note;
        QString placeholder;
    };
    // Without asking, the bar offers the trash title; with it, a placeholder and, if every chosen
    // file is within reach, suggestions. The count line covers all chosen files while the
    // placeholder covers those within reach: three chosen with one outside read "3 images" and
    // "these 2 images". With none left there is no placeholder.
    const Case cases[] = {
        { "one image, not asking",
          three.mid(0, 1),
          std::nullopt,
          false,
          "1 image",
          {},
          "Move to Trash",
          {},
          {} },
        { "three images, not asking", three, std::nullopt, false, "3 images", {}, "Move 3 to Trash", {}, {} },
        { "three images, asking",
          three,
          std::nullopt,
          true,
          "3 images",
          { "Rename them by what is in them", "Move them into a new folder", "Delete them" },
          {},
          {},
          "Ask Orvane about these 3 images" },
        { "one of three outside",
          three,
          reach,
          true,
          "3 images",
          {},
          {},
          "1 of these is outside Desktop and Documents, so Orvane Quon leaves it out.",
          "Ask Orvane about these 2 images" },
        { "all outside",
          three.mid(2),
          reach,
          true,
          "1 image",
          {},
          {},
          "Orvane Quon can change files only in Desktop and Documents. Show it in the file "
          "manager to move "
          "it yourself.",
          {} },
        { "one inside",
          three.mid(1),
          reach,
          true,
          "2 images",
          {},
          {},
          "1 of these is outside Desktop and Documents, so Orvane Quon leaves it out.",
          "Ask Orvane about this image" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto words = SelectionBarWords::make(c.chosen, c.reach, c.asks, QStringLiteral("Orvane Quon"));
        EXPECT_EQ(words.countLine, c.countLine);
        QStringList offered;
        for (const HomeRequests::Suggestion &suggestion : words.suggestions)
            offered.append(suggestion.sentence);
        EXPECT_EQ(offered, c.suggestions);
        EXPECT_EQ(words.trashTitle, c.trashTitle);
        EXPECT_EQ(words.note, c.note);
        EXPECT_EQ(words.placeholder, c.placeholder);
        // The prompt and its placeholder go together: a prompt without words, or words without a
        // prompt, fails here.
        EXPECT_EQ(words.showsPrompt, !c.placeholder.isEmpty());
    }
    EXPECT_EQ(SelectionBarWords::make(three.mid(0, 1), std::nullopt, false, {}).trashSentence,
              QStringLiteral("Delete it"));

    FileItem measured = picture(QStringLiteral("/h/Desktop/m.jpg"), 5000);
    // A length of 1000 against a size of 5000: the line must equal that of a plain 1000-byte file.
    // Comparing two made lines spares the test from spelling out the formatted size.
    measured.length = 1000;
    EXPECT_EQ(
        SelectionBarWords::make({ measured }, std::nullopt, false, {}).sizeLine,
        SelectionBarWords::make({ picture(QStringLiteral("/x"), 1000) }, std::nullopt, false, {}).sizeLine)
        << "a file's length counts before its size on disk";
    // The first number is the files outside, the second all those chosen. 2 of 5 gives the plural
    // leave-out note; 1 of 1 below leaves no file to change, so the other sentence is used.
    // Without a given reach the names fall back to three standard folders.
    EXPECT_EQ(
        reachNote(2, 5, reachNames(std::nullopt), QStringLiteral("Orvane Quon")),
        QStringLiteral(
            "2 of these are outside Desktop, Documents and Downloads, so Orvane Quon leaves them out."));
    // The reach is named as the sidebar names its folders, in whatever language the desktop names them.
    EXPECT_EQ(
        reachNote(1, 1, reachNames(QStringList { "/h/Schreibtisch", "/h/Dokumente", "/h/Downloads/" }),
                  QStringLiteral("Orvane Quon")),
        QStringLiteral("Orvane Quon can change files only in Schreibtisch, Dokumente and Downloads. Show it "
                       "in the file manager to move it yourself."));
    // With no reach given, no file counts as outside, not even the one in /h/Other, although
    // reachNames() still has folder names to offer.
    EXPECT_TRUE(filesOutsideReach(three, std::nullopt).isEmpty());
    // The files in a reach folder may be changed but not the folder itself, so an equal path must
    // count as outside, here with the reach written with a slash at its end.
    EXPECT_EQ(filesOutsideReach({ file(QStringLiteral("/h/Desktop")) }, reach).size(), 1)
        << "a reach folder itself is outside";
}

TEST(RowDetailTest, SecondLinesByPage)
{
    const test::DefaultLocale english(test::english());
    // Day and time zone are both fixed to UTC, so a test machine elsewhere cannot shift the moment
    // to a neighbouring day.
    const QTimeZone utc = QTimeZone::utc();
    const QDateTime opened(QDate(2020, 3, 4), QTime(9, 30), QTimeZone::utc());
    // Each item adds one thing to an earlier one: a creation date, then two sources, and apart
    // from those a last-opened date alone. That way a row shows which field its page reads.
    FileItem plain = file(QStringLiteral("/h/Downloads/Setup.dmg"));
    FileItem dated = plain;
    dated.created = opened;
    FileItem fetched = dated;
    fetched.sources = { QStringLiteral("example.com"), QStringLiteral("other.org") };
    FileItem openedItem = plain;
    openedItem.lastOpened = opened;
    // Taken from the formatter instead of being written out, so the rows check how a line is put
    // together, not how a day is worded.
    const QString day = design::OrvaneFormat::day(opened, test::english(), utc);
    // After "Opened" the day stands in mid-sentence, so its first letter is lowered and the rest
    // is kept. Source lines use the day unchanged.
    const QString lowered = day.left(1).toLower() + day.mid(1);
    const auto source = HomeDestination::source(QStringLiteral("k"), QStringLiteral("Example"));
    const auto recents = HomeDestination::list(SmartList::recents);
    const auto unused = HomeDestination::list(SmartList::unusedApps);
    struct Case {
        const char *name;
        HomeDestination destination;
        FileItem item;
        std::optional<QString> line;
    };
    // Source pages name the first of the two sources and put the dot in just when both halves
    // exist. An item never opened gives no line in recents but "Never opened" among unused apps.
    // Folder and kind pages show nothing, even for an item with a date and sources.
    const Case cases[] = {
        { "source, both", source, fetched, QStringLiteral("From example.com · ") + day },
        { "source, no sources", source, dated, day },
        { "source, no dates", source,
          [&] {
              // Clears the date on a copy, so the sources remain and fetched is still whole for
              // the rows further down.
              FileItem i = fetched;
              i.created.reset();
              return i;
          }(),
          QStringLiteral("From example.com") },
        { "recents, opened", recents, openedItem, QStringLiteral("Downloads · Opened ") + lowered },
        { "recents, never opened", recents, plain, std::nullopt },
        { "unused apps, never opened", unused, plain, QStringLiteral("Never opened") },
        { "unused apps, opened", unused, openedItem, QStringLiteral("Last opened ") + lowered },
        { "a folder", HomeDestination::folder(QStringLiteral("/h")), fetched, std::nullopt },
        { "a kind", HomeDestination::kind(LibraryKind::documents), fetched, std::nullopt },
    };
    for (const Case &c : cases)
        EXPECT_EQ(words::rowDetail(c.destination, c.item, test::english(), utc), c.line) << c.name;
}

} // namespace
} // namespace orvane::homeui

// A set of previewable files on a window: only existing files join it; clicks select, Space opens the
// preview window on the current file and closes it again, the arrows move through the window's list
// (which leaves out mail drafts) and the selection follows; a mail draft opens in the draft sheet;
// Escape clears the selection; a double-click plays an audio file when the commands can play. Beside
// it, what a drag carries, how a file is previewed (a link file by its address), which files are playable
// and how text is read.
#include "OrvaneCore/ShownAddress.h"
#include "OrvaneCore/WorkerPools.h"
#include "OrvaneDesign/Files/FilePreviewing.h"
#include "OrvaneDesign/Files/FilePreviews.h"
#include "OrvaneDesign/Files/LinkPreview.h"
#include "OrvaneDesign/Files/LocalMedia.h"
#include "OrvaneDesign/Files/ThumbnailCache.h"
#include "OrvaneDesign/Files/ThumbnailMaker.h"
#include "OrvaneDesign/Page/FileCommands.h"
#include "OrvaneDesign/Page/PageContext.h"
#include "tests/OrvaneDesign/FileViewsFixture.h"

#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QJSEngine>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>

namespace orvane::design {
namespace {

// Returns the path so that a call can stand inside the read that uses it. The file is closed on
// return, so the bytes are on disk by then. It checks with EXPECT because ASSERT cannot be used in
// a function that returns a value.
QString previewSetWrite(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

TEST(FilePreviewingTest, ADragCarriesTheSelectionWhenTheFileIsInIt)
{
    const QUrl a = QUrl::fromLocalFile("/h/a b.png");
    const QUrl b = QUrl::fromLocalFile("/h/b.txt");
    const QUrl c = QUrl::fromLocalFile("/h/c.pdf");
    // The selection's own order is kept, not moved so that the dragged file comes first.
    EXPECT_EQ(draggedFiles(a, { b, a }), (QList<QUrl> { b, a }));
    // A file outside the selection is dragged alone, and the selection stays out of it.
    EXPECT_EQ(draggedFiles(c, { b, a }), (QList<QUrl> { c }));
    EXPECT_EQ(draggedFiles(c, {}), (QList<QUrl> { c }));
    // Addresses are percent-encoded, so the space becomes %20, and each line ends in CR LF, the
    // last one too.
    EXPECT_EQ(uriListText({ a, b }), QStringLiteral("file:///h/a%20b.png\r\nfile:///h/b.txt\r\n"));
}

TEST(FilePreviewingTest, FilesArePreviewedByTheirType)
{
    // The ending decides, blind to case, and no file has to exist. A PDF counts as a picture, and
    // the playlist list.m3u as text and not as media.
    const std::pair<const char *, const char *> cases[] = {
        { "/h/a.png", "picture" },     { "/h/a.JPG", "picture" },      { "/h/report.pdf", "picture" },
        { "/h/notes.txt", "text" },    { "/h/data.json", "text" },     { "/h/song.mp3", "media" },
        { "/h/clip.mp4", "media" },    { "/h/list.m3u", "text" },      { "/h/letter.rtf", "about" },
        { "/h/archive.zip", "about" }, { "/h/no-extension", "about" },
    };
    for (const auto &[path, kind] : cases)
        EXPECT_EQ(previewKindName(previewKindOf(QUrl::fromLocalFile(QString::fromUtf8(path)))),
                  QString::fromLatin1(kind))
            << path;
    // The same ending on a web address gives no picture: the kind is about, as nothing local is
    // there to show.
    EXPECT_EQ(previewKindOf(QUrl("https://example.org/a.png")), PreviewKind::about);
}

TEST(FilePreviewingTest, OnlyLocalAudioAndVideoArePlayableAndPlaylistsNever)
{
    // A video is playable but not audio, so the two answers are kept apart; a double-click in the
    // preview set plays audio.
    struct Case {
        const char *url;
        bool playable;
        bool audio;
    };
    const Case cases[] = {
        { "file:///h/song.mp3", true, true },
        { "file:///h/song.FLAC", true, true },
        { "file:///h/clip.mp4", true, false },
        { "file:///h/clip.webm", true, false },
        { "file:///h/list.m3u", false, false },
        { "file:///h/list.m3u8", false, false },
        { "file:///h/radio.pls", false, false },
        { "file:///h/notes.txt", false, false },
        { "https://example.org/song.mp3", false, false },
    };
    for (const Case &each : cases) {
        const QUrl url(QString::fromLatin1(each.url));
        EXPECT_EQ(localMedia::isPlayable(url), each.playable) << each.url;
        EXPECT_EQ(localMedia::isPlayableAudio(url), each.audio) << each.url;
    }
    // Playlists are turned away by their type as well, where no address with an ending is at hand.
    EXPECT_FALSE(localMedia::isPlayableType(QStringLiteral("public.m3u-playlist")));
    EXPECT_TRUE(localMedia::isPlayableType(QStringLiteral("public.mp3")));
}

TEST(FilePreviewingTest, TextIsReadAsUtf8UpToItsLimitElseAsLatin1)
{
    QTemporaryDir folder;
    const QString utf8 = previewSetWrite(folder.filePath("u.txt"), "Grüße\n");
    const PreviewText::Read plain = PreviewText::read(utf8);
    EXPECT_TRUE(plain.ok);
    EXPECT_EQ(plain.text, QStringLiteral("Grüße\n"));
    EXPECT_FALSE(plain.cut);

    // A lone 0xE9 at the end is not valid UTF-8, so the whole text is read as Latin-1, where that
    // byte is "é".
    const PreviewText::Read latin = PreviewText::read(previewSetWrite(folder.filePath("l.txt"), "caf\xe9"));
    EXPECT_EQ(latin.text, QStringLiteral("café"));

    // A long text cut in the middle of "é": the half character is left out, the rest stays UTF-8.
    QByteArray longText(PreviewText::shownBytes - 1, 'a');
    // The limit falls between the two bytes of "é": 0xC3 is the last byte within it and 0xA9 the
    // first beyond. The space also ends the escape, as a hex escape takes in any hex digit right
    // behind it.
    longText += "\xc3\xa9 and more";
    const PreviewText::Read cut = PreviewText::read(previewSetWrite(folder.filePath("c.txt"), longText));
    EXPECT_TRUE(cut.cut);
    // The text is one character shorter than the limit. Had the half character sent the reading to
    // Latin-1, it would end in "Ã".
    EXPECT_EQ(cut.text, QString(PreviewText::shownBytes - 1, QLatin1Char('a')));

    EXPECT_FALSE(PreviewText::read(folder.filePath("missing.txt")).ok);
    EXPECT_FALSE(PreviewText::read(folder.path()).ok) << "a folder is not read";
}

// The files reach the look in every form a binding hands them over: a compiled binding passes a `var`'s
// script array on as it is, an interpreted one as a list of URLs or of texts. Only the existing ones come
// back, in order; what is no file is left out.
TEST(FilePreviewingTest, ExistingFilesTakesTheFilesOfAnyList)
{
    QTemporaryDir folder;
    const QUrl a = QUrl::fromLocalFile(previewSetWrite(folder.filePath("a.txt"), "a"));
    const QUrl b = QUrl::fromLocalFile(previewSetWrite(folder.filePath("b c.txt"), "b"));
    const QUrl gone = QUrl::fromLocalFile(folder.filePath("gone.txt"));
    // Declared before the array, as a script value must not be used once its engine is gone.
    QJSEngine script;
    QJSValue array = script.newArray(3);
    array.setProperty(0, b.toString());
    array.setProperty(1, gone.toString());
    array.setProperty(2, a.toString());
    const struct {
        const char *name;
        QVariant files;
        qsizetype given; // the entries that are files
    } cases[] = {
        { "a list of URLs", QVariant::fromValue(QList<QUrl> { b, gone, a }), 3 },
        { "a list of variants holding URLs", QVariantList { b, gone, a }, 3 },
        { "a list of variants holding texts", QVariantList { b.toString(), gone.toString(), a.toString() },
          3 },
        { "a list of texts", QStringList { b.toString(), gone.toString(), a.toString() }, 3 },
        { "a script array", QVariant::fromValue(array), 3 },
        { "a list with what is no file", QVariantList { b, 7, QVariant(), a }, 2 },
    };
    // Order matters in the result: b comes before a as given, not sorted, and the missing file
    // between them leaves no gap.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A new object for each form, so that the wait below cannot be met by files left from the
        // case before.
        ExistingFiles existing;
        // Fails if the class declares no such property or cannot take the value in this form,
        // which is what a binding would run into.
        ASSERT_TRUE(existing.setProperty("files", c.files));
        // Known at once, before the disk is asked: the missing file still counts here, while 7 and
        // the empty variant are already dropped, which leaves 2 in the last case.
        EXPECT_EQ(existing.files().size(), c.given);
        // Which files exist is found out later, so the event loop has to run until the answer is
        // in.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !existing.existing().isEmpty(); }, 10'000));
        EXPECT_EQ(existing.existing(), (QList<QUrl> { b, a }));
    }
}

// Every text the items under `root` show.
QStringList shownTexts(QQuickItem *root)
{
    QStringList texts;
    for (QObject *child : root->findChildren<QObject *>()) {
        // Compared by class name because the classes behind QML's Text and TextEdit are private to
        // Qt Quick and cannot be cast to here.
        if (!child->inherits("QQuickText") && !child->inherits("QQuickTextEdit"))
            continue;
        // isVisible is false too when a parent is hidden, so text in a hidden part of the look
        // does not count as shown.
        if (const auto *item = qobject_cast<QQuickItem *>(child); item && item->isVisible())
            texts.append(child->property("text").toString());
    }
    return texts;
}

class LinkPreviewTest : public FileViewsFixture { };

// A link file in the preview window: what it points at is shown as an address with the user information
// written into it hidden, never the file's raw text; a desktop entry that starts an app is the text it is,
// and a pipe at a link file's name is never waited on.
TEST_F(LinkPreviewTest, ALinkFileShowsItsAddressNeverItsText)
{
    // Kept apart from the address so that each shown text can be searched for it.
    const QByteArray password = "pw2bob";
    const QByteArray address = "https://bob:" + password + "@example.org/x";
    // The user name goes as well as the password: the whole part before the @ is replaced by dots.
    const QString shown = QStringLiteral("https://••••••@example.org/x");
    // The kind is link in all five rows, as it follows from the name; the state is what reading
    // the bytes gives. Editor.desktop starts an app and so is text, and Broken.url lacks its
    // section line, so its address is not taken.
    const struct {
        const char *name;
        QByteArray bytes;
        const char *kind;
        LinkRead::State state;
    } cases[] = {
        { "Site.url", "[InternetShortcut]\r\nURL=" + address + "\r\n", "link", LinkRead::State::link },
        { "Site.webloc",
          "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>URL</key><string>" + address
              + "</string></dict></plist>",
          "link", LinkRead::State::link },
        { "Site.desktop", "[Desktop Entry]\nType=Link\nName=Site\nURL=" + address + "\n", "link",
          LinkRead::State::link },
        { "Editor.desktop", "[Desktop Entry]\nType=Application\nName=Editor\nExec=editor\n", "link",
          LinkRead::State::text },
        { "Broken.url", "URL=" + address + "\n", "link", LinkRead::State::none },
    };
    for (const auto &c : cases) {
        const QString path = previewSetWrite(files.filePath(QString::fromLatin1(c.name)), c.bytes);
        EXPECT_EQ(previewKindName(previewKindOf(QUrl::fromLocalFile(path))), QLatin1String(c.kind)) << c.name;
        // Called directly, this gives its result at once. The PreviewLink inside the content reads
        // on a worker, which is why the same file is waited for further down.
        const LinkRead read = readLink(path);
        EXPECT_EQ(read.state, c.state) << c.name;

        QQuickItem *content = make("FilePreviewContent { width: 400; height: 300 }",
                                   { { QStringLiteral("file"), QUrl::fromLocalFile(path) } });
        ASSERT_TRUE(content) << c.name;
        auto *link = content->findChild<PreviewLink *>();
        ASSERT_TRUE(link) << c.name;
        // The texts are gathered after this wait; taken while the state is still "reading", they
        // could miss a password that shows up later.
        ASSERT_TRUE(QTest::qWaitFor([&] { return link->state() != QStringLiteral("reading"); }, 10'000));
        const QStringList texts = shownTexts(content);
        for (const QString &text : texts)
            EXPECT_FALSE(text.contains(QString::fromLatin1(password)))
                << c.name << ": " << text.toStdString();
        // Found by object name; it may be absent or just hidden, and both count as no address
        // shown.
        auto *line = content->findChild<QQuickItem *>(QStringLiteral("linkAddress"));
        const bool addressShown = line && line->isVisible();
        EXPECT_EQ(addressShown, c.state == LinkRead::State::link) << c.name;
        if (addressShown) {
            EXPECT_EQ(line->property("text").toString(), shown) << c.name;
        }
        // The entry's text is loaded in a further step after the link state is known, hence a
        // second wait.
        if (c.state == LinkRead::State::text) {
            EXPECT_TRUE(QTest::qWaitFor(
                [&] { return shownTexts(content).join(u'\n').contains("Exec=editor"); }, 10'000))
                << c.name << ": an app's entry is the text it is";
        }
        // Each pass makes its own content, so the old one is removed before the next file is
        // shown.
        delete content;
    }

    // An installed app is no link file, and what is no regular file is never opened.
    QDir(files.path()).mkpath(QStringLiteral("applications/Folder.desktop"));
    const QString app
        = previewSetWrite(files.filePath(QStringLiteral("applications/editor.desktop")), "[Desktop Entry]\n");
    // The place decides: a desktop entry in an applications folder is an installed app, while the
    // same ending elsewhere was of kind link above.
    EXPECT_EQ(previewKindOf(QUrl::fromLocalFile(app)), PreviewKind::about);
    const QString pipe = files.filePath(QStringLiteral("Pipe.url"));
    // Opening a pipe for reading blocks until someone writes to it, and nobody does here. A
    // readLink that opened first and checked later would hang this test.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    EXPECT_EQ(readLink(pipe).state, LinkRead::State::none);
    EXPECT_EQ(readLink(files.filePath(QStringLiteral("applications/Folder.desktop"))).state,
              LinkRead::State::none);
}

// A preview gone while its link file is still being read hears nothing of the reading, and one that stays
// shows what was read. Every worker of the pool is held first, so that no reading ends before the first
// preview is gone.
TEST_F(LinkPreviewTest, APreviewGoneWhileItsFileIsReadHearsNothingOfTheReading)
{
    // Hides the fixture's member of the same name, so this test writes to a folder of its own.
    QTemporaryDir files;
    ASSERT_TRUE(files.isValid());
    const QString address = QStringLiteral("https://example.org/x");
    const QUrl link
        = QUrl::fromLocalFile(previewSetWrite(files.filePath(QStringLiteral("Site.url")),
                                              "[InternetShortcut]\r\nURL=" + address.toUtf8() + "\r\n"));
    // The test depends on PreviewLink doing its reading in this very pool; were it moved to
    // another, holding these workers would no longer delay it.
    QThreadPool &pool = poolFor(Quality::userInitiated);
    const int workers = pool.maxThreadCount();
    // The first semaphore counts the workers that are held, the second keeps them held. The tasks
    // use both by reference, so neither may go before the tasks are done.
    QSemaphore started;
    QSemaphore release;
    for (int i = 0; i < workers; ++i)
        pool.start([&started, &release] {
            started.release();
            release.acquire();
        });
    // Succeeds once as many tasks as there are workers run at the same time, which means no worker
    // is free. Going on earlier could let a reading slip through.
    ASSERT_TRUE(started.tryAcquire(workers, 10'000));

    // On the heap so that it can be destroyed at a chosen point, while the other preview lives on.
    auto gone = std::make_unique<PreviewLink>();
    gone->setFile(link);
    PreviewLink stays;
    stays.setFile(link);
    // Its reading is still waiting for a worker, so the result will come when the object is gone.
    // A reading that kept a bare pointer to it would then touch freed memory.
    gone.reset();
    // Proof that the order held: no reading has come through up to here.
    EXPECT_EQ(stays.state(), QStringLiteral("reading"));
    // Lets all held workers go at once; the waiting readings can then start.
    release.release(workers);

    // Waiting this way runs the event loop, through which the result of the reading reaches the
    // object.
    ASSERT_TRUE(QTest::qWaitFor([&] { return stays.state() != QStringLiteral("reading"); }, 10'000));
    EXPECT_EQ(stays.state(), QStringLiteral("link"));
    EXPECT_EQ(stays.address(), shownAddress(address));
    // The held tasks use the semaphores on this stack, so they must have ended before the function
    // returns.
    pool.waitForDone();
}

// Shows a preview set on the fixture's window, with commands that write down what they were asked
// to do. A test calls makeSet first, waits until the existing files are known, then sends real
// mouse and key events and reads the result from previews.
class FilePreviewSetTest : public FileViewsFixture {
protected:
    // The fixture comes first, since its folder and window are used below. The files are written
    // before a set is made, because a set leaves out files that are missing when its list is set.
    void SetUp() override
    {
        FileViewsFixture::SetUp();
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        ASSERT_TRUE(picture.save(path("a.png")));
        previewSetWrite(path("b.txt"), "hello\n");
        previewSetWrite(path("c.eml"), "To: x@example.org\r\nSubject: Hi\r\n\r\nBody\r\n");
        previewSetWrite(path("d.mp3"), QByteArray(64, '\0'));
        // Only open and play are given, which is what a double-click on an audio file needs; both
        // just note the file, so no program is started.
        FileCommands actions;
        actions.open = [this](const QUrl &file) { opened.append(file); };
        actions.play = [this](const QUrl &file) { played.append(file); };
        commands = std::make_unique<FileCommandsValue>(actions);
        // The page context gets a plain pointer, so the test keeps the commands alive in its own
        // member.
        PageContext::of(&window)->setFileCommands(commands.get());
        // Keys go to the item with active focus, and an item has that only in an active window.
        // Without these waits the first key presses could be lost.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        window.requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // The set goes first, while the window and the engine it was made with are still there.
    // Deleting null is harmless when a test made no set.
    void TearDown() override
    {
        delete set;
        FileViewsFixture::TearDown();
    }

    QString path(const char *name) const { return files.filePath(QString::fromLatin1(name)); }
    QUrl url(const char *name) const { return QUrl::fromLocalFile(path(name)); }

    // Builds the set from QML text with the given files. A failed ASSERT in here leaves this
    // function but not the test that called it.
    void makeSet(const QList<QUrl> &shown)
    {
        QQmlComponent component(&engine);
        // The tiles carry their file's name as object name, which is how tileOf finds them. The
        // list reports gathers what choose announces, and the button counts its presses, so a test
        // can tell who received a click or a key.
        component.setData(R"(
import QtQuick
import QtQuick.Controls
import OrvaneDesign
FilePreviewSet {
    id: set
    width: 500; height: 100
    property var reports: []
    onChoose: file => set.reports.push(file.toString())
    Row {
        Repeater {
            model: set.files
            delegate: Item {
                id: tile
                required property url modelData
                objectName: FileBlocks.fileName(tile.modelData)
                width: 80; height: 80
                PreviewableFile { file: tile.modelData; radius: 8 }
            }
        }
        Button { objectName: "control"; property int presses: 0; width: 80; height: 80; onClicked: presses++ }
    }
}
)",
                          QUrl("qrc:/set.qml"));
        // The files are set as the set is created, so its bindings do not run first with an empty
        // list.
        QObject *made = component.createWithInitialProperties(
            { { QStringLiteral("files"), QVariant::fromValue(shown) } });
        ASSERT_TRUE(made) << component.errorString().toStdString();
        set = qobject_cast<QQuickItem *>(made);
        // This places the set in the window but does not hand over ownership, hence the delete in
        // TearDown.
        set->setParentItem(window.contentItem());
        previews = qvariant_cast<FilePreviews *>(set->property("previews"));
        ASSERT_TRUE(previews);
        preview = qvariant_cast<QQuickWindow *>(set->property("previewWindow"));
        ASSERT_TRUE(preview);
    }

    // A file's tile, found among the items (a repeater's delegates are not its object children).
    QQuickItem *tileOf(const char *name, QQuickItem *under = nullptr) const
    {
        // Goes depth first through the visual children and returns the first match, or null if
        // there is none. Without a second argument the search starts at the set itself.
        for (QQuickItem *child : (under ? under : set)->childItems()) {
            if (child->objectName() == QLatin1String(name))
                return child;
            if (QQuickItem *found = tileOf(name, child))
                return found;
        }
        return nullptr;
    }

    void click(const char *name, Qt::KeyboardModifiers modifiers = {})
    {
        QQuickItem *tile = tileOf(name);
        ASSERT_TRUE(tile) << name;
        // The tiles are 80 by 80, so (40, 40) is the middle, turned into window coordinates
        // because the event is sent to the window.
        QTest::mouseClick(&window, Qt::LeftButton, modifiers, tile->mapToScene(QPointF(40, 40)).toPoint());
    }

    void doubleClick(const char *name)
    {
        QQuickItem *tile = tileOf(name);
        ASSERT_TRUE(tile) << name;
        QTest::mouseDClick(&window, Qt::LeftButton, {}, tile->mapToScene(QPointF(40, 40)).toPoint());
    }

    std::unique_ptr<FileCommandsValue> commands;
    QList<QUrl> opened;
    QList<QUrl> played;
    // Null until makeSet has run, like the two pointers below, which are read from the set's
    // properties and are not to be used once it is deleted.
    QQuickItem *set = nullptr;
    FilePreviews *previews = nullptr;
    QQuickWindow *preview = nullptr;
};

TEST_F(FilePreviewSetTest, KeysMoveTheSelectionAndOpenTheDraftSheet)
{
    makeSet({ url("a.png"), url("missing.png"), url("c.eml"), url("b.txt") });
    // Four files go in and three are waited for, as the check on the disk ends later than makeSet.
    ASSERT_TRUE(QTest::qWaitFor([&] { return previews->files().size() == 3; }, 10'000));
    EXPECT_EQ(previews->files(), (QList<QUrl> { url("a.png"), url("c.eml"), url("b.txt") }))
        << "a file missing when the list is set is left out";

    click("a.png");
    EXPECT_EQ(previews->chosen(), url("a.png"));
    EXPECT_TRUE(set->hasActiveFocus()) << "choosing a file gives the set the keys";
    // Exactly one report: a single click must not announce the choice twice.
    EXPECT_EQ(set->property("reports").toStringList(), QStringList { url("a.png").toString() })
        << "the owner hears of the choice";

    // The arrows go in display order, onto the draft, and Space then opens the sheet.
    click("a.png");
    // From a.png the next one shown is c.eml: missing.png stood between them in the list given,
    // but it is not in the set.
    QTest::keyClick(&window, Qt::Key_Right);
    EXPECT_EQ(previews->chosen(), url("c.eml"));
    QTest::keyClick(&window, Qt::Key_Space);
    EXPECT_EQ(previews->draft(), url("c.eml"));
    EXPECT_FALSE(previews->previewing());
    EXPECT_FALSE(preview->isVisible()) << "a draft opens in the sheet, not the preview window";
    // Sent to the main window, where the sheet lies. One press may close just one thing, so the
    // selection has to survive it.
    QTest::keyClick(&window, Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !previews->draft(); }, 5'000));
    EXPECT_EQ(previews->chosen(), url("c.eml")) << "Escape closes the sheet before anything else";

    // Opened again, Space closes it as it closes the preview window.
    QTest::keyClick(&window, Qt::Key_Space);
    // Has to hold for the next step to mean anything: with no sheet open, Space would open one
    // instead of closing it.
    ASSERT_EQ(previews->draft(), url("c.eml"));
    QTest::keyClick(&window, Qt::Key_Space);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !previews->draft(); }, 5'000));
}

// A control inside the set had the keys, from a click; choosing a file takes them from it: Space then
// previews the file instead of pressing the control again.
TEST_F(FilePreviewSetTest, ChoosingAFileTakesTheKeysFromTheControlThatHadThem)
{
    makeSet({ url("a.png"), url("b.txt") });
    ASSERT_TRUE(QTest::qWaitFor([&] { return previews->files().size() == 2; }, 10'000));
    QQuickItem *control = tileOf("control");
    ASSERT_TRUE(control);
    // This click counts as the button's one press and gives it the keys, the state the test starts
    // from.
    QTest::mouseClick(&window, Qt::LeftButton, {}, control->mapToScene(QPointF(40, 40)).toPoint());
    ASSERT_TRUE(control->hasActiveFocus());
    click("a.png");
    QTest::keyClick(&window, Qt::Key_Space);
    EXPECT_EQ(previews->previewing(), url("a.png"));
    // Still the one press from the mouse. Had the button kept the keys, Space would have pressed
    // it again and made it 2.
    EXPECT_EQ(control->property("presses").toInt(), 1);
}

TEST_F(FilePreviewSetTest, ThePreviewWindowListsAllButDraftsAndTheSelectionFollowsIt)
{
    makeSet({ url("a.png"), url("c.eml"), url("b.txt") });
    ASSERT_TRUE(QTest::qWaitFor([&] { return previews->files().size() == 3; }, 10'000));
    // Gives the set the keys without a click, as a click would already choose a file.
    set->forceActiveFocus();
    // Space with nothing chosen previews the first file.
    QTest::keyClick(&window, Qt::Key_Space);
    EXPECT_EQ(previews->previewing(), url("a.png"));
    EXPECT_EQ(previews->chosen(), url("a.png"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return preview->isVisible(); }, 5'000));
    EXPECT_EQ(preview->title(), QStringLiteral("a.png"));

    // The window's list leaves the draft out: the next item is the text, and the selection follows.
    QTest::keyClick(preview, Qt::Key_Right);
    EXPECT_EQ(previews->previewing(), url("b.txt"));
    EXPECT_EQ(previews->chosen(), url("b.txt"));
    EXPECT_EQ(previews->selected(), (QList<QUrl> { url("b.txt") }));
    QTest::keyClick(preview, Qt::Key_Right);
    // At the end the arrow does nothing; it does not go round to a.png.
    EXPECT_EQ(previews->previewing(), url("b.txt")) << "the last item stays";
    QTest::keyClick(preview, Qt::Key_Space);
    EXPECT_FALSE(previews->previewing());
    // Hiding the window takes a moment after previewing has been cleared, so it is waited for
    // apart.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !preview->isVisible(); }, 5'000));
    EXPECT_EQ(previews->chosen(), url("b.txt")) << "closing keeps the selection";
}

TEST_F(FilePreviewSetTest, ClicksSelectAndADoubleClickPreviewsOrPlays)
{
    makeSet({ url("a.png"), url("b.txt"), url("d.mp3") });
    ASSERT_TRUE(QTest::qWaitFor([&] { return previews->files().size() == 3; }, 10'000));
    click("a.png");
    // Shift selects the stretch from the last plain click to this file: b.txt lies between and
    // joins without being clicked.
    click("d.mp3", Qt::ShiftModifier);
    EXPECT_EQ(previews->selected(), (QList<QUrl> { url("a.png"), url("b.txt"), url("d.mp3") }));
    // Control switches one file and leaves the rest: b.txt was selected, so it drops out, and the
    // selection keeps a gap.
    click("b.txt", Qt::ControlModifier);
    EXPECT_EQ(previews->selected(), (QList<QUrl> { url("a.png"), url("d.mp3") }));

    doubleClick("d.mp3");
    EXPECT_EQ(played, (QList<QUrl> { url("d.mp3") }));
    // The double-click also makes this file the whole selection, so a.png is no longer part of it.
    EXPECT_EQ(previews->selected(), (QList<QUrl> { url("d.mp3") }));
    EXPECT_FALSE(previews->previewing()) << "a played file is not previewed";

    doubleClick("b.txt");
    EXPECT_EQ(previews->previewing(), url("b.txt"));
    // Text cannot be played, so the list still holds just the audio file from before.
    EXPECT_EQ(played.size(), 1);
}

TEST_F(FilePreviewSetTest, AssistiveTechnologyQuickLooksAFileAndPressChoosesIt)
{
    makeSet({ url("a.png"), url("b.txt") });
    ASSERT_TRUE(QTest::qWaitFor([&] { return previews->files().size() == 2; }, 10'000));
    QQuickItem *tile = tileOf("b.txt");
    // The previewable file is the first visual child of its tile; the accessible interface belongs
    // to it and not to the tile around it.
    ASSERT_TRUE(tile && !tile->childItems().isEmpty());
    QAccessibleInterface *file = QAccessible::queryAccessibleInterface(tile->childItems().first());
    ASSERT_TRUE(file && file->actionInterface());
    EXPECT_EQ(file->role(), QAccessible::Button);
    // The own action stands behind the standard ones, so it is looked up at the end of the list.
    EXPECT_EQ(file->actionInterface()->actionNames().last(), QStringLiteral("Preview"));

    // Another file is chosen first, so that the press has something to replace; if it added to the
    // selection, two files would be left.
    click("a.png");
    file->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(previews->selected(), QList<QUrl> { url("b.txt") }) << "press chooses the file alone";
    EXPECT_FALSE(previews->previewing());

    file->actionInterface()->doAction(QStringLiteral("Preview"));
    EXPECT_EQ(previews->previewing(), url("b.txt"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return preview->isVisible(); }, 5'000));
    EXPECT_EQ(preview->title(), QStringLiteral("b.txt"));
    // Closes what the action opened. Waiting for the window to hide lets it finish before TearDown
    // deletes the set.
    previews->togglePreview();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !preview->isVisible(); }, 5'000));
}

} // namespace
} // namespace orvane::design

/*
 * Checks how PathDoor turns the paths a caller writes into items on disk, places for new items, or
 * refusals with an exact sentence. The fixture builds a small home folder, describes it in a Scope
 * and hands that to a door. Most tests then send text through existingItem or placeForNew and
 * compare the answer, often by way of shownPath, which gives the form a person sees. Wording is
 * part of what is checked, including the folder listings in messages, so a change to the fixture's
 * files or roots can alter expected sentences further down. The last tests leave the fixture aside
 * and build homes of their own for a second disk, for link forms and for unreadable folders.
 */
#include "OrvaneTools/Files/PathDoor.h"

#include "tests/Support/HomeBuilder.h"
#include "tests/Support/QtPrinting.h"

#include <QDir>
#include <QFile>
#include <QUrl>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::tools;
using namespace orvane::testing;
using Want = PathDoor::Want;
using Kind = ToolFailure::Kind;

namespace {

// A home folder with two allowed folders, a root that is a link kept elsewhere, an allowed cloud
// folder, a protected folder, the holding place, sealed places and links in and out.
class PathDoorTest : public ::testing::Test {
protected:
    // Google Test makes a new fixture for each test, so a test may add, rename or swap files here
    // without disturbing the next one.
    void SetUp() override
    {
        // The entries depend on each other. plan.txt lies in two folders so that its bare name is
        // ambiguous, while setup.sh lies in one so that its bare name is enough. A relative link
        // target counts from the folder that holds the link: "../Downloads" in Documents leads to
        // Downloads, and "../../.ssh" in Stash/Work leads to .ssh in the home. Another file
        // directly in Documents or Downloads would change the listings that some refusals quote
        // word for word.
        home.macHome()
            .file("Documents/report.pdf", QByteArray("%PDF-1.4"))
            .file("Documents/Projects/plan.txt", QByteArray("plan"))
            .file("Documents/Projects/Old/plan.txt", QByteArray("old plan"))
            .file("Documents/a b.txt", QByteArray("ab"))
            .file("Documents/Report.PDF.bak", QByteArray("x"))
            .file("Downloads/setup.sh", QByteArray("#!/bin/sh"))
            .file("Downloads/notes.md", QByteArray("# notes"))
            .file("Holding/gone.txt", QByteArray("gone"))
            .file("Stash/Work/todo.txt", QByteArray("todo"))
            .file("Library/Mail/V10/mail.emlx", QByteArray("mail"))
            .file("Library/Mobile Documents/com~apple~CloudDocs/cloud.txt", QByteArray("cloud"))
            .file(".ssh/id_rsa", QByteArray("secret"))
            .symlink("Work", home.path("Stash/Work"))
            .symlink("Documents/out", "/etc")
            .symlink("Documents/in", "../Downloads")
            .symlink("Documents/passwd", "/etc/passwd")
            .symlink("Stash/Work/to-keys", "../../.ssh")
            .file(".password-store/bank.gpg", QByteArray("gpg"))
            .folder("Documents/Empty");
        // A fatal failure in SetUp keeps the test body from running, so no test reaches a door
        // that was not made.
        ASSERT_TRUE(home.ok()) << home.errorText().toStdString();
        // The door is made once, before the tests add files of their own. Those files are still
        // expected to be found through it, so it has to look at the disk on each call and not keep
        // a listing from its construction.
        door = std::make_unique<PathDoor>(scope());
    }

    // Roots are given relative to the home. Whatever the list, Documents is the one protected
    // folder and Holding the holding place. Stash is left out of the default, so Stash/Work is
    // allowed by way of the Work link alone. The order of the default matters, as messages list
    // the folders in it.
    Scope scope(QStringList roots
                = { "Documents", "Downloads", "Work", "Library/Mobile Documents", "Library/Mail" }) const
    {
        // fromLocalFile takes the text as a plain path and escapes what a URL would read
        // otherwise, such as the space in "Library/Mobile Documents".
        QList<QUrl> urls;
        for (const QString &root : roots)
            urls.append(QUrl::fromLocalFile(home.path(root)));
        return Scope(QUrl::fromLocalFile(home.root()), urls, { QUrl::fromLocalFile(home.path("Documents")) },
                     QUrl::fromLocalFile(home.path("Holding")));
    }

    // Declared before the door, so it is destroyed after it and the folder outlives the object
    // that looks into it.
    HomeBuilder home;
    std::unique_ptr<PathDoor> door;
};

// Each row must be answered with an item. One file is asked for in many spellings and has to come
// back as the same shown path.
TEST_F(PathDoorTest, ResolvesLooselyWrittenPaths)
{
    // The two flags are apart because a link to a folder sets both, as the "Documents/in" row
    // expects.
    struct Case {
        QString text;
        Want want;
        QString shown; // of the answered path
        bool isFolder;
        bool isLink;
    };
    // The absolute rows need the home's real location, which differs from run to run.
    const QString r = home.root();
    // Traced for "  ~/Documents/../Downloads  ": the outer spaces go, "~" becomes the home, ".."
    // takes Documents away again, and Downloads is left. "Projects/plan.txt" does not exist
    // directly in the home but matches the end of Documents/Projects/plan.txt. It stays a single
    // match because the other copy ends in "Old/plan.txt".
    const QList<Case> cases {
        { "Documents/report.pdf", Want::file, "Documents/report.pdf", false, false },
        { "\"Documents/a b.txt\"", Want::file, "Documents/a b.txt", false, false },
        { "'Documents/a b.txt'", Want::file, "Documents/a b.txt", false, false },
        { "`Documents/a b.txt`", Want::file, "Documents/a b.txt", false, false },
        { "  ~/Documents/../Downloads  ", Want::folder, "Downloads", true, false },
        { "~/Documents", Want::folder, "Documents", true, false },
        { r + "/Documents/report.pdf", Want::file, "Documents/report.pdf", false, false },
        { "/Documents/report.pdf", Want::file, "Documents/report.pdf", false, false },
        { "file://" + r + "/Documents/a%20b.txt", Want::file, "Documents/a b.txt", false, false },
        { "FILE://" + r + "/Documents/report.pdf", Want::fileOrFolder, "Documents/report.pdf", false, false },
        // Forgiving letter case, composition and spacing in a name that is not there as typed.
        { "documents/REPORT.pdf", Want::file, "Documents/report.pdf", false, false },
        { QString::fromUtf8("Documents/a\u00A0b.txt"), Want::file, "Documents/a b.txt", false, false },
        // A bare name found once in the allowed folders.
        { "setup.sh", Want::file, "Downloads/setup.sh", false, false },
        { "Projects/plan.txt", Want::file, "Documents/Projects/plan.txt", false, false },
        // A root kept elsewhere is shown by its link form, and naming that form gives the root.
        { "Work/todo.txt", Want::file, "Work/todo.txt", false, false },
        { "Work", Want::folder, "Work", true, false },
        // A link named by the caller stays the link; its target lies inside.
        { "Documents/in", Want::fileOrFolder, "Documents/in", true, true },
        // A path that passes through a link is answered by its real path.
        { "Documents/in/notes.md", Want::file, "Downloads/notes.md", false, false },
        // A sealed place inside an allowed cloud place passes.
        { "Library/Mobile Documents/com~apple~CloudDocs/cloud.txt", Want::file,
          "Library/Mobile Documents/com~apple~CloudDocs/cloud.txt", false, false },
    };
    for (const Case &c : cases) {
        // ASSERT_TRUE has to come before the item is used, since a refusal has no path to read. It
        // also ends the test, so the rows after a refused one are not tried.
        const auto item = door->existingItem(c.text, c.want);
        ASSERT_TRUE(item) << c.text.toStdString() << ": " << item.error().message.toStdString();
        EXPECT_EQ(door->shownPath(item->path), c.shown) << c.text.toStdString();
        EXPECT_EQ(item->isFolder, c.isFolder) << c.text.toStdString();
        // "Work" is a link on disk and still expects false here: a root is answered by the folder
        // it leads to. "Documents/in" lies inside a root and expects true.
        EXPECT_EQ(item->isLink, c.isLink) << c.text.toStdString();
    }
}

// The counterpart of the test above: no row may give an item, and both the kind and the sentence
// of the failure are fixed.
TEST_F(PathDoorTest, RefusesWithOneSentence)
{
    struct Case {
        QString text;
        Want want;
        Kind kind;
        QString message; // whole, or its start when it ends in "…"
    };
    // The default roots of scope() as messages join them, with "and" before the last. It has to
    // follow any change to that list.
    const QString allowed = "Documents, Downloads, Work, Library/Mobile Documents and Library/Mail";
    // The length 3 keeps the NUL inside the text; without it the string would end at "a". An https
    // address is not read as a URL but as a path whose double slash shrinks to one, hence
    // notFound. The rows with ".." need a home at most five levels below the root: from Documents,
    // one of the six steps leads to the home and five remain, and further steps at the root stay
    // there. Listings sort without regard to case, and a folder, or a link to one, ends in a
    // slash.
    const QList<Case> cases {
        { "", Want::file, Kind::invalid, "No path was given. Give a path such as Documents/notes.txt." },
        { QString::fromLatin1("a\0b", 3), Want::file, Kind::invalid,
          "No path was given. Give a path such as Documents/notes.txt." },
        { "file:///x?y=1", Want::file, Kind::invalid,
          "\"file:///x?y=1\" is not a plain path. Give the path itself, such as Documents/notes.txt." },
        { "file:x#y", Want::file, Kind::invalid, "\"file:x#y\" is not a plain path.…" },
        { "https://example.com/x", Want::file, Kind::notFound, "No file named \"https:/example.com/x\"…" },
        { "Holding/gone.txt", Want::file, Kind::refused,
          "Holding/gone.txt is in the place where Orvane keeps deleted items for undo. It is managed by undo "
          "and cannot be used directly." },
        { "Pictures", Want::folder, Kind::refused,
          "Pictures is outside the allowed folders. Orvane works inside " + allowed
              + " only. Use a path inside one of them." },
        { "/etc/passwd", Want::file, Kind::refused, "/etc/passwd is outside the allowed folders.…" },
        { "Documents/out", Want::fileOrFolder, Kind::refused,
          "Documents/out is a link to a place outside the allowed folders (" + allowed
              + "), so it is left alone." },
        { "Documents/passwd", Want::file, Kind::refused, "Documents/passwd is a link to a place outside…" },
        { "Documents/out/missing", Want::file, Kind::refused,
          "Documents/out is a link to a place outside the allowed folders (" + allowed
              + "), so nothing inside it is looked at." },
        // ".." cannot climb out unseen: the path is taken whole and refused where it lands.
        { "Documents/../../../../../../etc/passwd", Want::file, Kind::refused,
          "/etc/passwd is outside the allowed folders.…" },
        { "../../../../../../etc/passwd", Want::file, Kind::refused,
          "/etc/passwd is outside the allowed folders.…" },
        { "Documents/Projects", Want::file, Kind::invalid,
          "Documents/Projects is a folder, not a file. Documents/Projects holds: Old/ and plan.txt. Give the "
          "path of a file, ending in its file name." },
        { "Documents/report.pdf", Want::folder, Kind::invalid,
          "Documents/report.pdf is a file, not a folder. Its folder is Documents." },
        { "Documents/missing.txt", Want::file, Kind::notFound,
          "There is no file named \"missing.txt\" in Documents. Documents holds: a b.txt, Empty/, in/, out/, "
          "passwd, "
          "Projects/, report.pdf and Report.PDF.bak. Use one of those, or search with find_files." },
        { "Documents/New", Want::destination, Kind::precondition,
          "There is no folder named \"New\" in Documents.…" },
        { "plan.txt", Want::file, Kind::invalid,
          "\"plan.txt\" matches several items: Documents/Projects/Old/plan.txt and "
          "Documents/Projects/plan.txt. Give the full path of the one you mean." },
        { "nowhere.txt", Want::file, Kind::notFound,
          "No file named \"nowhere.txt\" was found in " + allowed
              + ". Give a path that starts with one of those folders, or search with find_files." },
        // Sealed places: refused at and inside them, also when allowed.
        { "Library/Mail/V10/mail.emlx", Want::file, Kind::refused,
          "Library/Mail/V10/mail.emlx is in a private place no tool may touch." },
        { "~/.ssh/id_rsa", Want::file, Kind::refused,
          ".ssh/id_rsa is in a private place no tool may touch." },
        { "~/.password-store/bank.gpg", Want::file, Kind::refused,
          ".password-store/bank.gpg is in a private place no tool may touch." },
        // A link inside an allowed folder does not open the private place it points to.
        { "Work/to-keys", Want::fileOrFolder, Kind::refused,
          ".ssh is in a private place no tool may touch." },
    };
    for (const Case &c : cases) {
        const auto item = door->existingItem(c.text, c.want);
        ASSERT_FALSE(item) << c.text.toStdString();
        // The message is printed with a wrong kind, because the kind alone does not tell which of
        // the door's checks answered.
        EXPECT_EQ(item.error().kind, c.kind)
            << c.text.toStdString() << ": " << item.error().message.toStdString();
        // The ellipsis is one UTF-16 unit, so chopped(1) removes exactly that mark and leaves the
        // start to compare. The other rows are compared whole.
        if (c.message.endsWith(u"…"))
            EXPECT_TRUE(item.error().message.startsWith(c.message.chopped(1)))
                << item.error().message.toStdString();
        else
            EXPECT_EQ(item.error().message, c.message);
    }
}

// A folder that merely contains sealed places must stay usable, or allowing the whole home would
// open nothing.
TEST_F(PathDoorTest, KeepsTheHomeFolderAndPlacesAboveSealedOnesUsable)
{
    // The empty root stands for the home folder itself, so everything refused below is refused for
    // being sealed and not for lying outside.
    const PathDoor wide(scope({ "" }));
    for (const QString &text : { QString("~"), QString("Library"), QString("Library/Containers") }) {
        const auto item = wide.existingItem(text, Want::folder);
        EXPECT_TRUE(item) << text.toStdString() << ": " << (item ? "" : item.error().message.toStdString());
    }
    const auto homeItem = wide.existingItem("~", Want::folder);
    ASSERT_TRUE(homeItem);
    // The home has no path relative to itself, so words take the place of what would be an empty
    // string.
    EXPECT_EQ(wide.shownPath(homeItem->path), QStringLiteral("the home folder"));
    // The border runs between a folder and what it holds: Library and Library/Containers pass
    // above, while Preferences and Safari's container inside them give no item. Library/Mobile
    // Documents is let through again.
    EXPECT_FALSE(wide.existingItem("Library/Preferences", Want::folder));
    EXPECT_FALSE(wide.existingItem("Library/Containers/com.apple.Safari", Want::fileOrFolder));
    EXPECT_EQ(wide.existingItem("Library/Mobile Documents", Want::folder).hasValue(), true);
}

// A bare name is accepted if the search proves it unique. Both ways of falling short are covered
// here: too many matches, and a search that ended early.
TEST_F(PathDoorTest, AsksWhichOfSeveralBareNamesIsMeant)
{
    // Nine copies go past the number of matches a message spells out. Six are named, 0 to 5, and
    // the rest is counted: 9 - 6 = 3 more.
    for (int i = 0; i < 9; ++i)
        home.file(QStringLiteral("Downloads/Copies/%1/same.txt").arg(i), QByteArray("x"));
    ASSERT_TRUE(home.ok());
    const auto nine = door->existingItem("same.txt", Want::file);
    ASSERT_FALSE(nine);
    EXPECT_EQ(nine.error().message,
              QStringLiteral(
                  "\"same.txt\" matches several items: Downloads/Copies/0/same.txt, "
                  "Downloads/Copies/1/same.txt, Downloads/Copies/2/same.txt, Downloads/Copies/3/same.txt, "
                  "Downloads/Copies/4/same.txt, Downloads/Copies/5/same.txt and 3 more. Give the full "
                  "path of the one you mean."));
    // A search cut short cannot rule out others.
    PathDoor hurried(scope());
    // Set before the call, on a door of its own that is not const, so the fixture's door keeps its
    // usual limit.
    hurried.search.ceiling = 1;
    // One match is in hand when the search stops, yet it is refused like an ambiguous name, since
    // another copy may lie in the part not reached.
    const auto one = hurried.existingItem("same.txt", Want::file);
    ASSERT_FALSE(one);
    EXPECT_EQ(
        one.error().message,
        QStringLiteral("\"same.txt\" may mean Downloads/Copies/0/same.txt, but the search could not rule "
                       "out others. Give the full path of the one you mean."));
}

TEST_F(PathDoorTest, NamesThatFoldAlikeAreNotGuessed)
{
    // The two names differ in letter case alone, so the file system has to tell case apart for
    // both files to exist.
    home.file("Downloads/Twins/Twin.txt", QByteArray("1")).file("Downloads/Twins/TWIN.txt", QByteArray("2"));
    ASSERT_TRUE(home.ok());
    // "twin.txt" equals neither name exactly, and with case ignored it fits both.
    // "documents/REPORT.pdf" in the first test is accepted because just one entry fits there. With
    // two, the answer is that no such file exists, not a choice between them.
    const auto item = door->existingItem("Downloads/Twins/twin.txt", Want::file);
    ASSERT_FALSE(item);
    EXPECT_EQ(item.error().kind, Kind::notFound);
    EXPECT_TRUE(item.error().message.startsWith("There is no file named \"twin.txt\" in Downloads/Twins."))
        << item.error().message.toStdString();
}

TEST_F(PathDoorTest, ScopeFoldersAreReadAsTheFileSystemNamesThem)
{
    // In a URL "%" begins an escape and "#" begins a fragment, so a folder read from the URL's
    // text and not as a local path would lose its end or be misread.
    home.folder("50% off #1");
    ASSERT_TRUE(home.ok());
    const QString odd = home.path("50% off #1");
    // The home and the holding place are handed over with a slash at the end, and the fields are
    // expected without it.
    const PathDoor read(Scope(QUrl::fromLocalFile(home.root() + "/"), { QUrl::fromLocalFile(odd) }, {},
                              QUrl::fromLocalFile(home.path("Holding/"))));
    EXPECT_EQ(read.home, home.root());
    EXPECT_EQ(read.roots, QStringList { odd });
    EXPECT_EQ(read.holding, home.path("Holding"));
}

TEST_F(PathDoorTest, WithoutRootsEverythingIsOutside)
{
    // The braces pass an empty list and do not bring in the default roots. Documents is still
    // named as protected in this scope, which must not make it allowed.
    const PathDoor none(scope({}));
    const auto item = none.existingItem("Documents/report.pdf", Want::file);
    ASSERT_FALSE(item);
    EXPECT_EQ(
        item.error().message,
        QStringLiteral("Documents/report.pdf is outside the allowed folders. Orvane works "
                       "inside no folder (none has been allowed yet) only. Use a path inside one of them."));
}

// placeForNew answers with one of two types: a NewPlace for something still to be made, or an Item
// if the path already exists. It creates nothing itself, so the caller has to make the missing
// folders.
TEST_F(PathDoorTest, PlacesNewItems)
{
    // Documents/Projects is the deepest folder that exists, so it becomes the place, and "2025"
    // and "plan.txt" are left as names to make in that order.
    const auto nested = door->placeForNew("Documents/Projects/2025/plan.txt");
    ASSERT_TRUE(nested) << nested.error().message.toStdString();
    // get_if gives null for the other type, so the pointer is checked before its fields are read.
    const auto *place = std::get_if<PathDoor::NewPlace>(&*nested);
    ASSERT_NE(place, nullptr);
    EXPECT_EQ(place->folder, home.path("Documents/Projects"));
    EXPECT_EQ(place->names, (QStringList { "2025", "plan.txt" }));

    const auto existing = door->placeForNew("Documents/report.pdf");
    ASSERT_TRUE(existing);
    // A path that is taken is not a failure here; the type of the answer tells the caller that
    // something is there.
    EXPECT_TRUE(std::holds_alternative<PathDoor::Item>(*existing));

    struct Case {
        QString text;
        Kind kind;
        QString start;
    };
    // The refusals come from different rules: where the path lands, what its parent is, and what
    // the new name looks like. Library/Mail is an allowed root in this scope, and being sealed
    // outweighs that.
    const QList<Case> refused {
        { "Holding/new.txt", Kind::refused,
          "Holding is where Orvane keeps deleted items for undo. Nothing new can be put there." },
        { "Pictures/new.txt", Kind::refused,
          "Pictures/new.txt is outside the allowed folders. New items must go inside" },
        { "Documents/report.pdf/inside.txt", Kind::invalid,
          "Documents/report.pdf is a file, so nothing can be created inside it. Its folder is Documents." },
        { "Documents/.hidden", Kind::invalid, "\".hidden\" starts with a dot, which would hide the item." },
        { "Documents/a:b", Kind::invalid, "\"a:b\" contains / or :, which a name cannot hold." },
        { "Library/Mail/new.txt", Kind::refused,
          "Library/Mail/new.txt is in a private place no tool may touch." },
    };
    for (const Case &c : refused) {
        const auto answer = door->placeForNew(c.text);
        ASSERT_FALSE(answer) << c.text.toStdString();
        EXPECT_EQ(answer.error().kind, c.kind) << c.text.toStdString();
        EXPECT_TRUE(answer.error().message.startsWith(c.start)) << answer.error().message.toStdString();
    }
}

TEST_F(PathDoorTest, ChecksNames)
{
    // The limit counts bytes of UTF-8, not characters. 255 letters of one byte each just fit and
    // 256 do not, while 128 letters of two bytes each make 256 and fail as well.
    EXPECT_TRUE(PathDoor::checkName(QString(255, u'a')));
    EXPECT_EQ(PathDoor::checkName(QString(256, u'a')).error().message,
              QString("\"" + QString(256, u'a')
                      + "\" is too long. Give a plain name such as Invoices or meeting-notes.txt."));
    EXPECT_FALSE(PathDoor::checkName(QString(128, QChar(0xE9)))); // 256 bytes of UTF-8
    // "." and ".." also begin with a dot but expect "is not a name", so that check has to come
    // before the one for hidden names. The NUL is appended as a QChar because a plain C string
    // would end before it. U+202E turns the direction of the text after it, so "rtl", the mark and
    // "fdp.exe" would be displayed as "rtlexe.pdf".
    const struct {
        QString name;
        const char *reason; // empty: passes
    } cases[] = {
        { "", "is not a name" },
        { ".", "is not a name" },
        { "..", "is not a name" },
        { "a/b", "contains / or :, which a name cannot hold" },
        { "a:b", "contains / or :, which a name cannot hold" },
        { ".env", "starts with a dot, which would hide the item" },
        { "tab\there", "contains characters that cannot be shown" },
        { QStringLiteral("nul") + QChar(u'\0'), "contains characters that cannot be shown" },
        { "rtl\u202Efdp.exe", "contains characters that cannot be shown" },
        { "Report.pdf", "" },
        { "résumé 2024.pdf", "" },
    };
    for (const auto &c : cases) {
        const auto checked = PathDoor::checkName(c.name);
        if (*c.reason == 0) {
            EXPECT_TRUE(checked) << c.name.toStdString();
            continue;
        }
        ASSERT_FALSE(checked) << c.name.toStdString();
        EXPECT_EQ(checked.error().kind, Kind::invalid);
        // The whole sentence is rebuilt from the name, the reason and the fixed advice, so the
        // name must be quoted unchanged, even with characters that cannot be shown.
        EXPECT_EQ(checked.error().message,
                  u'"' + c.name + "\" " + QString::fromUtf8(c.reason)
                      + ". Give a plain name such as Invoices or meeting-notes.txt.");
    }
}

TEST_F(PathDoorTest, RefusesProtectedFoldersAsAWhole)
{
    // The item is put together by hand as a folder that is no link, because existingItem would
    // itself refuse some of these paths, such as the holding place. The last argument is the verb
    // that ends up in "It cannot be moved."
    const auto refuse = [&](const QString &path) {
        return door->refuseProtected(PathDoor::Item { path, true, false }, "moved");
    };
    // Guarded are the home, the folder named as protected, an allowed root, the holding place, the
    // real folder behind the Work link, and Library, which has two allowed roots inside it.
    for (const QString &guarded : { home.root(), home.path("Documents"), home.path("Downloads"),
                                    home.path("Holding"), home.path("Stash/Work"), home.path("Library") })
        EXPECT_FALSE(refuse(guarded)) << guarded.toStdString();
    // Protection covers the folder as a whole and not what lies in it, so a folder inside
    // Documents may be moved.
    EXPECT_TRUE(refuse(home.path("Documents/Projects")));
    const auto message = refuse(home.path("Downloads")).error().message;
    EXPECT_EQ(message,
              QStringLiteral(
                  "Downloads is a protected folder. It cannot be moved. Downloads holds: notes.md and "
                  "setup.sh. Name the item inside it instead, as a path ending in the item's own name."));
}

// The run's scope keeps where each allowed folder led as it began. A root that is a link (a Documents
// folder kept on another disk) keeps working; a root swapped for a link or another folder since is
// refused, never taken for the folder it now leads to.
TEST_F(PathDoorTest, ARootThatNoLongerLeadsWhereItDidIsRefused)
{
    // The targets must be taken while the folders are still in their places, as they are the
    // record that later calls are compared with.
    const Scope taken = withRootTargets(scope());
    // There is one target for each root, also for roots that are not links.
    ASSERT_EQ(taken.rootTargets.size(), taken.roots.size());
    EXPECT_TRUE(PathDoor(taken).existingItem("Work/todo.txt", Want::file).hasValue());
    EXPECT_TRUE(PathDoor(taken).existingItem("Documents/report.pdf", Want::file).hasValue());

    // Documents swapped for a link to a folder outside; Work pointed at another folder.
    ASSERT_TRUE(QDir(home.root()).rename("Documents", "Documents.aside"));
    // QFile::link does not replace an existing name, so Documents has to be renamed first, and
    // Work removed before it is linked again. Removing Work deletes the link and leaves Stash/Work
    // alone.
    ASSERT_TRUE(QFile::link(home.path("Stash"), home.path("Documents")));
    // The same file name must exist behind the new link. Otherwise the request could fail for want
    // of a file, and the refusal would prove nothing about the root.
    home.file("Stash/report.pdf", QByteArray("outside"));
    ASSERT_TRUE(QFile::remove(home.path("Work")));
    ASSERT_TRUE(QFile::link(home.path("Documents.aside"), home.path("Work")));
    // A new door gets the scope taken before the swap, so the old targets meet the new state of
    // the disk.
    const PathDoor now(taken);
    const QString sentence = QStringLiteral(" no longer leads to the folder it led to when this run began (a "
                                            "link or another folder took its place), so nothing was done "
                                            "there. Ask again once it is back.");
    const auto item = now.existingItem("Documents/report.pdf", Want::file);
    // The streamed text is evaluated just when the assertion fails, which is when there is an item
    // whose path can be read.
    ASSERT_FALSE(item.hasValue()) << item->path.toStdString();
    EXPECT_EQ(item.error().kind, Kind::precondition);
    EXPECT_EQ(item.error().message, QStringLiteral("Documents") + sentence);
    // report.pdf can be reached here too, as Work now leads to the renamed Documents folder. That
    // folder was an allowed one a moment ago, but it is not where Work led.
    const auto work = now.existingItem("Work/report.pdf", Want::file);
    ASSERT_FALSE(work.hasValue()) << work->path.toStdString();
    EXPECT_EQ(work.error().message, QStringLiteral("Work") + sentence);
    const auto placed = now.placeForNew("Documents/new.txt");
    ASSERT_FALSE(placed.hasValue());
    EXPECT_EQ(placed.error().message, QStringLiteral("Documents") + sentence);
    // Asked with the real path behind the swapped link: Stash must not become allowed because
    // Documents now points to it.
    EXPECT_FALSE(now.isAllowed(home.path("Stash/report.pdf")));
    // The other roots go on.
    EXPECT_TRUE(now.existingItem("Downloads/notes.md", Want::file).hasValue());
    // A scope that took no targets resolves its roots anew, as before.
    EXPECT_TRUE(PathDoor(scope()).existingItem("Documents/report.pdf", Want::file).hasValue());
}

// A Documents folder that is a link to a folder on another disk is the person's own arrangement: the
// run's scope takes its target there, and every call in it goes on working.
TEST(PathDoorRoots, ADocumentsFolderOnAnotherDiskKeepsWorking)
{
    // /dev/shm is a file system in memory on Linux; where it is absent the case cannot be set up,
    // so the test is skipped and does not fail.
    if (!QFile::exists(QStringLiteral("/dev/shm")))
        GTEST_SKIP() << "no /dev/shm here for a second file system";
    HomeBuilder disk(QStringLiteral("/dev/shm"));
    HomeBuilder home;
    disk.file("Documents/report.txt", QByteArray("r"));
    home.symlink("Documents", disk.path("Documents")).folder("Desktop");
    ASSERT_TRUE(home.ok() && disk.ok()) << home.errorText().toStdString() << disk.errorText().toStdString();
    // The targets are taken after the link is in place, so the folder on the other disk is
    // recorded as where Documents leads.
    const PathDoor door(withRootTargets(
        Scope(QUrl::fromLocalFile(home.root()),
              { QUrl::fromLocalFile(home.path("Documents")), QUrl::fromLocalFile(home.path("Desktop")) }, {},
              QUrl::fromLocalFile(home.path("Holding")))));
    const auto item = door.existingItem("Documents/report.txt", Want::file);
    ASSERT_TRUE(item.hasValue()) << item.error().message.toStdString();
    // The item holds the real path on the other disk, while the shown form below stays under
    // Documents, so a person never meets the disk's own path.
    EXPECT_EQ(item->path, disk.path("Documents/report.txt"));
    EXPECT_EQ(door.shownPath(item->path), QStringLiteral("Documents/report.txt"));
    EXPECT_TRUE(door.placeForNew("Documents/new.txt").hasValue());
}

// Links in the parent folders are followed, but the last name is left as it is if it is a link, so
// that a caller can act on the link and not on its target.
TEST(PathForms, ResolveUnlessLink)
{
    HomeBuilder home;
    home.file("Real/a.txt", QByteArray("a")).symlink("Link", "Real").symlink("Dangling", "nowhere");
    ASSERT_TRUE(home.ok());
    EXPECT_EQ(resolveUnlessLink(home.path("Link")), home.path("Link"));
    EXPECT_EQ(resolveUnlessLink(home.path("Link/a.txt")), home.path("Real/a.txt"));
    EXPECT_EQ(resolveUnlessLink(home.path("real/A.TXT")),
              home.path("real/A.TXT")); // no such parent: as named
    // With a parent that exists, the last name takes the spelling found on disk.
    EXPECT_EQ(resolveUnlessLink(home.path("Real/A.TXT")), home.path("Real/a.txt"));
    // A link that leads nowhere still has a path of its own, and that path is returned rather than
    // an empty one.
    EXPECT_EQ(resolveUnlessLink(home.path("Dangling")), home.path("Dangling"));
}

} // namespace

namespace {

TEST(PathDoorPermissions, SaysWhichFolderCouldNotBeLookedInto)
{
    // The order of the chain matters: the file is written while its folder can still be entered,
    // and the folder is closed afterwards.
    HomeBuilder home;
    home.shareWithUnprivilegedUser()
        .file("Documents/Locked/inside.txt", QByteArray("x"))
        .unreadable("Documents/Locked");
    ASSERT_TRUE(home.ok()) << home.errorText().toStdString();
    const Scope scope(QUrl::fromLocalFile(home.root()), { QUrl::fromLocalFile(home.path("Documents")) }, {},
                      QUrl::fromLocalFile(home.path("Holding")));
    // The work may run in a child process, so the lambda hands back its finding as bytes and the
    // checks are made out here, where a failure is counted.
    const UnprivilegedResult result = HomeBuilder::runUnprivileged([&] {
        const auto item = PathDoor(scope).existingItem("Documents/Locked/inside.txt", PathDoor::Want::file);
        return item ? QByteArray("found") : item.error().message.toUtf8();
    });
    ASSERT_TRUE(result.succeeded()) << result.error.toStdString();
    // Permission bits do not hold root back, so if the lambda ran in this process as root the
    // folder was readable and there is no refusal to compare.
    if (!result.inChild && HomeBuilder::isRoot())
        GTEST_SKIP() << "root reads every folder";
    // The sentence names the closed folder and not the file asked for, since the door cannot know
    // whether that file exists.
    EXPECT_EQ(QString::fromUtf8(result.output),
              QStringLiteral("This computer did not let Orvane look inside Documents/Locked. Tell the user: "
                             "the folder's permissions keep Orvane out; its owner can change them in the "
                             "file manager, under Properties, Permissions."));
}

} // namespace

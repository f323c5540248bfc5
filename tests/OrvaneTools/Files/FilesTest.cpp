/*
 * Checks the file helpers one by one: walking folders, finding cloud items that are not on this
 * computer, reading facts about an item, turning words into kinds and dates, and judging what is
 * risky to open. Most tests build a temporary home and compare results with a table of cases;
 * others work on names or facts made in memory. Clocks, limits and the test for cloud items are
 * passed in, so results do not depend on the machine's speed or on a real cloud folder. Kinds and
 * date filters come from `fromWords` and are then applied to `FileFacts` with `matches`. Refusals
 * are compared word for word, so changing a message means changing its test.
 */
#include "OrvaneTools/Files/CloudFiles.h"
#include "OrvaneTools/Files/DateFilter.h"
#include "OrvaneTools/Files/FileFacts.h"
#include "OrvaneTools/Files/FolderWalk.h"
#include "OrvaneTools/Files/HandOver.h"
#include "OrvaneTools/Files/LocalOnly.h"
#include "OrvaneTools/Files/PathDoor.h"
#include "OrvaneTools/Files/Spotlight.h"
#include "tests/Support/DescriptorsUsedUp.h"
#include "tests/Support/HomeBuilder.h"
#include "tests/Support/QtPrinting.h"

#include <QUrl>

#include <cerrno>
#include <gtest/gtest.h>
#include <memory>

using namespace orvane;
using namespace orvane::tools;
using namespace orvane::testing;

namespace {

// Returns the visited paths in order, relative to `root`; the extra 1 drops the slash after it.
// The visitor never asks to stop, so a false result in `whole` can only come from the walk itself.
QStringList walked(const FolderWalk &walk, const QStringList &folders, const QString &root,
                   bool *whole = nullptr)
{
    QStringList seen;
    const bool all = walk.walk(folders, [&](const QString &path) {
        seen.append(path.mid(root.size() + 1));
        return true;
    });
    if (whole)
        *whole = all;
    return seen;
}

TEST(FolderWalk, VisitsLevelByLevelAndSkipsWhatIsNoFolder)
{
    // Beside plain files, each folder here is one the walk must not enter: node_modules, an app,
    // two photo libraries, a hidden folder and the holding folder.
    HomeBuilder home;
    home.file("a.txt", QByteArray("a"))
        .file("B.txt", QByteArray("b"))
        .file("Code/node_modules/x.js", QByteArray("x"))
        .file("Code/main.c", QByteArray("c"))
        .file("MyApp.app/Contents/Info.plist", QByteArray("p"))
        .file("Photos Library.photoslibrary/db", QByteArray("d"))
        .file("Photo Booth Library/pic.jpg", QByteArray("j"))
        .file(".git/config", QByteArray("g"))
        .file("Holding/x.txt", QByteArray("h"));
    ASSERT_TRUE(home.ok());
    bool whole = false;
    // A limit of 100 items, no deadline (an invalid QDateTime), and a folder to leave out.
    const FolderWalk walk { 100, QDateTime(), home.path("Holding") };
    // Code/node_modules and MyApp.app are reported but not entered, while the libraries, .git and
    // Holding are not reported at all. Within a level, capitals sort before small letters, so
    // B.txt comes before a.txt.
    EXPECT_EQ(walked(walk, { home.root() }, home.root(), &whole),
              (QStringList { "B.txt", "Code", "MyApp.app", "a.txt", "Code/main.c", "Code/node_modules" }));
    // Folders skipped on purpose do not make a walk incomplete.
    EXPECT_TRUE(whole);
}

TEST(FolderWalk, StopsAtItsLimits)
{
    HomeBuilder home;
    for (int i = 0; i < 4; ++i)
        home.file(QStringLiteral("four/%1.txt").arg(i), QByteArray("x"));
    home.folder("empty");
    // The numbers are padded to three digits so that sorting by name keeps them in numeric order.
    for (int i = 0; i < 300; ++i)
        home.file(QStringLiteral("many/%1.txt").arg(i, 3, 10, QChar(u'0')), QByteArray("x"));
    ASSERT_TRUE(home.ok());
    struct Case {
        QString folder;
        qint64 limit;
        bool pastDeadline;
        qsizetype visited;
        bool whole;
    };
    // A limit makes a walk incomplete only if something is left over: 4 of 4 is whole, 3 of 4 is
    // not, and 0 is enough for an empty folder. With the deadline passed, 255 of 300 items are
    // still visited, because the clock is not acted on at every item; a folder with few files
    // would not show the stop.
    const QList<Case> cases {
        { "empty", 0, false, 0, true },     { "four", 0, false, 0, false },
        { "four", 3, false, 3, false },     { "four", 4, false, 4, true },
        { "many", 1000, true, 255, false }, { "many", 1000, false, 300, true },
    };
    // The deadline is read against the walk's own clock, which has passed it (the machine's has not).
    const QDateTime deadline(QDate(2100, 1, 1), QTime(0, 0), QTimeZone::utc());
    for (const Case &c : cases) {
        const FolderWalk walk { c.limit, c.pastDeadline ? deadline : QDateTime(), std::nullopt,
                                [&] { return deadline.addSecs(1); } };
        bool whole = false;
        EXPECT_EQ(walked(walk, { home.path(c.folder) }, home.path(c.folder), &whole).size(), c.visited)
            << c.folder.toStdString();
        EXPECT_EQ(whole, c.whole) << c.folder.toStdString() << " " << c.limit;
    }
    // A visitor that says stop ends the walk.
    const FolderWalk walk { 1000, QDateTime(), std::nullopt };
    int count = 0;
    // The first call returns true (1 < 2) and the second false (2 < 2), so exactly two items are
    // visited and the walk reports that it did not finish.
    EXPECT_FALSE(walk.walk({ home.path("four") }, [&](const QString &) { return ++count < 2; }));
    EXPECT_EQ(count, 2);
}

// A folder the account may not read is passed over, and the walk is whole without it; one that could not
// be opened for the moment (no descriptor left as the walk came to it) is no answer about what it holds:
// it counts as not read, with why, and the walk is not whole. Before, both were dropped without a word.
TEST(FolderWalk, AFolderNotReadForTheMomentLeavesTheWalkNotWhole)
{
    HomeBuilder home;
    home.shareWithUnprivilegedUser()
        .file("top.txt", QByteArray("t"))
        .file("sub/inner.txt", QByteArray("i"))
        .file("sub/deeper/deepest.txt", QByteArray("d"));
    ASSERT_TRUE(home.ok()) << home.errorText().toStdString();
    const FolderWalk walk { 100, QDateTime(), std::nullopt };
    // Walks the home; `atSub` runs as the walk meets sub, before it enters it.
    const auto walkHome = [&](const std::function<void()> &atSub) -> QByteArray {
        QByteArray seen;
        UnreadFolders unread;
        const bool whole = walk.walkMeeting(
            { { home.root(), nullptr } },
            [&](const FolderWalk::Met &item) {
                seen += item.path.mid(home.root().size() + 1).toUtf8() + ' ';
                // The walk finishes a level before entering its folders, so what happens here
                // comes after sub was reported and before it is opened.
                if (item.path == home.path("sub"))
                    atSub();
                return true;
            },
            nullptr, nullptr, &unread);
        return seen + (whole ? "whole" : "not whole") + ' ' + QByteArray::number(unread.count) + ' '
            + QByteArray::number(unread.firstError);
    };

    // With nothing in the way: everything, and whole.
    EXPECT_EQ(walkHome([] {}), "sub top.txt sub/deeper sub/inner.txt sub/deeper/deepest.txt whole 0 0");

    // Whether none was left is looked at once they are used up: the walk gives back what it held later.
    std::unique_ptr<DescriptorsUsedUp> usedUp;
    bool full = false;
    const QByteArray noDescriptors = walkHome([&] {
        usedUp = std::make_unique<DescriptorsUsedUp>();
        full = usedUp->full();
    });
    // Give the descriptors back before anything else; the checks and the second half of the test
    // need to open files again.
    usedUp.reset();
    ASSERT_TRUE(full);
    // top.txt is still listed because its folder was already read. Only sub counts as unread:
    // sub/deeper was never met, so it adds nothing to the count.
    EXPECT_EQ(noDescriptors, "sub top.txt not whole 1 " + QByteArray::number(EMFILE));

    home.unreadable("sub");
    ASSERT_TRUE(home.ok()) << home.errorText().toStdString();
    // Permissions do not hold root back, so this walk runs as an ordinary user where that is
    // possible.
    const UnprivilegedResult refused = HomeBuilder::runUnprivileged([&] { return walkHome([] {}); });
    ASSERT_TRUE(refused.succeeded()) << refused.error.toStdString();
    // Root without a child process could read sub after all, and the comparison below would fail
    // for no good reason.
    if (!refused.inChild && HomeBuilder::isRoot())
        GTEST_SKIP() << "root reads every folder";
    EXPECT_EQ(refused.output, "sub top.txt whole 0 0");
}

TEST(FolderWalk, TellsWhatItWouldSkip)
{
    struct Case {
        const char *path;
        bool skipped;
    };
    // None of these paths is created here. A skipped folder is not itself skipped, only what lies
    // inside it. The root and paths outside it count as skipped, and /Users/annex shows that
    // sharing the first letters with the root does not make a path part of it.
    for (const Case &c :
         { Case { "/Users/ann/Code/node_modules/x.js", true }, Case { "/Users/ann/Code/node_modules", false },
           Case { "/Users/ann/.config/a", true }, Case { "/Users/ann", true },
           Case { "/Users/annex/a", true }, Case { "/Users/ann/X.app/Contents", true },
           Case { "/Users/ann/Docs/a.txt", false } })
        EXPECT_EQ(FolderWalk::isSkipped(QString::fromUtf8(c.path), "/Users/ann"), c.skipped) << c.path;
}

TEST(CloudFiles, FindsItemsNotHere)
{
    HomeBuilder home;
    home.file("Local/a.txt", QByteArray("a"))
        .file("Mixed/sub/deep/remote.txt", QByteArray("r"))
        .file("Mixed/sub/deep/z.txt", QByteArray("z"))
        .file("Library/Mobile Documents/Big/1.txt", QByteArray("1"))
        .file("Library/Mobile Documents/Big/2.txt", QByteArray("2"))
        .file("Library/Mobile Documents/Big/3.txt", QByteArray("3"))
        .file("Other/1.txt", QByteArray("1"))
        .file("Other/2.txt", QByteArray("2"))
        .file("Other/3.txt", QByteArray("3"))
        .file("remote-file.txt", QByteArray("r"))
        .symlink("Link", "Mixed");
    ASSERT_TRUE(home.ok());
    // Stands in for a FUSE mount: names that begin with "remote" are not here.
    CloudFiles cloud = CloudFiles::standard();
    cloud.isPlaceholder = [](const QString &path) { return path.section(u'/', -1).startsWith(u"remote"); };
    cloud.walkLimit = 2;

    // There are three outcomes: no value when nothing was found, `Found` with the path of the
    // first such item, and `TooMany` when the limit ended the search where that matters.
    const auto finding = [&](const QString &relative, bool isFolder, bool isLink) {
        return cloud.firstPlaceholder(home.path(relative), isFolder, isLink);
    };
    EXPECT_EQ(finding("remote-file.txt", false, false),
              CloudFiles::Finding(CloudFiles::Found { home.path("remote-file.txt") }));
    EXPECT_EQ(finding("Local", true, false), std::nullopt);
    // Below Mixed lie four items (sub, deep and two files), more than a limit of 2 would cover.
    cloud.walkLimit = 20;
    EXPECT_EQ(finding("Mixed", true, false),
              CloudFiles::Finding(CloudFiles::Found { home.path("Mixed/sub/deep/remote.txt") }));
    EXPECT_EQ(finding("Link", true, true), std::nullopt); // a link is not walked into
    // Big and Other each hold three files against a limit of 2. Running out is reported as
    // `TooMany` under Library/Mobile Documents but as nothing found elsewhere, so no value does
    // not prove that every item was looked at.
    cloud.walkLimit = 2;
    EXPECT_EQ(finding("Library/Mobile Documents/Big", true, false),
              CloudFiles::Finding(CloudFiles::TooMany {}));
    EXPECT_EQ(finding("Other", true, false), std::nullopt);

    // The refusals of the tools that open, move or zip.
    const Scope scope(QUrl::fromLocalFile(home.root()), { QUrl::fromLocalFile(home.root()) }, {},
                      QUrl::fromLocalFile(home.path("Holding")));
    const PathDoor door(scope);
    // Takes the error without asking whether there is one, so use it only for items that must be
    // refused.
    const auto refusal = [&](const QString &relative, bool isFolder) {
        return requireLocal(PathDoor::Item { home.path(relative), isFolder, false }, door, "Zipping", cloud)
            .error()
            .message;
    };
    EXPECT_EQ(refusal("remote-file.txt", false),
              "remote-file.txt is in iCloud and not on this computer. Zipping it would make the computer "
              "download it, "
              "and Orvane never downloads anything without it showing in the network ledger, so nothing was "
              "done. Tell the user to download it first in the file manager (copy it to a folder on this "
              "computer), then ask again.");
    cloud.walkLimit = 20;
    // For a folder the message turns to the plural and names the first item found, with its path
    // relative to the home.
    EXPECT_EQ(
        refusal("Mixed", true),
        "Mixed holds items that are in iCloud and not on this computer (Mixed/sub/deep/remote.txt is one). "
        "Zipping them would make the computer download them, and Orvane never downloads anything without it "
        "showing in the network ledger, so nothing was done. Tell the user to download them first in "
        "the file manager (copy them to a folder on this computer), then ask again.");
    cloud.walkLimit = 2;
    // The number in the message is the walk limit, so it has to change together with `walkLimit`.
    EXPECT_EQ(refusal("Library/Mobile Documents/Big", true),
              "Library/Mobile Documents/Big holds more than 2 items, more than Orvane checks in one go for "
              "items that are in iCloud "
              "and not on this computer. Zipping one of those would make the computer download it with "
              "nothing in the "
              "network ledger, so "
              "nothing was done. Do it in parts: name the folders inside Library/Mobile Documents/Big one at "
              "a time.");
    EXPECT_TRUE(requireLocal(PathDoor::Item { home.path("Other"), true, false }, door, "Zipping", cloud));
    EXPECT_TRUE(requireLocal(PathDoor::Item { home.path("Local/a.txt"), false, false }, door, "Opening"));
    EXPECT_TRUE(cloudDownloads::stopMaterializing());
}

TEST(FileFacts, ReadsOneItem)
{
    HomeBuilder home;
    const QDateTime changed = QDateTime(QDate(2026, 10, 1), QTime(12, 0), QTimeZone::utc());
    home.file("Reports/Q3.pdf", QByteArray(1'200'000, 'p'))
        .modified("Reports/Q3.pdf", changed)
        .folder("Reports/Old")
        .folder("Tool.app/Contents")
        .file("Screenshot 2024-03-05 at 2.07.09 PM.png", QByteArray("png"))
        .file("screen.png", QByteArray("png"))
        .symlink("link.pdf", "Reports/Q3.pdf");
    ASSERT_TRUE(home.ok());
    const FileFacts pdf = *FileFacts::read(home.path("Reports/Q3.pdf"));
    EXPECT_EQ(pdf.name, "Q3.pdf");
    EXPECT_EQ(pdf.size, 1'200'000);
    EXPECT_EQ(pdf.changed, changed);
    EXPECT_EQ(pdf.type->identifier(), "com.adobe.pdf");
    EXPECT_FALSE(pdf.isFolder || pdf.isPackage || pdf.isLink || pdf.isScreenshot);
    // Sizes are written in decimal units: 1,200,000 bytes give 1.2 MB, where binary units would
    // give 1.1.
    EXPECT_EQ(pdf.line("Reports/Q3.pdf", QTimeZone::utc()),
              QString::fromUtf8("Reports/Q3.pdf — 1.2 MB, changed 2026-10-01"));
    // Only the part before the first comma is compared, because the folder's date depends on when
    // the test runs.
    EXPECT_EQ(FileFacts::read(home.path("Reports/Old"))->line("Reports/Old").section(u',', 0, 0),
              QString::fromUtf8("Reports/Old/ — folder"));
    const FileFacts app = *FileFacts::read(home.path("Tool.app"));
    // An app is a directory on disk, but it counts as a package and not as a folder; the two flags
    // exclude each other here.
    EXPECT_TRUE(app.isPackage);
    EXPECT_FALSE(app.isFolder);
    // Facts describe the link itself, not the PDF it points to.
    EXPECT_TRUE(FileFacts::read(home.path("link.pdf"))->isLink);
    // Both pictures hold the same bytes, so the name makes the difference.
    EXPECT_TRUE(FileFacts::read(home.path("Screenshot 2024-03-05 at 2.07.09 PM.png"))->isScreenshot);
    EXPECT_FALSE(FileFacts::read(home.path("screen.png"))->isScreenshot);
    EXPECT_EQ(FileFacts::read(home.path("missing")), std::nullopt);

    // The latest activity is the newest of the dates that are set, here `added`, two days after
    // `changed`. With no date set there is no activity, rather than a very old one.
    FileFacts dated;
    dated.changed = changed;
    dated.added = changed.addDays(2);
    EXPECT_EQ(dated.latestActivity(), changed.addDays(2));
    EXPECT_EQ(FileFacts {}.latestActivity(), std::nullopt);
}

TEST(FileKind, ReadsKindsFromWords)
{
    struct Case {
        const char *words;
        const char *label;
    };
    // Case, plurals, a trailing "file" or "files", and a leading "." or "*." are ignored. A single
    // word that is no known kind is taken as a file extension, which is why "directories" becomes
    // ".directories" and not the folder kind.
    for (const Case &c :
         { Case { "PDF files", "PDF" }, Case { "pdfs", "PDF" }, Case { "pdf file", "PDF" },
           Case { "photos", "image" }, Case { "screen shots", "screenshot" },
           Case { "disk images", "installer" }, Case { "docs", "document" }, Case { "csv", ".csv" },
           Case { ".csv", ".csv" }, Case { "*.csv", ".csv" }, Case { "csvs", ".csv" }, Case { "xyz", ".xyz" },
           Case { "directories", ".directories" }, Case { "Folder", "folder" } }) {
        const auto kind = FileKind::fromWords(QString::fromUtf8(c.words));
        ASSERT_TRUE(kind) << c.words;
        EXPECT_EQ(kind->label, QString::fromUtf8(c.label)) << c.words;
    }
    // An extension with a known content type is matched through that type; one without, like xyz,
    // is kept as a plain extension.
    EXPECT_EQ(FileKind::fromWords("csv")->includes, QStringList { "public.comma-separated-values-text" });
    EXPECT_EQ(FileKind::fromWords("xyz")->fileExtension, std::optional<QString>("xyz"));
    // Refused are two words that form no kind, an inner dot, an empty text, and a word of 13
    // letters, too long to pass as an extension.
    for (const char *bad : { "my photos", "tar.gz", "", "abcdefghijklm" }) {
        const auto kind = FileKind::fromWords(QString::fromUtf8(bad));
        ASSERT_FALSE(kind) << bad;
        EXPECT_EQ(
            kind.error().message,
            QString(
                "\"" + QString::fromUtf8(bad)
                + "\" is not a kind find_files knows. Use one of: pdf, image, video, audio, document, "
                  "spreadsheet, presentation, text, archive, installer, screenshot, app, folder; or a file "
                  "extension such as csv."));
    }
}

TEST(FileKind, MatchesFactsAndWritesQueries)
{
    // Makes facts without touching the disk; the content type is derived from the name alone.
    const auto facts = [](const QString &name, bool isFolder = false) {
        FileFacts f;
        f.name = name;
        f.path = "/x/" + name;
        f.isFolder = isFolder;
        f.type = platform::ContentType::forFileName(name, isFolder);
        return f;
    };
    const auto is = [&](const char *kind, const QString &name, bool isFolder = false) {
        return FileKind::fromWords(QString::fromLatin1(kind))->matches(facts(name, isFolder));
    };
    // Extensions are compared without regard to case, and a folder never matches one, even if its
    // name ends that way.
    EXPECT_TRUE(is("xyz", "a.XYZ"));
    EXPECT_FALSE(is("xyz", "a.xyz", true));
    EXPECT_TRUE(is("text", "notes.md"));
    // Kinds may overlap, as notes.md is both text and a document, but a disk image belongs to
    // installers and is kept out of archives.
    EXPECT_TRUE(is("document", "notes.md"));
    EXPECT_TRUE(is("document", "letter.docx"));
    EXPECT_FALSE(is("document", "main.c"));
    EXPECT_FALSE(is("archive", "disk.dmg"));
    EXPECT_TRUE(is("installer", "disk.dmg"));
    EXPECT_TRUE(is("archive", "a.zip"));
    // The character after "Screenshot" is a narrow no-break space, which has to count like an
    // ordinary space.
    EXPECT_TRUE(is("screenshot", QString::fromUtf8("Screenshot\u202F2024.png")));
    EXPECT_FALSE(is("screenshot", "screen.png"));
    EXPECT_TRUE(is("folder", "Old", true));
    EXPECT_FALSE(is("pdf", "Old", true));

    EXPECT_EQ(FileKind::fromWords("folder")->spotlightPredicate(), "kMDItemContentType == \"public.folder\"");
    EXPECT_EQ(FileKind::fromWords("xyz")->spotlightPredicate(), "kMDItemFSName == \"*.xyz\"c");
    EXPECT_EQ(FileKind::fromWords("pdf")->spotlightPredicate(),
              "(kMDItemContentTypeTree == \"com.adobe.pdf\")");
    // Three characters go in (star, quote, backslash) and each comes out with a backslash before
    // it, so none can act as a wildcard or end the quoted text.
    EXPECT_EQ(spotlight::escape("*\"\\"), "\\*\\\"\\\\");
}

TEST(DateFilter, ReadsTimeWords)
{
    const QTimeZone zone = QTimeZone::utc();
    const QDateTime now(QDate(2026, 10, 1), QTime(15, 0), zone);
    const auto at = [&](int month, int day, int hour = 0) {
        return QDateTime(QDate(2026, month, day), QTime(hour, 0), zone);
    };
    using Side = DateFilter::Side;
    struct Case {
        const char *words;
        Side side;
        QDateTime date;
    };
    // Named days begin at midnight, while spans are counted back from `now` to the hour: 7 days
    // before October 1, 15:00 is September 24, 15:00. "This year" means the last 365 days
    // (31,536,000 seconds), not since January.
    const QList<Case> cases {
        { "today", Side::since, at(10, 1) },
        { "yesterday", Side::since, at(9, 30) },
        { "since yesterday", Side::since, at(9, 30) },
        { "recently", Side::since, at(9, 24, 15) },
        { "last 7 days", Side::since, at(9, 24, 15) },
        { "within 7 days", Side::since, at(9, 24, 15) },
        { "7 days", Side::since, at(9, 24, 15) },
        { "Last   7 DAYS", Side::since, at(9, 24, 15) },
        { "last 2 weeks", Side::since, at(9, 17, 15) },
        { "this year", Side::since, now.addSecs(-31536000) },
        { "older than 90 days", Side::before, at(7, 3, 15) },
        { "more than a year", Side::before, now.addSecs(-31536000) },
        { "over 2 weeks ago", Side::before, now.addSecs(-14 * 86400) },
        { "not in the last 30 days", Side::before, now.addSecs(-30 * 86400) },
        { "last 1.5 days", Side::since, now.addSecs(-129600) },
        { "since 2026-10-01", Side::since, at(10, 1) },
        { "before 2026-10-01", Side::before, at(10, 1) },
    };
    for (const Case &c : cases) {
        const auto filter = DateFilter::fromWords(QString::fromUtf8(c.words), now, zone);
        ASSERT_TRUE(filter) << c.words;
        EXPECT_EQ(filter->side, c.side) << c.words;
        EXPECT_EQ(filter->date, c.date)
            << c.words << " gave " << filter->date.toString(Qt::ISODate).toStdString();
    }
    // These look close to valid forms but leave something open or impossible: a date without
    // "since" or "before", an age without "over", a range, a count of 0 or far too many, a day
    // that does not exist.
    for (const char *bad :
         { "recent files", "2 weeks ago", "older than last week", "last 0 days", "last 100000 days", "hours",
           "2026-10-01", "from 2026-09-01 until 2026-10-01", "before 2026-02-30" }) {
        const auto filter = DateFilter::fromWords(QString::fromUtf8(bad), now, zone);
        ASSERT_FALSE(filter) << bad;
        EXPECT_TRUE(filter.error().message.endsWith(
            "\" is not a time find_files understands. Use a form like: today, yesterday, "
            "last 7 days, last 2 weeks, since 2026-10-01, older than 90 days, before 2026-10-01."));
    }
    const DateFilter before { Side::before, at(7, 17) };
    EXPECT_EQ(before.description(zone), "not changed or opened since 2026-07-17");
    FileFacts facts;
    // Changed on January 1 and with no other date, the item is older than July 17. Opening it on
    // September 1 moves its latest activity past that date, so it no longer matches.
    facts.changed = at(1, 1);
    EXPECT_TRUE(before.matches(facts));
    facts.opened = at(9, 1); // opened lately: its latest activity is recent
    EXPECT_FALSE(before.matches(facts));
    // An item without dates is not taken for an old one.
    EXPECT_FALSE(before.matches(FileFacts {}));
    // The latest activity is exactly the filter's date, so "since" includes its own moment.
    EXPECT_TRUE((DateFilter { Side::since, at(9, 1) }.matches(facts)));
}

TEST(HandOver, KnowsWhatRunsCode)
{
    using handOver::Risk;
    // No value means that the name gives no reason for concern; it says nothing about the content.
    struct Case {
        const char *name;
        std::optional<Risk> risk;
    };
    for (const Case &c : { Case { "Install.pkg", Risk::runsCode }, Case { "run.SH", Risk::runsCode },
                           Case { "tool.command", Risk::runsCode }, Case { "x.shortcut", Risk::runsCode },
                           Case { "Viewer.app", Risk::runsCode }, Case { "page.HTML", Risk::opensWeb },
                           Case { "link.webloc", Risk::opensWeb }, Case { "icon.svg", Risk::opensWeb },
                           // Linux rows
                           Case { "firefox.desktop", Risk::runsCode },
                           Case { "Tool.AppImage", Risk::runsCode }, Case { "setup.run", Risk::runsCode },
                           Case { "pkg.deb", Risk::runsCode }, Case { "pkg.rpm", Risk::runsCode },
                           Case { "app.flatpakref", Risk::runsCode }, Case { "app.snap", Risk::runsCode },
                           Case { "script.py", Risk::runsCode }, Case { "win.exe", Risk::runsCode },
                           Case { "page.js", Risk::runsCode }, Case { "macro.vbs", Risk::runsCode },
                           // PostScript and its compressed forms are pages, not scripts
                           Case { "poster.ps", std::nullopt }, Case { "poster.eps", std::nullopt },
                           Case { "poster.ps.gz", std::nullopt },
                           // a hidden name has no extension: ".sh" is not a shell script by its ending
                           Case { ".sh", std::nullopt }, Case { ".bashrc", std::nullopt },
                           Case { "report.pdf", std::nullopt }, Case { "photo.jpg", std::nullopt },
                           Case { "notes", std::nullopt } })
        EXPECT_EQ(handOver::kindOfName(QString::fromLatin1(c.name)), c.risk) << c.name;

    HomeBuilder home;
    // The literal is split after \x7f because the E that follows is a hex digit and would be read
    // as part of the escape. The length is passed explicitly, so the array holds exactly these
    // bytes.
    home.file("program",
              QByteArray("\x7f"
                         "ELF\x02\x01\x01",
                         7))
        .mode("program", 0755)
        .file("hello", QByteArray("#!/bin/sh\necho hi\n"))
        .mode("hello", 0700)
        .file("scan.pdf", QByteArray("%PDF-1.4"))
        .mode("scan.pdf", 0755)
        .file("data",
              QByteArray("\x7f"
                         "ELF",
                         4))
        .file("notes", QByteArray("plain words"))
        .mode("notes", 0755);
    ASSERT_TRUE(home.ok());
    EXPECT_FALSE(handOver::isRisky(home.path("program"))); // names and types alone know nothing against it
    // Unlike `isRisky`, this check also looks at the file itself: it takes both an execute bit and
    // a start that marks a program or script. Each file below that lacks one of the two passes.
    EXPECT_TRUE(handOver::isRiskyToHandOver(home.path("program")));
    EXPECT_TRUE(handOver::isRiskyToHandOver(home.path("hello")));
    EXPECT_FALSE(handOver::isRiskyToHandOver(home.path("scan.pdf"))); // an execute bit alone does not count
    EXPECT_FALSE(handOver::isRiskyToHandOver(home.path("data"))); // an ELF header without an execute bit
    EXPECT_FALSE(handOver::isRiskyToHandOver(home.path("notes")));

    EXPECT_TRUE(handOver::sameKind("JPG", "jpg"));
    // Different endings for the same type are one kind, but two unknown endings are not the same
    // just because neither has a type.
    EXPECT_TRUE(handOver::sameKind("jpg", "jpeg"));
    EXPECT_FALSE(handOver::sameKind("txt", "md"));
    EXPECT_FALSE(handOver::sameKind("qqzz1", "qqzz2"));
    for (const char *declared : { "md", "markdown", "pdf" })
        EXPECT_FALSE(handOver::isUndeclaredEnding(QString::fromLatin1(declared))) << declared;
    EXPECT_TRUE(handOver::isUndeclaredEnding("qqzz1"));
}

} // namespace

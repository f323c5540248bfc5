/*
 * Runs the path rules against a real folder tree with files, links, a pipe and locked folders.
 * Each fixture test gets its own tree, builds the rules with Documents as the single allowed
 * folder, and compares the path found or the exact failure sentence. The tests follow the way a
 * path takes: text is read into an absolute path, matched to names on disk, checked against the
 * allowed and private places, and then used for reading, listing or creating. Tests about
 * permissions do that last step as an unprivileged user.
 */
#include "OrvaneSpec/Tools/ScopePlaces.h"
#include "tests/OrvaneSpec/Tools/QtPrinting.h"
#include "tests/Support/HomeBuilder.h"

#include <QFile>

#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace orvane;
using orvane::testing::HomeBuilder;

namespace {

class ScopePlacesFiles : public ::testing::Test {
protected:
    // Résumé.pdf and resume.pdf are both present so that a loosely typed name can match two items.
    // One link points from an allowed folder into a private one, the other at a target that does
    // not exist. Changing what lies in Documents also changes the listing sentences expected
    // further down.
    void SetUp() override
    {
        home.folder("Documents/Empty")
            .folder("Downloads")
            .folder("Library/Mail")
            .folder(".hold")
            .file("Documents/a.txt", QByteArray("a"))
            .file("Documents/Report final.pdf", QByteArray("%PDF"))
            .file("Documents/Résumé.pdf")
            .file("Documents/resume.pdf")
            .file("Downloads/notes.txt", QByteArray("n"))
            .symlink("Documents/to-mail", home.path("Library/Mail"))
            .symlink("Documents/nowhere", "missing-target");
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on a
        // half-built tree.
        ASSERT_TRUE(home.ok()) << home.errorText().toStdString();
    }

    // The home folder, with Documents as the only allowed folder.
    ScopePlaces places() const
    {
        // Downloads exists on disk but is not a root here, which makes it the example of a real
        // place that is still refused.
        return ScopePlaces(Scope(QUrl::fromLocalFile(home.root()),
                                 { QUrl::fromLocalFile(home.path("Documents")) }, {},
                                 QUrl::fromLocalFile(home.path(".hold"))));
    }

    // Returns the failure sentence after checking its kind. An unexpected success becomes a text
    // holding the path, so the caller's comparison fails and shows what was returned, and error()
    // is not read on a success.
    static QString failureOf(const ScopePlaces::Result<QString> &result, ToolFailure::Kind kind)
    {
        if (result.hasValue())
            return QStringLiteral("(no failure: %1)").arg(*result);
        EXPECT_EQ(result.error().kind, kind) << result.error().message.toStdString();
        return result.error().message;
    }

    HomeBuilder home;
};

} // namespace

TEST(ScopePlacesPaths, LexicalForm)
{
    // Purely textual: a and b are entered, two .. leave them again, and the third has nothing left
    // to leave, so it stays at the root. A path without a leading slash is taken from the root,
    // and empty parts vanish.
    EXPECT_EQ(ScopePlaces::lexicalPath(QStringLiteral("a/./b/../../..")), QStringLiteral("/"));
    EXPECT_EQ(ScopePlaces::lexicalPath(QStringLiteral("//x//y/")), QStringLiteral("/x/y"));
    EXPECT_EQ(ScopePlaces::lexicalPath(QStringLiteral("x/../y")), QStringLiteral("/y"));
}

TEST_F(ScopePlacesFiles, ReadingPathsGivenInWords)
{
    const ScopePlaces p = places();
    const QString documents = home.path("Documents");
    // Nested quotes and outer spaces are peeled off, and file URLs are decoded once, so %25%20
    // becomes a percent sign and a space. The Downloads case succeeds because this step does not
    // judge whether a place is allowed. /Documents is moved under the home folder, while
    // /documents keeps its spelling, since matching names on disk comes later in findExisting.
    const struct {
        QString text;
        QString path;
    } cases[] = {
        { QStringLiteral("  \"'~/Documents/a.txt'\"  "), documents + "/a.txt" },
        { QStringLiteral("`Documents/a.txt`"), documents + "/a.txt" },
        { QStringLiteral("~"), home.root() },
        { QStringLiteral("Documents/../Downloads/x"), home.path("Downloads/x") },
        { QStringLiteral("file:///Users/ann/a.txt"), QStringLiteral("/Users/ann/a.txt") },
        { QStringLiteral("file:///Users/ann/100%25%20done.txt"), QStringLiteral("/Users/ann/100% done.txt") },
        { QStringLiteral("/Documents/a.txt"), documents + "/a.txt" }, // meant from the home folder
        { QStringLiteral("/documents/a.txt"), home.root() + "/documents/a.txt" },
        { QStringLiteral("/Volumes/X/a.txt"), QStringLiteral("/Volumes/X/a.txt") },
        { documents + "/a.txt", documents + "/a.txt" },
    };
    // The fallback text matches no expected path, so a failure shows up as a mismatch for that
    // case.
    for (const auto &c : cases)
        EXPECT_EQ(p.path(c.text).valueOr(QStringLiteral("(failed)")), c.path) << qPrintable(c.text);

    // A file URL with a query cannot stand for a plain path, so it is refused instead of having
    // the query dropped.
    EXPECT_EQ(failureOf(p.path(QStringLiteral("file:///a.txt?x=1")), ToolFailure::Kind::invalid),
              QStringLiteral("\"file:///a.txt?x=1\" is not a plain path. Give the path itself, e.g. "
                             "Documents/report.pdf."));
    // A null string, quotes around nothing and a text with a NUL all count as no path and share
    // one sentence.
    for (const QString &nothing :
         QStringList { QString(), QStringLiteral("  \"\" "), QStringLiteral("a") + QChar(u'\0') })
        EXPECT_EQ(failureOf(p.path(nothing), ToolFailure::Kind::invalid),
                  QStringLiteral("No path was given. Give a path such as Documents/report.pdf."));
}

TEST_F(ScopePlacesFiles, ScopeFoldersAreReadAsTheFileSystemNamesThem)
{
    // The percent sign and the # have a meaning in URLs and are stored encoded there. The root
    // must come back as the name on disk, not with %25 and %23 in it. The closing slashes given
    // for home and holding must go too, since paths are compared without them.
    home.folder("50% off #1");
    const QString odd = home.path("50% off #1");
    const ScopePlaces p(Scope(QUrl::fromLocalFile(home.root() + "/"), { QUrl::fromLocalFile(odd) }, {},
                              QUrl::fromLocalFile(home.path(".hold/"))));
    EXPECT_EQ(p.home, home.root());
    EXPECT_EQ(p.roots, QStringList { odd });
    EXPECT_EQ(p.holding, home.path(".hold"));
}

TEST_F(ScopePlacesFiles, FindsNamesMeantInAnotherForm)
{
    const ScopePlaces p = places();
    // The case differs in both parts and there are two spaces instead of one. The result carries
    // the spelling on disk, so later steps work with the real name.
    const auto found = p.findExisting(home.root() + QStringLiteral("/documents/REPORT  final.pdf"));
    ASSERT_TRUE(found.hasValue());
    EXPECT_EQ(found->existing, home.path("Documents/Report final.pdf"));
    EXPECT_TRUE(found->missing.isEmpty());

    // Two items fold to the same name: the walk stops there.
    const auto ambiguous = p.findExisting(home.path("Documents") + QStringLiteral("/resumé.pdf"));
    // The typed resumé.pdf equals neither file but folds to the same form as both, so neither is
    // picked. This is still a success: existing holds the deepest folder reached and missing the
    // parts left over, which callers must check.
    ASSERT_TRUE(ambiguous.hasValue());
    EXPECT_EQ(ambiguous->existing, home.path("Documents"));
    EXPECT_EQ(ambiguous->missing, QStringList { QStringLiteral("resumé.pdf") });

    // Outside the home folder nothing is guessed.
    const auto outside = p.findExisting(QStringLiteral("/ETC/hostname"));
    ASSERT_TRUE(outside.hasValue());
    // /ETC is not matched to /etc, so the walk gets no further than the root.
    EXPECT_EQ(outside->existing, QStringLiteral("/"));
}

TEST_F(ScopePlacesFiles, ExistingItemsAndWhyNot)
{
    const ScopePlaces p = places();
    EXPECT_EQ(p.existingItem(QStringLiteral("Documents/a.txt")).valueOr(QString()),
              home.path("Documents/a.txt"));
    // Names are sorted without regard to case, which puts Empty between a.txt and nowhere. Links
    // are listed by their own names, including the one whose target is gone.
    const QString listing = QStringLiteral(
        "Documents holds: a.txt, Empty, nowhere, Report final.pdf, resume.pdf, Résumé.pdf, to-mail.");
    // The walk stops in Documents, so the whole rest b/c.txt is named as missing and the folder
    // reached is listed to help choose another path.
    EXPECT_EQ(failureOf(p.existingItem(QStringLiteral("Documents/b/c.txt")), ToolFailure::Kind::notFound),
              QStringLiteral("There is nothing named \"b/c.txt\" in Documents. ") + listing);
    // Here the walk stops in the home folder, which is not an allowed place, so its contents are
    // not listed and the sentence names the allowed folders instead.
    EXPECT_EQ(failureOf(p.existingItem(QStringLiteral("Pictures/x.jpg")), ToolFailure::Kind::notFound),
              QStringLiteral(
                  "Nothing named \"Pictures/x.jpg\" was found in Documents. Give a path that starts with "
                  "one of those folders, e.g. Documents/report.pdf."));
    // The link itself is there, so saying that nothing has this name would be misleading; the
    // failure is still notFound because there is no item behind it.
    EXPECT_EQ(failureOf(p.existingItem(QStringLiteral("Documents/nowhere")), ToolFailure::Kind::notFound),
              QStringLiteral("Documents/nowhere leads nowhere."));
    // A link inside an allowed folder does not open the private place it points to.
    EXPECT_EQ(failureOf(p.existingItem(QStringLiteral("Documents/to-mail")), ToolFailure::Kind::refused),
              QStringLiteral("Documents/to-mail is in a private place no tool may touch."));
    // The file exists, and the kind is refused and not notFound: finding an item and being allowed
    // to use it are separate steps.
    EXPECT_EQ(failureOf(p.existingItem(QStringLiteral("Downloads/notes.txt")), ToolFailure::Kind::refused),
              QStringLiteral(
                  "Downloads/notes.txt is outside the allowed folders. Orvane works inside Documents only."));
    // A file given where a folder is wanted is a mistake in the request, so the kind is invalid
    // and the sentence offers the folder that holds it.
    EXPECT_EQ(failureOf(p.existingFolder(QStringLiteral("Documents/a.txt")), ToolFailure::Kind::invalid),
              QStringLiteral("Documents/a.txt is a file, not a folder. Its folder is Documents."));
    EXPECT_EQ(p.existingFolder(QStringLiteral("Documents/Empty")).valueOr(QString()),
              home.path("Documents/Empty"));
}

TEST_F(ScopePlacesFiles, ReadableFiles)
{
    home.file("Documents/two.bin", QByteArray(2'000'000, 'x'));
    // A plain open of a pipe for reading waits until someone writes to it. The item's type
    // therefore has to be checked before it is opened, or this test would hang.
    ASSERT_EQ(::mkfifo(QFile::encodeName(home.path("Documents/pipe")).constData(), 0600), 0);
    const ScopePlaces p = places();
    EXPECT_TRUE(
        p.readableFile(QStringLiteral("Documents/two.bin"), 2'000'000).hasValue()); // exactly the limit
    // The file is one byte over the limit. Sizes are in units of 1,000,000 bytes, and the limit of
    // 1,999,999 is worded as 1 MB; rounding it up would give the senseless "2 MB, more than the 2
    // MB".
    EXPECT_EQ(
        failureOf(p.readableFile(QStringLiteral("Documents/two.bin"), 1'999'999), ToolFailure::Kind::refused),
        QStringLiteral("Documents/two.bin is 2 MB, more than the 1 MB this tool reads."));
    EXPECT_EQ(failureOf(p.readableFile(QStringLiteral("Documents/Empty"), 10), ToolFailure::Kind::invalid),
              QStringLiteral(
                  "Documents/Empty is a folder, not a file. Give the path of a file in it, ending in the "
                  "file's name."));
    EXPECT_EQ(failureOf(p.readableFile(QStringLiteral("Documents/pipe"), 10), ToolFailure::Kind::refused),
              QStringLiteral("Documents/pipe is not an ordinary file, so it is not read."));
    EXPECT_FALSE(ScopePlaces::isCloudOnly(home.path("Documents/a.txt"))); // a local disk
    // A path that does not exist counts as not cloud-only, so the caller gets no failure from this
    // question.
    EXPECT_FALSE(ScopePlaces::isCloudOnly(home.path("Documents/missing")));
}

TEST_F(ScopePlacesFiles, PlacesForNewFiles)
{
    const ScopePlaces p = places();
    // A QSet has no fixed order, so the sentence below that names .md before .txt relies on the
    // kinds being sorted first.
    const QSet<QString> kinds { "txt", "md" };
    // A name without an ending gets the fallback one. An ending that is present but not accepted
    // is refused, as notes.PDF shows below, and not extended to notes.PDF.txt.
    EXPECT_EQ(
        p.placeForNewFile(QStringLiteral("Documents/notes"), kinds, QStringLiteral("txt")).valueOr(QString()),
        home.path("Documents/notes.txt"));
    // A.TXT passes the check of its ending, which ignores case, and then meets a.txt on disk; the
    // sentence uses the name on disk. For Downloads/x.txt the folder is what gets refused, so the
    // sentence names Downloads and not the file. A missing folder is reported and not created.
    const struct {
        const char *text;
        ToolFailure::Kind kind;
        const char *sentence;
    } cases[] = {
        { "Documents/", ToolFailure::Kind::invalid,
          "Documents/ names a folder. Give the path of the new file, ending in its name, e.g. "
          "Documents/Report.pdf." },
        { "Documents/notes.PDF", ToolFailure::Kind::invalid,
          "notes.PDF does not end in one of .md, .txt, the kinds of file this tool writes." },
        { "Documents/.hidden.txt", ToolFailure::Kind::invalid,
          "\".hidden.txt\" starts with a dot, which would hide the item." },
        { "Documents/A.TXT", ToolFailure::Kind::precondition,
          "Documents/a.txt already exists. Orvane never replaces or changes an existing file. Choose another "
          "name, or "
          "tell the user." },
        { "Documents/New/x.txt", ToolFailure::Kind::precondition,
          "The folder Documents/New does not exist. Put the file in a folder that exists, e.g. "
          "Documents/report.pdf. "
          "Documents holds: a.txt, Empty, nowhere, Report final.pdf, resume.pdf, Résumé.pdf, to-mail." },
        { "Documents/a.txt/x.txt", ToolFailure::Kind::invalid,
          "Documents/a.txt is not a folder, so nothing can be put in it." },
        { "Downloads/x.txt", ToolFailure::Kind::refused,
          "Downloads is outside the allowed folders. Orvane works inside Documents only." },
    };
    for (const auto &c : cases)
        EXPECT_EQ(
            failureOf(p.placeForNewFile(QString::fromUtf8(c.text), kinds, QStringLiteral("txt")), c.kind),
            QString::fromUtf8(c.sentence))
            << c.text;
}

TEST_F(ScopePlacesFiles, WritingNewFilesNeverReplaces)
{
    const ScopePlaces p = places();
    const QString fresh = home.path("Documents/new.txt");
    // The path goes in directly, without placeForNewFile before it, so the refusals below have to
    // come from writeNewFile itself.
    ASSERT_TRUE(p.writeNewFile(fresh, QByteArray("hello")).hasValue());
    QFile written(fresh);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), QByteArray("hello"));

    // The dangling link matters because a test for existence that follows links would call the
    // name free, and a plain create would then write through it.
    for (const char *taken : { "Documents/a.txt", "Documents/nowhere" }) { // a file, and a link to nothing
        const auto again = p.writeNewFile(home.path(taken), QByteArray("x"));
        ASSERT_FALSE(again.hasValue()) << taken;
        EXPECT_EQ(again.error().kind, ToolFailure::Kind::precondition);
        EXPECT_TRUE(
            again.error().message.endsWith(QStringLiteral(" already exists. Orvane never replaces a file.")));
    }
    // The link's target is relative, so it resolves inside Documents, and a write through the link
    // would have left a file there.
    EXPECT_FALSE(QFile::exists(home.path("Documents/missing-target"))); // the link was not followed
    QFile original(home.path("Documents/a.txt"));
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    EXPECT_EQ(original.readAll(), QByteArray("a"));

    // The missing folder is not created. The system's own reason ends the sentence, and only the
    // last part of the path is shown.
    const auto noFolder = p.writeNewFile(home.path("Documents/Gone/x.txt"), QByteArray("x"));
    ASSERT_FALSE(noFolder.hasValue());
    EXPECT_EQ(noFolder.error(),
              (ToolFailure { ToolFailure::Kind::transient,
                             QStringLiteral("Could not create x.txt: No such file or directory.") }));
}

TEST_F(ScopePlacesFiles, WritingWhereTheSystemRefuses)
{
    // Mode 0555 lets a user enter and read the folder but not create anything in it. The folder is
    // made and shared first, because the mode closes it to new items.
    home.folder("Documents/Locked").shareWithUnprivilegedUser().mode("Documents/Locked", 0555);
    ASSERT_TRUE(home.ok()) << home.errorText().toStdString();
    const ScopePlaces p = places();
    const QString target = home.path("Documents/Locked/x.txt");
    // Root ignores permission bits, so the attempt runs as an unprivileged user. Kind and message
    // are joined into one text, and the check is made on that text afterwards.
    const auto run = HomeBuilder::runUnprivileged([&] {
        const auto written = p.writeNewFile(target, QByteArray("x"));
        return written.hasValue()
            ? QByteArray("written")
            : (toString(written.error().kind) + u'|' + written.error().message).toUtf8();
    });
    // Asserted before the output is read, so that trouble with the run itself is not taken for an
    // answer from writeNewFile.
    ASSERT_TRUE(run.succeeded()) << run.error.toStdString();
    EXPECT_EQ(run.output, QByteArray("permission|Could not create x.txt: Permission denied."));
}

TEST_F(ScopePlacesFiles, ListingAFolder)
{
    // Fifteen visible files give twelve names and "3 more". The hidden file added below is neither
    // named nor counted, otherwise it would say 4. The numbers sort by value, so file2 comes
    // before file10.
    for (int i = 1; i <= 15; ++i)
        home.file(QStringLiteral("Documents/Many/file%1.txt").arg(i));
    home.file("Documents/Many/.hidden");
    const ScopePlaces p = places();
    EXPECT_EQ(p.listing(home.path("Documents/Many")),
              QStringLiteral(
                  "Documents/Many holds: file1.txt, file2.txt, file3.txt, file4.txt, file5.txt, file6.txt, "
                  "file7.txt, file8.txt, file9.txt, file10.txt, file11.txt, file12.txt and 3 more."));
    // An empty folder gets a sentence, while a folder that may not be listed and an item that is
    // no folder give an empty string. Callers can thus append the result without a check.
    EXPECT_EQ(p.listing(home.path("Documents/Empty")), QStringLiteral("Documents/Empty is empty."));
    EXPECT_EQ(p.listing(home.path("Downloads")), QString()); // not allowed
    EXPECT_EQ(p.listing(home.path("Documents/a.txt")), QString()); // not a folder
    // Returns the spelling on disk for a name that differs in case, and no value when the folder
    // cannot be found.
    EXPECT_EQ(ScopePlaces::sameName(QStringLiteral("REPORT FINAL.PDF"), home.path("Documents")),
              QStringLiteral("Report final.pdf"));
    EXPECT_FALSE(ScopePlaces::sameName(QStringLiteral("x"), home.path("Nothing")));
}

TEST_F(ScopePlacesFiles, LookingIntoAFolderTheSystemRefuses)
{
    // The file is created first, since nothing could be added once the folder is closed.
    home.file("Documents/Sealed/x.txt").shareWithUnprivilegedUser().unreadable("Documents/Sealed");
    ASSERT_TRUE(home.ok()) << home.errorText().toStdString();
    const ScopePlaces p = places();
    const QString inside = home.path("Documents/Sealed/x.txt");
    const auto run = HomeBuilder::runUnprivileged([&] {
        // The file does exist, but the walk cannot see into its folder. That has to surface as a
        // permission failure; reporting x.txt as missing would hide the real reason.
        const auto found = p.findExisting(inside);
        return found.hasValue() ? QByteArray("found")
                                : (toString(found.error().kind) + u'|' + found.error().message).toUtf8();
    });
    ASSERT_TRUE(run.succeeded()) << run.error.toStdString();
    EXPECT_EQ(run.output,
              QByteArray("permission|This Mac did not let Orvane look inside Documents/Sealed. Access to "
                         "that folder is granted in System Settings, under Privacy & Security, Files and "
                         "Folders."));
}

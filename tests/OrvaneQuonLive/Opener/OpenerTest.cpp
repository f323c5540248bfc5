#include "OrvaneQuonLive/Opener/Opener.h"

#include "tests/Support/FakeWorkspace.h"
#include "tests/Support/HomeBuilder.h"

#include <QCoroTask>
#include <QFile>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::live;
using namespace orvane::tools;
using orvane::testing::FakeWorkspace;
using orvane::testing::HomeBuilder;

namespace {

// The answer for a file outside the places, whatever kind of file it is.
const QString onlyShown = QStringLiteral("Orvane opens only the files and apps it shows.");
// The answer when the file itself is fine but the chosen app is not among those the workspace
// offers for it.
const QString notOffered = QStringLiteral("That app is not one this computer offers for the file.");

// Holds the tree, the workspace and the opener. No fence and no mail program are set here; the
// tests that need them do so themselves.
class OpenerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // "program" and "script" have no suffix, so they can be told by content and mode alone.
        // The ELF text is split after \x7f because E is a hex digit and would be read as part of
        // the escape; its length, 8, is given because the last byte is a zero. "home2" begins with
        // the same letters as "home", so a bare comparison of path beginnings would wrongly let it
        // in.
        machine.file("home/Documents/notes.txt", QByteArray("notes"))
            .file("home/Documents/run.sh", QByteArray("echo hi"))
            .file("home/Documents/archive.jar", QByteArray("PK"))
            .file("home/Documents/page.html", QByteArray("<html>"))
            .file("home/Documents/program",
                  QByteArray("\x7f"
                             "ELF\x02\x01\x01\x00",
                             8))
            .mode("home/Documents/program", 0755)
            .file("home/Documents/script", QByteArray("#!/bin/sh\necho hi\n"))
            .mode("home/Documents/script", 0755)
            .symlink("home/Documents/innocent.txt", "run.sh")
            .file("home/Downloads/Stray.desktop", QByteArray("[Desktop Entry]\n"))
            .file("home/Pictures/Photos Library.photoslibrary/database.db", QByteArray("db"))
            .file("home/A/one.txt", QByteArray("1"))
            .file("home/A/two.txt", QByteArray("2"))
            .file("home/B/three.txt", QByteArray("3"))
            .file("home2/notes.txt", QByteArray("elsewhere"))
            .file("apps/Editor.desktop", QByteArray("[Desktop Entry]\n"))
            .file("apps/Tool.AppImage", QByteArray("AI"))
            .file("apps/Sub/Other.desktop", QByteArray("[Desktop Entry]\n"))
            .file("system/Sys.desktop", QByteArray("[Desktop Entry]\n"))
            .symlink("home/EditorLink.desktop", machine.path("apps/Editor.desktop"));
        ASSERT_TRUE(machine.ok()) << machine.errorText().toStdString();
        opener.workspace = workspace;
        // "apps" is in both lists: being a place lets its files be shown, being an app folder lets
        // its apps be started.
        opener.places = { machine.path("home"), machine.path("apps") };
        opener.appFolders = { machine.path("apps") };
    }

    QUrl at(const char *relative) const
    {
        return QUrl::fromLocalFile(machine.path(QString::fromLatin1(relative)));
    }
    QString path(const char *relative) const { return machine.path(QString::fromLatin1(relative)); }

    // "inApp", "inFinder" or the sentence of the failure.
    QString outcome(const Expected<Opener::Opened, Opener::Failure> &result) const
    {
        // The failure's sentence takes the place of a name, so one table column can hold either
        // kind of result.
        if (!result)
            return Opener::sentence(result.error());
        return *result == Opener::Opened::inApp ? QStringLiteral("inApp") : QStringLiteral("inFinder");
    }

    HomeBuilder machine;
    std::shared_ptr<FakeWorkspace> workspace = std::make_shared<FakeWorkspace>();
    Opener opener;
};

// The answer and the act are checked together. An app directly in an app folder is launched; one
// in a subfolder of it, or in Downloads, is shown in its folder; outside the places nothing is
// asked of the workspace at all.
TEST_F(OpenerTest, OpensFilesStartsAppsOfAppFoldersAndShowsWhatRunsCode)
{
    const struct {
        const char *file;
        const char *expected;
        QString act; // what the workspace was asked; empty: nothing
    } cases[] = {
        { "home/Documents/notes.txt", "inApp", "open " + path("home/Documents/notes.txt") + " with default" },
        { "apps/Editor.desktop", "inApp", "launch " + path("apps/Editor.desktop") },
        { "apps/Tool.AppImage", "inApp", "launch " + path("apps/Tool.AppImage") },
        { "apps/Sub/Other.desktop", "inFinder", "reveal " + path("apps/Sub/Other.desktop") },
        { "home/Downloads/Stray.desktop", "inFinder", "reveal " + path("home/Downloads/Stray.desktop") },
        { "home/Documents/run.sh", "inFinder", "reveal " + path("home/Documents/run.sh") },
        { "home/Documents/archive.jar", "inFinder", "reveal " + path("home/Documents/archive.jar") },
        { "home/Documents/page.html", "inFinder", "reveal " + path("home/Documents/page.html") },
        { "home/Documents/program", "inFinder", "reveal " + path("home/Documents/program") },
        { "home/Documents/script", "inFinder", "reveal " + path("home/Documents/script") },
        // Harmless by name, but a link to a script: the resolved place is tested too.
        { "home/Documents/innocent.txt", "inFinder", "reveal " + path("home/Documents/innocent.txt") },
        { "system/Sys.desktop", "Orvane opens only the files and apps it shows.", "" },
        { "home2/notes.txt", "Orvane opens only the files and apps it shows.", "" },
    };
    for (const auto &c : cases) {
        // The workspace is shared by all cases, so its list is emptied to leave the acts of this
        // one.
        workspace->acts.clear();
        EXPECT_EQ(outcome(QCoro::waitFor(opener.open(at(c.file)))), QString::fromLatin1(c.expected))
            << c.file;
        EXPECT_EQ(workspace->acts, c.act.isEmpty() ? QStringList {} : QStringList { c.act }) << c.file;
    }

    // A failure of the workspace reaches the person in its own words.
    workspace->failure = WorkspaceFailure { WorkspaceFailure::Kind::failed, "No app opens this file." };
    EXPECT_EQ(outcome(QCoro::waitFor(opener.open(at("home/Documents/notes.txt")))),
              "No app opens this file.");
}

// mayOpen is narrower than open: Editor.desktop is launched by open, yet the answer here is false.
// The database lies within "home", but inside a photo library, which is enough to refuse it.
TEST_F(OpenerTest, MayOpenOnlyHarmlessFilesInThePlacesOutsideLibraries)
{
    const struct {
        const char *file;
        bool expected;
    } cases[] = {
        { "home/Documents/notes.txt", true },
        { "apps/Editor.desktop", false },
        { "home/Documents/run.sh", false },
        { "home/Documents/program", false },
        { "home/Documents/page.html", false },
        { "home/Pictures/Photos Library.photoslibrary/database.db", false },
        { "home2/notes.txt", false },
    };
    for (const auto &c : cases)
        EXPECT_EQ(opener.mayOpen(at(c.file)), c.expected) << c.file;
}

TEST_F(OpenerTest, OpensWithAChosenAppOnlyWhenTheDesktopOffersIt)
{
    // Editor is the one app offered. Tool.AppImage lies in an app folder and could be started by
    // itself, but that does not make it a choice for this file.
    workspace->offered = { at("apps/Editor.desktop") };
    EXPECT_EQ(outcome(QCoro::waitFor(opener.open(at("home/Documents/notes.txt"), at("apps/Tool.AppImage")))),
              notOffered);
    EXPECT_EQ(
        outcome(QCoro::waitFor(opener.open(at("home/Documents/notes.txt"), at("home/Documents/notes.txt")))),
        notOffered);
    EXPECT_TRUE(workspace->acts.isEmpty());
    // Given through a link to an offered app: real paths are compared.
    EXPECT_EQ(
        outcome(QCoro::waitFor(opener.open(at("home/Documents/notes.txt"), at("home/EditorLink.desktop")))),
        "inApp");
    // The link is resolved for the comparison, but the workspace is given the path as it was
    // chosen.
    EXPECT_EQ(workspace->acts,
              QStringList { "open " + path("home/Documents/notes.txt") + " with "
                            + path("home/EditorLink.desktop") });
    workspace->acts.clear();
    // An offered app does not lift the rule for files that run code: the script is still shown in
    // its folder and not opened.
    EXPECT_EQ(outcome(QCoro::waitFor(opener.open(at("home/Documents/run.sh"), at("apps/Editor.desktop")))),
              "inFinder");
    EXPECT_EQ(workspace->acts, QStringList { "reveal " + path("home/Documents/run.sh") });
    // The app is an offered one, so this refusal comes from the file's place.
    EXPECT_EQ(outcome(QCoro::waitFor(opener.open(at("system/Sys.desktop"), at("apps/Editor.desktop")))),
              onlyShown);
}

TEST_F(OpenerTest, OffersTheDefaultAppFirstThenOthersByNameEachNameOnce)
{
    workspace->defaultApp = QUrl::fromLocalFile("/usr/share/applications/Writer.desktop");
    // Writer comes first as the default, and the one in /opt is dropped for having the same name.
    // The AppImage is dropped likewise, as "Alpha 10" is there already, and "helper" has neither
    // app suffix. The rest are sorted without regard to case and with numbers by value, so "alpha
    // 9" stands before "Alpha 10", and zeta, though offered first, is last.
    workspace->offered = { QUrl::fromLocalFile("/usr/share/applications/zeta.desktop"),
                           QUrl::fromLocalFile("/usr/share/applications/Writer.desktop"),
                           QUrl::fromLocalFile("/opt/Writer.desktop"),
                           QUrl::fromLocalFile("/usr/share/applications/Alpha 10.desktop"),
                           QUrl::fromLocalFile("/usr/share/applications/alpha 9.desktop"),
                           QUrl::fromLocalFile("/usr/share/applications/helper"),
                           QUrl::fromLocalFile("/home/u/Applications/Alpha 10.AppImage") };
    QStringList offered;
    for (const QUrl &app : QCoro::waitFor(opener.appsToOpen(at("home/Documents/notes.txt"))))
        offered.append(app.path());
    EXPECT_EQ(
        offered,
        (QStringList { "/usr/share/applications/Writer.desktop", "/usr/share/applications/alpha 9.desktop",
                       "/usr/share/applications/Alpha 10.desktop", "/usr/share/applications/zeta.desktop" }));
    // The workspace still offers the same apps; the script gets none because of what it is.
    EXPECT_TRUE(QCoro::waitFor(opener.appsToOpen(at("home/Documents/run.sh"))).isEmpty());
}

TEST_F(OpenerTest, RevealsTheFolderHoldingMostOfTheItems)
{
    // Folder A holds two of the three items, so those two are shown and B's is left out. In the
    // next call each folder has one, and A is chosen although B's item was given first. In the
    // last call both items lie outside the places: it succeeds, but adds no act.
    EXPECT_TRUE(QCoro::waitFor(
        opener.reveal({ at("home/B/three.txt"), at("home/A/one.txt"), at("home/A/two.txt") })));
    EXPECT_TRUE(QCoro::waitFor(opener.reveal({ at("home/B/three.txt"), at("home/A/one.txt") })));
    EXPECT_TRUE(QCoro::waitFor(opener.reveal({ at("home2/notes.txt"), at("system/Sys.desktop") })));
    EXPECT_EQ(workspace->acts,
              (QStringList { "reveal " + path("home/A/one.txt") + "," + path("home/A/two.txt"),
                             "reveal " + path("home/A/one.txt") }));
}

// Files in the places go to the mail program; when none takes them the person is told why, in a sentence.
TEST_F(OpenerTest, HandsFilesInThePlacesToTheMailProgramAndSaysWhyNothingWasSent)
{
    EXPECT_FALSE(opener.canMail()) << "no mail program, nothing to offer";
    // The files go through the real hand-over, which runs the script written below.
    const auto sent = [this](const QList<QUrl> &files) {
        const Expected<Done, Opener::Failure> result = QCoro::waitFor(opener.attachToMail(files));
        return result ? QStringLiteral("sent") : Opener::sentence(result.error());
    };
    // The script's exit code picks the sentence: 3 means no program took the files, 2 that a file
    // is missing. In the third case the file from home2 is left out and the other two are sent. In
    // the last two cases nothing remains to send, so the script is not run and hands over nothing.
    const struct {
        const char *program; // the body of the stand-in mail hand-over
        QList<QUrl> files;
        QString outcome;
        QByteArray handed; // the arguments the program was given
    } cases[] = {
        { "exit 3",
          { at("home/Documents/notes.txt") },
          "No mail program on this computer took the files, so nothing was sent. Choose one for email in "
          "the desktop's settings.",
          "--attach\n" + path("home/Documents/notes.txt").toUtf8() + "\n" },
        { "exit 2",
          { at("home/Documents/notes.txt") },
          "A file to send is no longer there, so nothing was sent.",
          "--attach\n" + path("home/Documents/notes.txt").toUtf8() + "\n" },
        { "exit 0",
          { at("home/A/one.txt"), at("home2/notes.txt"), at("home/B/three.txt") },
          "sent",
          "--attach\n" + path("home/A/one.txt").toUtf8() + "\n--attach\n" + path("home/B/three.txt").toUtf8()
              + "\n" },
        { "exit 0", { at("home2/notes.txt") }, "Orvane sends only the files it shows.", {} },
        { "exit 0", {}, "There is nothing here to send by mail.", {} },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.program);
        // Without this, a case that never runs the script would read the arguments left by the
        // case before.
        QFile::remove(path("bin/handed"));
        // The script writes its arguments, one to a line, into "handed" beside itself and then
        // ends with the case's exit code. It needs mode 0755 to be run.
        machine
            .file("bin/xdg-email",
                  QByteArray("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$(dirname \"$0\")/handed\"\n") + c.program
                      + '\n')
            .mode("bin/xdg-email", 0755);
        ASSERT_TRUE(machine.ok()) << machine.errorText().toStdString();
        opener.mailProgram = path("bin/xdg-email");
        EXPECT_TRUE(opener.canMail());
        EXPECT_EQ(sent(c.files), c.outcome);
        QFile handed(path("bin/handed"));
        // A missing file fails to open and counts as empty, which is what the cases that run
        // nothing expect.
        EXPECT_EQ(handed.open(QIODevice::ReadOnly) ? handed.readAll() : QByteArray(), c.handed);
    }
}

TEST_F(OpenerTest, AFenceStopsEveryHandOver)
{
    // The fence is the one a sandbox uses. The requests below would otherwise be allowed, so its
    // sentence in the answers shows that it is asked first.
    opener.fence = Opener::sandboxFence();
    // A mail program is set so that canMail being false below comes from the fence, not from
    // having no program.
    opener.mailProgram = QStringLiteral("/usr/bin/xdg-email");
    const QString fence = QStringLiteral("This is a sandbox, so Orvane opens no other app.");
    EXPECT_EQ(outcome(QCoro::waitFor(opener.open(at("home/Documents/notes.txt")))), fence);
    EXPECT_EQ(outcome(QCoro::waitFor(opener.open(at("home/Documents/notes.txt"), at("apps/Editor.desktop")))),
              fence);
    EXPECT_EQ(Opener::sentence(QCoro::waitFor(opener.reveal({ at("home/A/one.txt") })).error()), fence);
    EXPECT_FALSE(opener.mayOpen(at("home/Documents/notes.txt")));
    // An app is offered for the same reason: the empty list must be the fence's doing.
    workspace->offered = { at("apps/Editor.desktop") };
    EXPECT_TRUE(QCoro::waitFor(opener.appsToOpen(at("home/Documents/notes.txt"))).isEmpty());
    EXPECT_EQ(
        Opener::sentence(QCoro::waitFor(opener.openSupportMail(Support::Kind::support, "1.0", "12")).error()),
        fence);
    EXPECT_FALSE(opener.canMail());
    EXPECT_EQ(Opener::sentence(QCoro::waitFor(opener.attachToMail({ at("home/A/one.txt") })).error()), fence);
    // Every request above has been made by now, so one look at the list covers them all.
    EXPECT_TRUE(workspace->acts.isEmpty());
}

} // namespace

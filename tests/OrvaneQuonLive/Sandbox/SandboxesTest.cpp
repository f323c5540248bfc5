/*
 * Checks which folders may stand in for a home folder, on a small tree with two homes and several
 * links. Sandboxes::refusal gives either nothing or a whole sentence, and the tests compare that
 * sentence word for word. holds and isInside are tested on paths that differ in text as well as on
 * links to the same folder. RealHomes::from reduces a list of candidates to usable homes. The
 * fixture passes its own homes to refusal, so those results do not depend on the accounts of the
 * computer.
 */
#include "OrvaneQuonLive/Sandbox/Sandboxes.h"

#include "OrvaneQuonLive/Sandbox/RealHomes.h"
#include "tests/Support/HomeBuilder.h"

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::live;
using orvane::testing::HomeBuilder;

namespace {

// Common end of the refusal sentences. It brings the full stop with it, so the expected texts in
// front of it have none.
const char *const tail = ". A sandbox is a folder of its own that stands in for the home folder.";

class SandboxesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Work/inner/Desktop has a relative target and stays within Work/inner, so that folder is
        // acceptable. The links in leaky, photos and dangling lead into ann's home.
        // Users/ann/NotYet is never made, so dangling has to be judged by where its link points
        // and not by whether the target exists.
        machine.folder("Users/ann/Library/Caches")
            .folder("Users/ann/.config/app")
            .folder("Users/ann/Downloads")
            .folder("Users/bob")
            .symlink("ann-link", "Users/ann")
            .folder("Work/plain/Documents")
            .folder("Work/inner/Real")
            .symlink("Work/inner/Desktop", "Real")
            .folder("Work/leaky")
            .symlink("Work/leaky/Downloads", machine.path("Users/ann/Downloads"))
            .folder("Work/photos")
            .symlink("Work/photos/Pictures", machine.path("Users/ann"))
            .folder("Work/dangling")
            .symlink("Work/dangling/later", machine.path("Users/ann/NotYet"))
            .symlink("plain-link", "Work/plain");
        // A fatal failure here keeps the test body from running, so a half-built tree cannot
        // produce misleading results.
        ASSERT_TRUE(machine.ok()) << machine.errorText().toStdString();
        homes = { machine.path("Users/ann"), machine.path("Users/bob") };
    }

    QString refusal(const QString &relative) const
    {
        // An accepted folder gives no sentence, so a fixed word takes its place and every case can
        // be compared as text.
        return Sandboxes::refusal(machine.path(relative), homes).value_or(QStringLiteral("accepted"));
    }

    HomeBuilder machine;
    QStringList homes;
};

TEST_F(SandboxesTest, RefusesRealHomesWhatHoldsThemTheirLibrariesAndLinksOut)
{
    const QString ann = machine.path("Users/ann");
    // Neither Users/ann/.cache/new nor Work/not/made/yet exists. A folder is judged by the place
    // it would have: the first is refused, the second accepted.
    const struct {
        const char *folder;
        QString expected;
    } cases[] = {
        { "Users/ann",
          machine.path("Users/ann") + " is not a sandbox: it is a home folder on this computer" + tail },
        { "ann-link",
          machine.path("ann-link") + " is not a sandbox: it is a home folder on this computer" + tail },
        { "Users", machine.path("Users") + " is not a sandbox: it holds the home folder " + ann + tail },
        { "Users/ann/Library/Caches",
          machine.path("Users/ann/Library/Caches") + " is not a sandbox: it is inside " + ann
              + "/Library, where apps keep their own data" + tail },
        { "Users/ann/.config/app",
          machine.path("Users/ann/.config/app") + " is not a sandbox: it is inside " + ann
              + "/.config, where apps keep their own data" + tail },
        { "Users/ann/.cache/new",
          machine.path("Users/ann/.cache/new") + " is not a sandbox: it is inside " + ann
              + "/.cache, where apps keep their own data" + tail },
        { "Work/leaky",
          machine.path("Work/leaky") + " is not a sandbox: its Downloads leads to " + ann
              + "/Downloads, outside it" + tail },
        { "Work/photos",
          machine.path("Work/photos") + " is not a sandbox: its Pictures leads to " + ann + ", outside it"
              + tail },
        { "Work/dangling",
          machine.path("Work/dangling") + " is not a sandbox: its later leads to " + ann
              + "/NotYet, outside it" + tail },
        // The sentence shows the path as given, standardised, not its real path.
        { "Work/../ann-link/",
          machine.path("ann-link") + " is not a sandbox: it is a home folder on this computer" + tail },
        { "Work/plain", "accepted" },
        { "plain-link", "accepted" },
        { "Work/inner", "accepted" },
        { "Work/not/made/yet", "accepted" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(refusal(QString::fromLatin1(c.folder)), c.expected) << c.folder;
}

TEST_F(SandboxesTest, HoldsAndIsInsideCompareTextAndTheSameFolder)
{
    EXPECT_TRUE(Sandboxes::holds(machine.path("Users"), machine.path("Users/ann")));
    // Users/an is a prefix of Users/ann as text but does not hold it, so a match must end at a
    // path separator. LibraryX below tests the same rule for isInside.
    EXPECT_FALSE(Sandboxes::holds(machine.path("Users/an"), machine.path("Users/ann")));
    EXPECT_FALSE(Sandboxes::holds(machine.path("Work"), machine.path("Users/ann")));
    // A folder counts as inside itself.
    EXPECT_TRUE(Sandboxes::isInside(machine.path("Users/ann/Library"), machine.path("Users/ann/Library")));
    EXPECT_TRUE(
        Sandboxes::isInside(machine.path("Users/ann/Library/Caches"), machine.path("Users/ann/Library")));
    // Through a link to the home folder: the same folder by device and inode.
    EXPECT_TRUE(
        Sandboxes::isInside(machine.path("Users/ann/Library/Caches"), machine.path("ann-link/Library")));
    EXPECT_FALSE(Sandboxes::isInside(machine.path("Users/ann/LibraryX"), machine.path("Users/ann/Library")));
}

TEST(RealHomesTest, KeepsExistingAbsoluteFoldersOnceInStandardForm)
{
    HomeBuilder machine;
    machine.folder("home/ann").file("home/file.txt", QByteArray("x"));
    ASSERT_TRUE(machine.ok());
    const QString ann = machine.path("home/ann");
    // Three spellings of ann become one entry, while the relative path, the plain file and the
    // missing folder drop out. The order of first appearance is kept, and home stays in the list
    // although it holds ann.
    EXPECT_EQ(RealHomes::from({ ann, ann + "/", machine.path("home/./ann"), "relative/ann",
                                machine.path("home/file.txt"), machine.path("home/missing"),
                                machine.path("home") }),
              (QStringList { ann, machine.path("home") }));
    // This reads the computer the test runs on, so it checks only that there is a home and that
    // the first one is listed once.
    EXPECT_FALSE(RealHomes::all().isEmpty());
    EXPECT_EQ(RealHomes::all().count(RealHomes::all().first()), 1);
}

} // namespace

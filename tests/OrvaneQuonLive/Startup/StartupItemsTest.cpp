/*
 * Checks how startup items are turned off by moving their files into a "Turned Off" folder, and
 * turned back on by moving them back. The fixture builds a small made-up machine with a user's
 * autostart folder, a system-wide one and some files that must be refused. Tests hand paths to one
 * StartupItems and then look at the files themselves, since a refusal has to leave both sides as
 * they were. Turning back on needs the kept path that turning off gave. The last test repeats this
 * with the options of a sandbox, whose items are launch agents.
 */
#include "OrvaneQuonLive/Startup/StartupItems.h"

#include "tests/Support/HomeBuilder.h"

#include <QCoroTask>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::live;
using orvane::testing::HomeBuilder;

namespace {

// The marker keeps a missing file apart from an empty one, so comparing contents also checks that
// the file is there.
QByteArray itemContents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

class StartupItemsTest : public ::testing::Test {
protected:
    // Contents differ between files of one name, so a test can tell which of them it finds. The
    // support folder is made without "Turned Off", which lets the tests see whether that folder
    // gets created.
    void SetUp() override
    {
        machine.file("home/.config/autostart/mine.desktop", QByteArray("mine"))
            .file("home/.config/autostart/notes.txt", QByteArray("n"))
            .file("home/.config/autostart/shadow.desktop", QByteArray("Hidden=true"))
            .file("etc/xdg/autostart/shadow.desktop", QByteArray("system"))
            .file("etc/xdg/autostart/system.desktop", QByteArray("system"))
            .file("home/Other/mine.desktop", QByteArray("other"))
            .symlink("autostart-link", machine.path("home/.config/autostart"))
            .folder("support");
        // Stops the test here if the machine could not be built, before a missing file is mistaken
        // for a refusal.
        ASSERT_TRUE(machine.ok()) << machine.errorText().toStdString();
    }

    // In order: the user's startup folder, the folder for what is turned off, the ending an item
    // must have, and the system-wide folders whose names are checked against the user's.
    StartupItems::Options options() const
    {
        return { machine.path("home/.config/autostart"),
                 machine.path("support/Turned Off"),
                 QStringLiteral(".desktop"),
                 { machine.path("etc/xdg/autostart") } };
    }

    // Takes a path relative to the made-up machine's root.
    StartupItems::Outcome turnOff(StartupItems &items, const char *relative) const
    {
        return QCoro::waitFor(items.turnOff(machine.path(QString::fromLatin1(relative))));
    }

    HomeBuilder machine;
};

TEST_F(StartupItemsTest, RefusesWhatIsNotTheUsersOwnItem)
{
    StartupItems items(options());
    const StartupItems::Outcome notYours = StartupItems::Refused { StartupItems::notYours() };
    // The last path begins in the autostart folder, but its steps upwards lead to
    // home/Other/mine.desktop, so it is judged by where it ends. A missing item gets a message of
    // its own, with its name.
    const struct {
        const char *path;
        StartupItems::Outcome expected;
    } cases[] = {
        { "etc/xdg/autostart/system.desktop", notYours },
        { "home/Other/mine.desktop", notYours },
        { "home/.config/autostart/notes.txt", notYours },
        // Moving the user's entry away would turn the system-wide entry of that name back on.
        { "home/.config/autostart/shadow.desktop", notYours },
        { "home/.config/autostart/gone.desktop",
          StartupItems::Refused { "gone.desktop is no longer there." } },
        { "home/.config/autostart/../autostart/../../Other/mine.desktop", notYours },
    };
    for (const auto &c : cases)
        EXPECT_EQ(turnOff(items, c.path), c.expected) << c.path;
    EXPECT_EQ(itemContents(machine.path("home/.config/autostart/shadow.desktop")), "Hidden=true");
    EXPECT_EQ(itemContents(machine.path("etc/xdg/autostart/system.desktop")), "system");
    // A refusal must not even create the folder for kept items.
    EXPECT_FALSE(QFileInfo::exists(machine.path("support/Turned Off")));
}

TEST_F(StartupItemsTest, TurnsOffIntoTheSupportFolderAndKeepsEarlierCopies)
{
    StartupItems items(options());
    // Given through a link to the autostart folder: the folders are compared by their real paths.
    EXPECT_EQ(
        turnOff(items, "autostart-link/mine.desktop"),
        StartupItems::Outcome(StartupItems::TurnedOff { machine.path("support/Turned Off/mine.desktop") }));
    EXPECT_FALSE(QFileInfo::exists(machine.path("home/.config/autostart/mine.desktop")));

    // The same name is turned off a second time while its first copy is still kept.
    machine.file("home/.config/autostart/mine.desktop", QByteArray("mine again"));
    const StartupItems::Outcome second = turnOff(items, "home/.config/autostart/mine.desktop");
    ASSERT_TRUE(std::holds_alternative<StartupItems::TurnedOff>(second));
    const QString kept = std::get<StartupItems::TurnedOff>(second).kept;
    // The later copy gets an upper-case UUID and a hyphen before its name, because the plain name
    // is taken by the first.
    EXPECT_TRUE(
        QRegularExpression(
            "/Turned Off/[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}-mine\\.desktop$")
            .match(kept)
            .hasMatch())
        << kept.toStdString();
    EXPECT_EQ(itemContents(kept), "mine again");
    EXPECT_EQ(itemContents(machine.path("support/Turned Off/mine.desktop")), "mine");
}

TEST_F(StartupItemsTest, TurnsBackOnOnlyIntoAFreePlaceOfTheStartupFolder)
{
    StartupItems items(options());
    const QString place = machine.path("home/.config/autostart/mine.desktop");
    const QString kept = machine.path("support/Turned Off/mine.desktop");
    ASSERT_EQ(turnOff(items, "home/.config/autostart/mine.desktop"),
              StartupItems::Outcome(StartupItems::TurnedOff { kept }));

    // Another file of that name appeared meanwhile: both stay.
    machine.file("home/.config/autostart/mine.desktop", QByteArray("newcomer"));
    EXPECT_FALSE(QCoro::waitFor(items.turnBackOn(kept, place)));
    EXPECT_EQ(itemContents(place), "newcomer");
    EXPECT_EQ(itemContents(kept), "mine");

    // The place is free from here on, so the next two refusals are due to the paths alone: first a
    // target outside the startup folder, then a source outside the folder of kept items.
    ASSERT_TRUE(QFile::remove(place));
    EXPECT_FALSE(QCoro::waitFor(items.turnBackOn(kept, machine.path("home/Other/elsewhere.desktop"))));
    EXPECT_FALSE(QCoro::waitFor(items.turnBackOn(machine.path("home/Other/mine.desktop"), place)));
    EXPECT_TRUE(QCoro::waitFor(items.turnBackOn(kept, place)));
    EXPECT_EQ(itemContents(place), "mine");
    EXPECT_FALSE(QCoro::waitFor(items.turnBackOn(kept, place))) << "nothing is left to put back";
}

TEST_F(StartupItemsTest, ASandboxTurnsOffItsLaunchAgents)
{
    // Both files lie in the folder that a sandbox uses, so only their endings can decide between
    // them.
    machine.file("sandbox/Library/LaunchAgents/com.example.helper.plist", QByteArray("plist"))
        .file("sandbox/Library/LaunchAgents/helper.desktop", QByteArray("entry"));
    StartupItems items(
        StartupItems::ofSandbox(machine.path("sandbox"), machine.path("sandbox/.orvane-quon")));
    EXPECT_EQ(turnOff(items, "sandbox/Library/LaunchAgents/com.example.helper.plist"),
              StartupItems::Outcome(StartupItems::TurnedOff {
                  machine.path("sandbox/.orvane-quon/Turned Off/com.example.helper.plist") }));
    // Here the ending must be ".plist"; the ".desktop" that the other tests accept is refused.
    EXPECT_EQ(turnOff(items, "sandbox/Library/LaunchAgents/helper.desktop"),
              StartupItems::Outcome(StartupItems::Refused { StartupItems::notYours() }));
}

} // namespace

// The hand-overs carry an activation token, so that what they open comes to the front: the startup id
// of the file manager's ShowItems on a private bus, the token's variable in xdg-open's environment, and
// the X display's own startup id, against a private X server.
#include "Platform/DesktopHandOver.h"

#include "tests/Support/PrivateBus.h"
#include "tests/Support/XServer.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace orvane::platform {
namespace {

// Gives a token source that answers each call with the same token. The token is copied into the
// function, so the source may outlive the argument it was made from.
ActivationTokens fixed(ActivationToken token)
{
    return [token] { return std::optional(token); };
}

TEST(DesktopHandOverTest, ShowingItemsSendsTheTokenAsTheStartupId)
{
    const testing::PrivateBus bus;
    // Without the bus daemon there is nothing to test against, so the test is skipped and does not
    // fail.
    if (bus.address.isEmpty())
        GTEST_SKIP() << "dbus-daemon is not installed";
    auto *manager = new testing::StandInObject([](const QDBusMessage &call) { return call.createReply(); });
    const testing::BusService service(bus.address, QStringLiteral("org.freedesktop.FileManager1"),
                                      QList<std::pair<QString, QObject *>> {
                                          { QStringLiteral("/org/freedesktop/FileManager1"), manager } });
    // The name has to be taken on the bus before anything is revealed, or the ShowItems call would
    // find no file manager there.
    ASSERT_TRUE(service.registered);

    LinuxHandOver handOver(bus.address,
                           fixed({ ActivationToken::Kind::x11, QStringLiteral("orvane-quon-7-1_TIME4242") }));
    handOver.reveal({ QUrl::fromLocalFile(QStringLiteral("/home/a/b c.txt")) });
    // The call travels over the bus and need not have arrived when reveal returns, so the test
    // waits for it before it looks at the arguments.
    ASSERT_TRUE(testing::waitOnBus([&] { return !manager->calls(QStringLiteral("ShowItems")).isEmpty(); }));
    const QList<QVariant> arguments = manager->calls(QStringLiteral("ShowItems")).constFirst().arguments();
    // Both arguments are read by position below, so a call with fewer must end the test first.
    ASSERT_EQ(arguments.size(), 2);
    // The file goes out as a URL, not as a path, which is why the space in "b c.txt" arrives as
    // %20.
    EXPECT_EQ(arguments[0].toStringList(), QStringList { QStringLiteral("file:///home/a/b%20c.txt") });
    EXPECT_EQ(arguments[1].toString(), QStringLiteral("orvane-quon-7-1_TIME4242"));
}

TEST(DesktopHandOverTest, XdgOpenStartsWithTheTokenInItsEnvironment)
{
    // A stand-in xdg-open first on the path, which writes down its environment.
    QTemporaryDir programs;
    ASSERT_TRUE(programs.isValid());
    const QString script = programs.filePath(QStringLiteral("xdg-open"));
    {
        // The inner block closes the file before the script is started: its text has to be on
        // disk, and Linux refuses to execute a file that is still open for writing.
        QFile file(script);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The script finds its own folder through $0, so its output lands beside it whatever the
        // working folder is.
        file.write("#!/bin/sh\nenv > \"$(dirname \"$0\")/environment\"\n");
    }
    ASSERT_TRUE(QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(programs.path()) + ':' + path);
    // This process's own tokens were spent when it started: they are never handed on.
    qputenv("DESKTOP_STARTUP_ID", "spent_TIME1");
    qputenv("XDG_ACTIVATION_TOKEN", "spent");

    const struct {
        ActivationToken::Kind kind;
        const char *entry;
    } cases[] = {
        { ActivationToken::Kind::x11, "DESKTOP_STARTUP_ID=orvane-quon-7-2_TIME99" },
        { ActivationToken::Kind::wayland, "XDG_ACTIVATION_TOKEN=orvane-quon-7-2_TIME99" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.entry);
        // The output of the case before is removed, or a script that never ran would go unnoticed
        // and old lines would be checked.
        QFile::remove(programs.filePath(QStringLiteral("environment")));
        LinuxHandOver handOver({}, fixed({ c.kind, QStringLiteral("orvane-quon-7-2_TIME99") }));
        EXPECT_TRUE(handOver.openAddress(QStringLiteral("https://example.org/")));
        QFile written(programs.filePath(QStringLiteral("environment")));
        // The file is opened with no waiting, so the test counts on openAddress returning only
        // once the script has finished.
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = written.readAll().split('\n');
        EXPECT_TRUE(lines.contains(QByteArray(c.entry)));
        // Both old values are looked for in both cases. With an X11 token DESKTOP_STARTUP_ID is
        // overwritten anyway, but XDG_ACTIVATION_TOKEN has to be taken out, and for Wayland it is
        // the other way round.
        EXPECT_FALSE(lines.contains(QByteArray("DESKTOP_STARTUP_ID=spent_TIME1")));
        EXPECT_FALSE(lines.contains(QByteArray("XDG_ACTIVATION_TOKEN=spent")));
    }
    qputenv("PATH", path);
    qunsetenv("DESKTOP_STARTUP_ID");
    qunsetenv("XDG_ACTIVATION_TOKEN");
}

// Files go to the mail program as "--attach" and an absolute path each, with the token in its environment,
// and each way the hand-over program ends is told apart, so a person can be told why nothing was sent.
TEST(DesktopHandOverTest, FilesGoToTheMailProgramAndEachEndingIsToldApart)
{
    QTemporaryDir programs;
    ASSERT_TRUE(programs.isValid());
    const QString script = programs.filePath(QStringLiteral("xdg-email"));
    // Replaces the script with one that has the given body. It answers false if the file cannot be
    // opened, written or made executable, and it closes the file first, as the script is run right
    // after.
    const auto write = [&script](const QByteArray &body) {
        QFile::remove(script);
        QFile file(script);
        if (!file.open(QIODevice::WriteOnly) || file.write("#!/bin/sh\n" + body + '\n') <= 0)
            return false;
        file.close();
        return QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    };
    // Exit codes 3 and 4 share one answer, since in both no mail program took the files. In the
    // last case the shell kills itself, so there is no exit code to read, and that must count as
    // failed as well.
    const struct {
        const char *body;
        MailHandOver ending;
    } cases[] = {
        { "exit 0", MailHandOver::taken },          { "exit 2", MailHandOver::fileMissing },
        { "exit 3", MailHandOver::notTaken }, // no mail program found
        { "exit 4", MailHandOver::notTaken }, // the desktop's opener has no program for mail
        { "exit 5", MailHandOver::fileUnreadable }, { "exit 1", MailHandOver::failed },
        { "kill -KILL $$", MailHandOver::failed },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.body);
        ASSERT_TRUE(write(c.body));
        EXPECT_EQ(attachToMail(script, { QStringLiteral("/home/a/b c.pdf") }), c.ending);
    }

    // The quoted "$@" keeps each argument whole, and printf writes one a line, so "/home/a/b
    // c.pdf" shows as a single line if it was passed as a single argument.
    ASSERT_TRUE(write("printf '%s\\n' \"$@\" > \"$(dirname \"$0\")/arguments\"\n"
                      "env > \"$(dirname \"$0\")/environment\""));
    // One name out of three is not absolute. It is left out, the other two still go, and the
    // answer stays "taken".
    EXPECT_EQ(
        attachToMail(
            script,
            { QStringLiteral("/home/a/b c.pdf"), QStringLiteral("-x.pdf"), QStringLiteral("/home/a/d") },
            ActivationToken { ActivationToken::Kind::x11, QStringLiteral("orvane-quon-7-3_TIME5") }),
        MailHandOver::taken);
    QFile arguments(programs.filePath(QStringLiteral("arguments")));
    ASSERT_TRUE(arguments.open(QIODevice::ReadOnly));
    EXPECT_EQ(arguments.readAll(), QByteArray("--attach\n/home/a/b c.pdf\n--attach\n/home/a/d\n"))
        << "a name that is not an absolute path never reaches the program as an option";
    QFile environment(programs.filePath(QStringLiteral("environment")));
    ASSERT_TRUE(environment.open(QIODevice::ReadOnly));
    EXPECT_TRUE(environment.readAll().split('\n').contains("DESKTOP_STARTUP_ID=orvane-quon-7-3_TIME5"));

    // Nothing to hand over, or no program: nothing runs.
    EXPECT_EQ(attachToMail(script, { QStringLiteral("relative.pdf") }), MailHandOver::failed);
    // The reverse of the check above: there the script could run but "relative.pdf" left no file
    // to attach, here the file would do but no program is named.
    EXPECT_EQ(attachToMail(QString(), { QStringLiteral("/home/a/b c.pdf") }), MailHandOver::failed);
    EXPECT_EQ(attachToMail(programs.filePath(QStringLiteral("missing")), { QStringLiteral("/home/a/b") }),
              MailHandOver::failed);
}

TEST(DesktopHandOverTest, TheXDisplaysTokenEndsInTheServersTime)
{
    const testing::XServer server;
    if (!server.isRunning())
        GTEST_SKIP() << server.problem().toStdString();
    // Two tokens are asked for in direct succession, to compare their times and to see that they
    // differ.
    const std::optional<ActivationToken> first = x11ActivationToken(server.display());
    const std::optional<ActivationToken> second = x11ActivationToken(server.display());
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->kind, ActivationToken::Kind::x11);
    // The form is a name, two numbers and, after _TIME, the server's time, which is the part
    // captured. From "orvane-quon-7-1_TIME4242" it would take 4242.
    const QRegularExpression form(QStringLiteral("^[a-z0-9-]+-[0-9]+-[0-9]+_TIME([0-9]+)$"));
    const QRegularExpressionMatch a = form.match(first->value);
    const QRegularExpressionMatch b = form.match(second->value);
    ASSERT_TRUE(a.hasMatch()) << first->value.toStdString();
    ASSERT_TRUE(b.hasMatch()) << second->value.toStdString();
    // In X a time of 0 means "current time" and is no real moment, so the token must carry a
    // larger one.
    EXPECT_GT(a.captured(1).toULongLong(), 0u);
    // Equal times are allowed, as the server counts milliseconds and both tokens may fall into the
    // same one. What keeps the two apart must therefore be another part of the text.
    EXPECT_GE(b.captured(1).toULongLong(), a.captured(1).toULongLong()) << "the server's time runs on";
    EXPECT_NE(first->value, second->value) << "each hand-over has its own";
    EXPECT_EQ(x11ActivationToken(QStringLiteral(":4095")), std::nullopt) << "no server on that display";
}

// A stand-in program that writes its arguments, one a line, to the file named by its own path and
// ".args".
QString standIn(const QString &folder, const QString &name)
{
    const QString path = folder + u'/' + name;
    QFile file(path);
    // An empty path is the sign of failure; the callers compare paths or run the program, so the
    // failure shows there.
    if (!file.open(QIODevice::WriteOnly))
        return {};
    // The arguments are written under another name and moved into place once complete. Whoever
    // sees the .args file can thus read it at once and never finds half of it.
    file.write("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.args.part\" && mv \"$0.args.part\" \"$0.args\"\n");
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

// Returns nothing because ASSERT_TRUE needs a void function; a failure there leaves only this
// helper and not the test that called it. The program is put into Exec without quotes, so its path
// must hold no space.
void writeEntry(const QString &dataFolder, const QString &id, const QString &program)
{
    QDir().mkpath(dataFolder + QStringLiteral("/applications"));
    QFile file(dataFolder + QStringLiteral("/applications/") + id + QStringLiteral(".desktop"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Desktop Entry]\nType=Application\nName=" + id.toUtf8() + "\nExec=" + program.toUtf8()
               + " %U\n");
}

// The choice goes by program and not by where it was found: gnome-software in the PATH folder
// beats software-properties-gtk with an entry, and that one in turn beats an update-manager in the
// PATH folder.
TEST(DesktopHandOverTest, TheUpdatesSettingsAreTheFirstInstalledProgramOfThePreferredOnes)
{
    struct Case {
        const char *name;
        QStringList entries; // desktop file ids with an entry whose program is in the entries' folder
        QStringList onPath; // programs in the PATH folder
        // Relative to the case's temporary folder; the first part, "entries" or "path", tells
        // through which of the two ways the program must have been found.
        const char *program; // null: none
        QStringList arguments;
    };
    const Case cases[] = {
        { "nothing installed", {}, {}, nullptr, {} },
        { "the software centre's entry",
          { "org.gnome.Software" },
          {},
          "entries/gnome-software",
          { "--mode=updates" } },
        { "the software centre before the sources",
          { "software-properties-gtk" },
          { "gnome-software" },
          "path/gnome-software",
          { "--mode=updates" } },
        { "Discover",
          {},
          { "plasma-discover", "update-manager" },
          "path/plasma-discover",
          { "--mode", "update" } },
        { "the sources' Updates tab",
          { "software-properties-gtk" },
          { "update-manager" },
          "entries/software-properties-gtk",
          { "--open-tab=2" } },
        { "the update manager", {}, { "update-manager" }, "path/update-manager", {} },
        { "an unrelated program", { "org.gnome.TextEditor" }, { "gnome-control-center" }, nullptr, {} },
    };
    const QUrl updates(
        QStringLiteral("x-apple.systempreferences:com.apple.Software-Update-Settings.extension"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, so no program or entry of an earlier one can be found.
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString data = dir.filePath(QStringLiteral("data"));
        const QString entries = dir.filePath(QStringLiteral("entries"));
        const QString path = dir.filePath(QStringLiteral("path"));
        QDir().mkpath(entries);
        QDir().mkpath(path);
        for (const QString &id : c.entries) {
            // For these two the desktop file's id is not the program's name: the entry
            // org.gnome.Software starts gnome-software. For the others both are the same.
            const QString program = id == u"org.gnome.Software" ? QStringLiteral("gnome-software")
                : id == u"org.gnome.TextEditor"                 ? QStringLiteral("gnome-text-editor")
                                                                : id;
            // The entries folder is not handed to the look-up below, so a program in it can be
            // found only through the Exec line of its entry.
            writeEntry(data, id, standIn(entries, program));
        }
        for (const QString &program : c.onPath)
            standIn(path, program);
        // Both sources are passed in, the apps scanned from the data folder and the list of
        // program folders, so what is installed on the machine does not matter.
        const auto command = settingsCommandFor(updates, XdgDesktopApps::scan({ data }, {}), { path });
        if (!c.program) {
            EXPECT_EQ(command, std::nullopt);
            // No command is expected here, and the checks below would read one.
            continue;
        }
        ASSERT_TRUE(command);
        EXPECT_EQ(command->program, dir.filePath(QString::fromUtf8(c.program)));
        EXPECT_EQ(command->arguments, c.arguments);
        // A query names a part of a page that no such program opens.
        QUrl part = updates;
        // The same page with "?Automatic" added must find nothing, although the program for the
        // page itself is installed.
        part.setQuery(QStringLiteral("Automatic"));
        EXPECT_EQ(settingsCommandFor(part, XdgDesktopApps::scan({ data }, {}), { path }), std::nullopt);
    }
}

TEST(DesktopHandOverTest, TheTrashSettingsAreGnomesUsagePanelAndTheCommandStartsWithItsArguments)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QUrl storage(QStringLiteral("x-apple.systempreferences:com.apple.settings.Storage"));
    // Asked while the folder is still empty; the next line puts the program into that same folder,
    // so its presence is all that changes the answer.
    EXPECT_EQ(settingsCommandFor(storage, {}, { dir.path() }), std::nullopt) << "no settings program";
    const QString program = standIn(dir.path(), QStringLiteral("gnome-control-center"));
    const auto command = settingsCommandFor(storage, {}, { dir.path() });
    ASSERT_TRUE(command);
    EXPECT_EQ(*command, (SettingsCommand { program, { QStringLiteral("usage") } }));

    LinuxHandOver handOver(QString(), fixed({ ActivationToken::Kind::x11, QStringLiteral("t") }));
    ASSERT_TRUE(handOver.runSettingsCommand(*command));
    QFile args(program + QStringLiteral(".args"));
    // The call returns without waiting for the program to end, so the test looks for the output
    // every 20 milliseconds. It goes on as soon as the file is there; after a minute it stops
    // waiting and the open below fails.
    QDeadlineTimer deadline(60'000);
    while (!args.exists() && !deadline.hasExpired())
        QThread::msleep(20);
    ASSERT_TRUE(args.open(QIODevice::ReadOnly));
    EXPECT_EQ(args.readAll(), QByteArray("usage\n"));
    // A program that does not exist cannot be started, and the caller must learn that from the
    // answer.
    EXPECT_FALSE(handOver.runSettingsCommand({ dir.filePath(QStringLiteral("missing")), {} }));
}

} // namespace
} // namespace orvane::platform

// The installed apps as Linux has them: desktop entries of a temporary XDG tree (the distribution's
// packages, the user's own, Flatpak's exports, an app started through a wrapper script) and the rule
// that matches running processes to them.
#include "Platform/DesktopApps.h"

#include "Platform/UserFolders.h"
#include "tests/Support/FifoWatch.h"
#include "tests/Support/HomeBuilder.h"
#include "tests/Support/QtPrinting.h"
#include "tests/Support/ScopedVariable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace orvane::platform;
using orvane::testing::HomeBuilder;

namespace {

// The extra text lands in the same [Desktop Entry] group, after Exec, and is added as it is, so
// every key in it needs its own line end.
QByteArray entryText(const QByteArray &name, const QByteArray &exec, const QByteArray &extra = {})
{
    return "[Desktop Entry]\nType=Application\nName=" + name + "\nExec=" + exec + "\n" + extra;
}

// The permissions are replaced, not added to: the owner may read, write and execute, and nobody
// else gets anything. The file must already be there.
void makeExecutable(const HomeBuilder &home, const QString &relative)
{
    QFile::setPermissions(home.path(relative), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace

// The last field of the expected entry says that the program only launches a Flatpak app. Either
// sign is enough for it: a program named flatpak, with or without its folder, or the X-Flatpak
// key, even where Exec names "paint".
TEST(DesktopEntries, FlatpaksEntriesAreAppsWhoseProgramIsOnlyTheirLauncher)
{
    const struct {
        const char *what;
        QByteArray text;
        // Without a value the text must give no entry at all, as with NoDisplay=true.
        std::optional<DesktopEntry> expected;
    } cases[] = {
        { "a package's entry", entryText("Viewer", "evince %U"), DesktopEntry { "Viewer", "evince", false } },
        { "Flatpak's export",
          entryText("Paint",
                    "/usr/bin/flatpak run --branch=stable --arch=x86_64 --command=paint org.example.Paint "
                    "@@u %U @@",
                    "X-Flatpak=org.example.Paint\n"),
          DesktopEntry { "Paint", "/usr/bin/flatpak", true } },
        { "a flatpak launcher without the key", entryText("Paint", "flatpak run org.example.Paint"),
          DesktopEntry { "Paint", "flatpak", true } },
        { "the key alone", entryText("Paint", "paint", "X-Flatpak=org.example.Paint\n"),
          DesktopEntry { "Paint", "paint", true } },
        { "hidden stays out", entryText("Paint", "flatpak run x", "NoDisplay=true\n"), std::nullopt },
    };
    for (const auto &c : cases)
        EXPECT_EQ(parseDesktopEntry(c.text), c.expected) << c.what;
}

// What a launcher shows: the name for the session's language, the entries meant for its desktop, those
// whose program is installed.
TEST(DesktopEntries, AnEntryIsShownAsALauncherOfTheSessionShowsIt)
{
    // Two files serve the TryExec cases: bin/paint is made executable, bin/plain stays plain text,
    // and bin/gone is never made.
    HomeBuilder home;
    home.file("bin/paint", QByteArray("#!/bin/sh\n")).file("bin/plain", QByteArray("text"));
    makeExecutable(home, "bin/paint");
    ASSERT_TRUE(home.ok()) << home.errorText().toStdString();
    // These lines follow the Name=Paint that entryText writes, so "Paint" is the answer when no
    // language fits. The set has gaps on purpose of the cases: there is no Name[de_DE], so de_DE
    // must fall back to "Malen", and no Name[fr], so "Peindre" can only come from the full fr_FR.
    const QByteArray names = "Name[de]=Malen\nName[de_CH]=Mole\nName[sr@latin]=Slikanje\n"
                             "Name[sr]=Сликање\nName[fr_FR]=Peindre\n";
    // The session names two desktops, and one match is enough: OnlyShowIn=XFCE;GNOME; shows the
    // entry through GNOME although "ubuntu" is in no list.
    const DesktopSession gnome { "de_DE.UTF-8", { "ubuntu", "GNOME" } };
    const struct {
        const char *what;
        DesktopSession session;
        QByteArray extra;
        std::optional<QString> name; // none: not shown
    } cases[] = {
        { "no language", { "C.UTF-8", {} }, names, "Paint" },
        { "lang of lang_COUNTRY", gnome, names, "Malen" },
        { "lang_COUNTRY first", { "de_CH.UTF-8", {} }, names, "Mole" },
        { "lang@MODIFIER before lang", { "sr_RS@latin", {} }, names, "Slikanje" },
        { "lang without the modifier", { "sr_RS", {} }, names, "Сликање" },
        { "lang_COUNTRY without lang", { "fr_FR.UTF-8", {} }, names, "Peindre" },
        { "a language the entry lacks", { "fi_FI.UTF-8", {} }, names, "Paint" },
        { "NoDisplay", gnome, "NoDisplay=true\n", std::nullopt },
        { "Hidden", gnome, "Hidden=true\n", std::nullopt },
        { "NoDisplay false", gnome, "NoDisplay=false\n", "Paint" },
        { "run in a terminal, which launchers show", gnome, "Terminal=true\n", "Paint" },
        { "OnlyShowIn the session's desktop", gnome, "OnlyShowIn=XFCE;GNOME;\n", "Paint" },
        { "OnlyShowIn another desktop", gnome, "OnlyShowIn=KDE;\n", std::nullopt },
        { "OnlyShowIn, no desktop named", { "C", {} }, "OnlyShowIn=GNOME;\n", std::nullopt },
        { "NotShowIn the session's desktop", gnome, "NotShowIn=GNOME;\n", std::nullopt },
        { "NotShowIn another desktop", gnome, "NotShowIn=KDE;LXQt;\n", "Paint" },
        { "TryExec installed", gnome, "TryExec=" + home.path("bin/paint").toUtf8() + "\n", "Paint" },
        { "TryExec missing", gnome, "TryExec=" + home.path("bin/gone").toUtf8() + "\n", std::nullopt },
        { "TryExec not executable", gnome, "TryExec=" + home.path("bin/plain").toUtf8() + "\n",
          std::nullopt },
        { "TryExec by a name not in PATH", gnome, "TryExec=orvane-no-such-program-here\n", std::nullopt },
    };
    for (const auto &c : cases) {
        // The session is passed in, so neither the language nor the desktop of the machine running
        // the test decides the result.
        const auto entry = parseDesktopEntry(entryText("Paint", "paint %U", c.extra), c.session);
        EXPECT_EQ(entry ? std::optional(entry->name) : std::nullopt, c.name) << c.what;
    }
}

// The keys run from the most exact to the plain one. For de_DE.UTF-8@euro the encoding is dropped,
// then come country with modifier, country alone, modifier alone, the bare language and at last
// "Name". C, POSIX and an empty locale name no language and leave only the plain key.
TEST(DesktopEntries, LocalisedKeysFollowFreedesktopsOrder)
{
    const struct {
        const char *locale;
        QStringList keys;
    } cases[] = {
        { "de_DE.UTF-8@euro", { "Name[de_DE@euro]", "Name[de_DE]", "Name[de@euro]", "Name[de]", "Name" } },
        { "de_DE", { "Name[de_DE]", "Name[de]", "Name" } },
        { "sr@latin", { "Name[sr@latin]", "Name[sr]", "Name" } },
        { "fr", { "Name[fr]", "Name" } },
        { "C.UTF-8", { "Name" } },
        { "POSIX", { "Name" } },
        { "", { "Name" } },
    };
    for (const auto &c : cases)
        EXPECT_EQ(localisedKeys(QStringLiteral("Name"), QString::fromLatin1(c.locale)), c.keys) << c.locale;
}

// The Icon key as written: a picture's path stays a path (the theme's look-up is IconThemesTest's).
TEST(DesktopEntries, AnEntrysIconIsKeptAsWritten)
{
    // The C++ literal puts \s into the entry, which is the desktop entry format's escape for a
    // space. Reading the value undoes that escape, so the expected path holds a real space and is
    // otherwise unchanged.
    const auto entry = parseDesktopEntry(entryText("Paint", "paint", "Icon=/opt/paint/paint\\sicon.png\n"),
                                         DesktopSession {});
    // The entry is dereferenced next, so a missing one has to end the test here.
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->icon, QStringLiteral("/opt/paint/paint icon.png"));
}

// FIFOs put where the theme's index and an app's entry were: the icon is found through the next index of
// the theme, the entry is passed over, and nothing waits for a writer. A folder whose index is no file
// is left out of a search that would read it blocking.
TEST(DesktopEntries, AnIndexOrEntryThatIsNoFileIsPassedOverAndNothingWaits)
{
    // Both folders hold the Lime theme and the same picture, but only shared gets a readable
    // index; user has just the folder in which the FIFO will stand in the index's place.
    HomeBuilder home;
    home.folder("user/Lime")
        .file("shared/Lime/index.theme",
              QByteArray("[Icon Theme]\nName=Lime\nDirectories=32/apps\n[32/apps]\nSize=32\n"))
        .file("shared/Lime/32/apps/themed.png", QByteArray("png"))
        .file("user/Lime/32/apps/themed.png", QByteArray("png"))
        .file("data/applications/viewer.desktop", entryText("Viewer", "/bin/sh"));
    // mkfifo makes no parent folders, so the tree has to be complete before the FIFOs are put into
    // it.
    ASSERT_TRUE(home.ok()) << home.errorText().toStdString();
    const QStringList fifos { home.path("user/Lime/index.theme"),
                              home.path("data/applications/pipe.desktop") };
    for (const QString &fifo : fifos)
        ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0) << fifo.toStdString();
    // The watch has to be in place before the first look-up, as it is to notice any open of the
    // FIFOs made by the calls below.
    const orvane::test::FifoWatch watch(fifos);
    // The user's folder comes first. Its picture therefore wins over the one in shared, even
    // though the theme's layout of 32/apps was learnt from the index in shared.
    const QStringList folders { home.path("user"), home.path("shared") };
    // The theme's layout comes from the index that can be read; its folders are looked in everywhere.
    EXPECT_EQ(themeIconFile(QStringLiteral("themed"), QStringLiteral("Lime"), folders),
              home.path("user/Lime/32/apps/themed.png"));
    // Only the folder with the FIFO is dropped. The resource folder stays in the list, and the
    // order of the rest is kept.
    EXPECT_EQ(iconFoldersWithReadableIndexes(folders + QStringList { QStringLiteral(":/icons") },
                                             QStringLiteral("Lime")),
              (QStringList { home.path("shared"), QStringLiteral(":/icons") }));
    // The applications folder holds viewer.desktop and the FIFO pipe.desktop; reading must go on
    // past the FIFO and still deliver the Viewer.
    QStringList names;
    for (const DesktopApp &app : XdgDesktopApps::entries({ home.path("data") }, home.path("Applications")))
        names.append(app.name);
    EXPECT_EQ(names, QStringList { QStringLiteral("Viewer") });
    // Asked last, so that it covers the icon look-up, the folder filter and the reading of the
    // entries.
    EXPECT_FALSE(watch.released()) << "a FIFO was opened waiting for a writer";
}

TEST(DesktopEntries, FlatpaksExportsAreReadAlsoWhenTheSessionLacksThem)
{
    // A variable that is not set is kept apart from one set to an empty value, because the first
    // must be unset again at the end and the second written back.
    QList<std::pair<const char *, std::optional<QByteArray>>> saved;
    for (const char *name : { "XDG_DATA_HOME", "XDG_DATA_DIRS" })
        saved.append({ name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt });
    qputenv("XDG_DATA_HOME", "/home/u/.local/share");
    // In the first case the session names neither export folder, so both are appended after its
    // own folders, the user's before the system's. In the second it names both: they keep the
    // session's places, the slash at the end of one is dropped, and neither is added a second
    // time.
    const struct {
        const char *dirs;
        QStringList folders;
    } cases[] = {
        { "/usr/local/share:/usr/share",
          { "/home/u/.local/share", "/usr/local/share", "/usr/share",
            "/home/u/.local/share/flatpak/exports/share", "/var/lib/flatpak/exports/share" } },
        // As Flatpak's profile script sets it: each once, where the session has it.
        { "/home/u/.local/share/flatpak/exports/share:/var/lib/flatpak/exports/share/:/usr/share",
          { "/home/u/.local/share", "/home/u/.local/share/flatpak/exports/share",
            "/var/lib/flatpak/exports/share", "/usr/share" } },
    };
    for (const auto &c : cases) {
        // dataFolders takes no arguments and follows the environment of the moment, so the
        // variable has to be set before each call.
        qputenv("XDG_DATA_DIRS", c.dirs);
        EXPECT_EQ(XdgDesktopApps::dataFolders(), c.folders) << c.dirs;
    }
    // The environment belongs to the whole process, and later tests would otherwise see these
    // folders. The checks above are EXPECT, not ASSERT, so a mismatch does not keep the code from
    // getting here.
    for (const auto &[name, value] : saved) {
        if (value)
            qputenv(name, *value);
        else
            qunsetenv(name);
    }
}

// A relative entry names no folder (the base folders' rules): read against the working folder it would
// name whatever folder the program was started in.
TEST(DesktopEntries, ARelativeBaseFolderIsPassedOver)
{
    // This is the folder expected when XDG_DATA_HOME is relative and therefore ignored. The path
    // is cleaned so that a slash at the end of the home folder cannot make the texts differ.
    const QString ownDefault = QDir::cleanPath(userHome() + QStringLiteral("/.local/share"));
    // The user's folder and the list are judged separately. "share" as the home gives the default,
    // and the Flatpak exports below it move along. From "share:/opt/share:./more" only /opt/share
    // is left, which is enough to keep the system's default list out.
    const struct {
        const char *home;
        const char *dirs;
        QStringList folders;
    } cases[] = {
        { "share",
          "/usr/share",
          { ownDefault, "/usr/share", ownDefault + "/flatpak/exports/share",
            "/var/lib/flatpak/exports/share" } },
        { "/home/u/.local/share",
          "share:/opt/share:./more",
          { "/home/u/.local/share", "/opt/share", "/home/u/.local/share/flatpak/exports/share",
            "/var/lib/flatpak/exports/share" } },
        // With no absolute entry left the list is the system's default.
        { "/home/u/.local/share",
          "share",
          { "/home/u/.local/share", "/usr/local/share", "/usr/share",
            "/home/u/.local/share/flatpak/exports/share", "/var/lib/flatpak/exports/share" } },
    };
    for (const auto &c : cases) {
        // Both variables are held by objects that live until the end of this turn of the loop, so
        // dataFolders sees the pair of its own case.
        const orvane::test::ScopedVariable home("XDG_DATA_HOME", QByteArray(c.home));
        const orvane::test::ScopedVariable dirs("XDG_DATA_DIRS", QByteArray(c.dirs));
        EXPECT_EQ(XdgDesktopApps::dataFolders(), c.folders) << c.home << " | " << c.dirs;
    }
}

// One tree is read in two ways. entries() lists the Flatpak apps with an empty executable, as
// flatpak's own program says nothing about which app runs; scan() builds the index for matching
// processes and leaves them out.
TEST(DesktopEntries, TheTreeHoldsFlatpaksAppsButTheIndexMatchesNoProcessToThem)
{
    HomeBuilder home;
    // The Office entry names usr/bin/office, a relative link that leads to
    // usr/lib/office/program/soffice. That script in turn starts soffice.bin from its own folder,
    // so the running program is neither the one in the entry nor the link's target.
    home.file("usr/bin/viewer", "#!/bin/sh\n")
        .file("usr/share/applications/viewer.desktop",
              entryText("Viewer", home.path("usr/bin/viewer").toUtf8()))
        .file("usr/lib/office/program/soffice", "#!/bin/sh\nexec \"${0%/*}/soffice.bin\" \"$@\"\n")
        .file("usr/lib/office/program/soffice.bin", "")
        .symlink("usr/bin/office", "../lib/office/program/soffice")
        .file("usr/share/applications/office.desktop",
              entryText("Office", home.path("usr/bin/office").toUtf8()))
        .file("var/lib/flatpak/exports/share/applications/org.example.Paint.desktop",
              entryText("Paint", "/usr/bin/flatpak run org.example.Paint", "X-Flatpak=org.example.Paint\n"))
        .file("home/.local/share/flatpak/exports/share/applications/org.example.Notes.desktop",
              entryText("Notes", "flatpak run org.example.Notes"))
        // A terminal program is no app of the index, though a launcher shows it.
        .file("usr/share/applications/editor.desktop",
              entryText("Editor", home.path("usr/bin/viewer").toUtf8(), "Terminal=true\n"));
    makeExecutable(home, "usr/lib/office/program/soffice");
    makeExecutable(home, "usr/bin/viewer");
    ASSERT_TRUE(home.ok()) << home.errorText().toStdString();
    const QStringList folders { home.path("home/.local/share"),
                                home.path("home/.local/share/flatpak/exports/share"),
                                home.path("var/lib/flatpak/exports/share"), home.path("usr/share") };

    // Name and executable are joined by a space, so "Notes " with nothing after it is an app
    // without an executable. Sorting keeps the order in which the folders are read out of this
    // check.
    QStringList seen;
    for (const DesktopApp &app : XdgDesktopApps::entries(folders, home.path("home/Applications")))
        seen.append(app.name + u' ' + app.executable);
    seen.sort();
    // The expected paths are resolved as well: the app's executable is the end of the link, and a
    // link anywhere above the temporary folder would otherwise make the two differ.
    const QString office = QFileInfo(home.path("usr/lib/office/program/soffice")).canonicalFilePath();
    const QString viewer = QFileInfo(home.path("usr/bin/viewer")).canonicalFilePath();
    EXPECT_EQ(seen, (QStringList { "Notes ", "Office " + office, "Paint ", "Viewer " + viewer }));

    // Office and Viewer are the two that remain; Paint and Notes belong to Flatpak, and Editor
    // runs in a terminal.
    const DesktopAppIndex index = XdgDesktopApps::scan(folders, home.path("home/Applications"));
    EXPECT_EQ(index.apps().size(), 2);
    // The wrapper's real program beside it is the app's.
    const QString real = QFileInfo(office).absolutePath() + QStringLiteral("/soffice.bin");
    // An empty app stands in when nothing owns the program, so a failed match shows as a wrong
    // name and not as access to an empty optional.
    EXPECT_EQ(index.owning(real).value_or(DesktopApp {}).name, QStringLiteral("Office"));
}

namespace {

// Sorted, so that the steps below compare which apps are known and not the order in which they
// were found.
QStringList appNames(const DesktopAppIndex &index)
{
    QStringList names;
    for (const DesktopApp &app : index.apps())
        names.append(app.name);
    names.sort();
    return names;
}

} // namespace

// The kernel queues a watched folder's change before the call that made it returns, so each step's
// change is seen at the very next call, with no wait.
TEST(DesktopEntries, TheInstalledAppsAreReadAgainOnlyAfterAChangeAndEveryChangeIsSeen)
{
    // All four programs are there and executable before the first reading, so the steps change
    // entries and folders only, and a name that is missing cannot be blamed on its program.
    HomeBuilder home;
    for (const char *program : { "usr/bin/viewer", "usr/bin/editor", "usr/bin/paint", "usr/bin/notes" })
        home.file(program, "#!/bin/sh\n");
    home.file("usr/share/applications/viewer.desktop",
              entryText("Viewer", home.path("usr/bin/viewer").toUtf8()))
        .folder("outside")
        .folder("home");
    for (const char *program : { "usr/bin/viewer", "usr/bin/editor", "usr/bin/paint", "usr/bin/notes" })
        makeExecutable(home, program);
    ASSERT_TRUE(home.ok()) << home.errorText().toStdString();
    // Exec gets the program's absolute path within the temporary tree, so no search through PATH
    // is involved.
    const auto entry = [&home](const char *name, const char *program) {
        return entryText(name, home.path(program).toUtf8());
    };
    // The user's data folder and the AppImage folder are not there at first, only the home above them.
    const XdgDesktopApps apps({ home.path("home/.local/share"), home.path("usr/share") },
                              home.path("home/Applications"));

    // The steps build on one another and cannot be reordered: each starts from the tree the one
    // before it left. The names are the whole list expected after the step, and the flag tells
    // whether that first call must read the folders again. A new empty folder counts as a change
    // although the names stay the same.
    const struct {
        const char *what;
        std::function<void()> change;
        QStringList names;
        bool read;
    } steps[] = {
        { "the first call", [] {}, { "Viewer" }, true },
        { "nothing changed", [] {}, { "Viewer" }, false },
        { "an entry added",
          [&] { home.file("usr/share/applications/editor.desktop", entry("Editor", "usr/bin/editor")); },
          { "Editor", "Viewer" },
          true },
        { "an entry changed",
          [&] { home.file("usr/share/applications/editor.desktop", entry("Writer", "usr/bin/editor")); },
          { "Viewer", "Writer" },
          true },
        { "an entry removed",
          [&] { QFile::remove(home.path("usr/share/applications/editor.desktop")); },
          { "Viewer" },
          true },
        { "an entry moved in, as packages install them",
          [&] {
              // The entry is written outside the watched folders and then renamed into place, so
              // it arrives by a move, with no file created or written where the apps are read.
              home.file("outside/paint.desktop", entry("Paint", "usr/bin/paint"));
              QFile::rename(home.path("outside/paint.desktop"),
                            home.path("usr/share/applications/paint.desktop"));
          },
          { "Paint", "Viewer" },
          true },
        { "a folder made in the tree",
          [&] { home.folder("usr/share/applications/extra"); },
          { "Paint", "Viewer" },
          true },
        { "an entry in the new folder",
          [&] { home.file("usr/share/applications/extra/notes.desktop", entry("Notes", "usr/bin/notes")); },
          { "Notes", "Paint", "Viewer" },
          true },
        { "a file beside the user's folder, not in it",
          [&] { home.file("home/notes.txt", "x"); },
          { "Notes", "Paint", "Viewer" },
          false },
        { "the user's folder made with an entry",
          [&] {
              // Several missing folders and the entry appear in one step, so finding it takes more
              // than noticing the topmost new folder. The entry has the same file name as the one
              // in usr/share, and the user's folder comes first, so "My Viewer" replaces "Viewer".
              // Removing the folder two steps later brings "Viewer" back.
              home.file("home/.local/share/applications/viewer.desktop",
                        entry("My Viewer", "usr/bin/viewer"));
          },
          { "My Viewer", "Notes", "Paint" },
          true },
        { "an AppImage added",
          [&] { home.file("home/Applications/Tool.AppImage", "x"); },
          { "My Viewer", "Notes", "Paint", "Tool" },
          true },
        { "the user's folder removed",
          [&] { QDir(home.path("home/.local/share/applications")).removeRecursively(); },
          { "Notes", "Paint", "Tool", "Viewer" },
          true },
        { "nothing changed at the end", [] {}, { "Notes", "Paint", "Tool", "Viewer" }, false },
    };
    for (const auto &step : steps) {
        // The count is taken before the change, so the difference below belongs to this step
        // alone, whatever earlier steps have read.
        const quint64 before = apps.reads();
        // The index is asked for directly after this, without an event loop running in between: a
        // change must be found by the call itself.
        step.change();
        ASSERT_TRUE(home.ok()) << home.errorText().toStdString();
        EXPECT_EQ(appNames(apps.index()), step.names) << step.what;
        // This catches both mistakes: a change that is missed, and a reading for nothing, as with
        // the file beside the user's folder.
        EXPECT_EQ(apps.reads() - before, step.read ? 1u : 0u) << step.what;
        // However many calls follow, a change is read once.
        EXPECT_EQ(appNames(apps.index()), step.names) << step.what;
        // Still counted from the same start, so a second reading of one change would show as 2.
        EXPECT_EQ(apps.reads() - before, step.read ? 1u : 0u) << step.what;
    }
}

// The clock is the test's own, and no real time has to pass. The first call reads an empty folder;
// 29 seconds later the new entry is still unknown, and at 30 seconds exactly it appears.
TEST(DesktopEntries, FoldersThatCannotBeWatchedAreReadAgainEveryHalfMinute)
{
    HomeBuilder home;
    home.file("usr/bin/viewer", "#!/bin/sh\n").folder("usr/share/applications");
    makeExecutable(home, "usr/bin/viewer");
    ASSERT_TRUE(home.ok()) << home.errorText().toStdString();
    // The clock function holds a reference to this variable, so moving it forward moves the time
    // the apps object sees. It is declared first and so outlives that object.
    QDateTime now = QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC);
    // With false as the third argument the folders are not watched, and the age of the last
    // reading decides instead.
    const XdgDesktopApps apps({ home.path("usr/share") }, {}, false, [&now] { return now; });
    EXPECT_EQ(appNames(apps.index()), QStringList {});
    home.file("usr/share/applications/viewer.desktop",
              entryText("Viewer", home.path("usr/bin/viewer").toUtf8()));
    now = now.addSecs(29);
    EXPECT_EQ(appNames(apps.index()), QStringList {});
    now = now.addSecs(1);
    EXPECT_EQ(appNames(apps.index()), QStringList { "Viewer" });
    // One reading for the first call and one at 30 seconds; the call at 29 seconds was answered
    // from what was already known.
    EXPECT_EQ(apps.reads(), 2u);
}

// Each process is given as its id, its parent's id, its start time and its program. Each result
// holds the app, the id of the app's own process and the ids of all its processes.
TEST(DesktopEntries, RunningAppsAreTheirTopmostProcessesOfTheAppsPrograms)
{
    const QString program = QStringLiteral("/usr/lib/office/program");
    // Office has a program folder as its last field, so oosplash and soffice.bin in that folder
    // count as Office too. The editor has none and is matched by its exact path, /usr/bin/editor.
    const DesktopAppIndex index({
        { "office", "Office", "/usr/share/applications/office.desktop", program + "/soffice", program },
        { "editor", "Editor", "/usr/share/applications/editor.desktop", "/usr/bin/editor", {} },
    });
    // A process is topmost when its parent does not belong to the app: 11 is, as its parent 10 is
    // only the shell, while 21 is not, as 20 is Office too. Of the editors 41 and 40, both
    // topmost, 40 started at 3 and 41 at 9, so 40 is chosen, but the ids stay in the order given.
    // In the last case 60 comes before 61, although 61 started earlier and Office stands first in
    // the index.
    const struct {
        const char *what;
        QList<AppProcess> processes;
        QList<RunningDesktopApp> expected;
    } cases[] = {
        { "the wrapper script runs in the shell and starts the real program beside it",
          { { 10, 1, 5, "/usr/bin/dash" }, { 11, 10, 6, program + "/soffice.bin" } },
          { { index.apps()[0], 11, { 11 } } } },
        { "a launcher of its own starts the real program: the launcher is the app's process",
          { { 20, 1, 5, program + "/oosplash" }, { 21, 20, 6, program + "/soffice.bin" } },
          { { index.apps()[0], 20, { 20, 21 } } } },
        { "the wrapper execs the real program",
          { { 30, 1, 5, program + "/soffice.bin" } },
          { { index.apps()[0], 30, { 30 } } } },
        { "two runs of one app: the earlier is the app's process",
          { { 41, 1, 9, "/usr/bin/editor" },
            { 40, 1, 3, "/usr/bin/editor" },
            { 42, 41, 10, "/usr/bin/editor" } },
          { { index.apps()[1], 40, { 41, 40, 42 } } } },
        { "no app's program, and the same name elsewhere",
          { { 50, 1, 5, "/usr/bin/sh" }, { 51, 1, 5, "/opt/other/soffice.bin" } },
          {} },
        { "in the order of the apps' own processes",
          { { 60, 1, 5, "/usr/bin/editor" }, { 61, 1, 4, program + "/soffice.bin" } },
          { { index.apps()[1], 60, { 60 } }, { index.apps()[0], 61, { 61 } } } },
    };
    for (const auto &c : cases)
        EXPECT_EQ(index.running(c.processes), c.expected) << c.what;
}

/*
 * Each test lays out a small home tree on disk, reads entries through Facts::read or
 * Facts::fromStatus, and checks which become items and with what type, size, tags, title and
 * library kind. A refused path comes back as an empty optional, so tests assert that a result is
 * present before looking inside it. The desktop entry tests vary the folder, the entry's keys and
 * the environment, because all three decide whether an entry counts as an app. Other tests swap or
 * add pipes to check that reading neither accepts them nor blocks on them.
 */
#include "HomeLibrary/Facts.h"

#include "HomeLibrary/DiskWalk.h"
#include "HomeLibrary/Duplicates.h"
#include "HomeLibrary/LibraryScope.h"
#include "HomeLibrary/Rule.h"
#include "Platform/ContentTypes.h"
#include "tests/Support/FifoWatch.h"
#include "tests/Support/HomeBuilder.h"
#include "tests/Support/ScopedVariable.h"

#include <QFile>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace orvane::library;
using orvane::LibraryKind;
using orvane::platform::ContentType;
using orvane::testing::HomeBuilder;

TEST(LibraryFacts, readsFilesFoldersAndLinks)
{
    // A file call comes before the attribute calls that name the same path, since an extended
    // attribute needs an existing file to sit on.
    HomeBuilder home;
    home.file("Downloads/report.pdf", QByteArray("%PDF-1.4 hello"))
        .originUrl("Downloads/report.pdf", "https://files.example.com/report.pdf")
        .referrerUrl("Downloads/report.pdf", "https://example.com/page")
        .xattr("Downloads/report.pdf", "user.xdg.tags", "Work,Client Invoices")
        .folder("Documents/Plain")
        .folder("Documents/Thing.app/Contents")
        .file("Documents/Thing.app/Contents/bin", QByteArray(5000, 'x'))
        .file("Pictures/Screenshot from 2024-01-01.png", QByteArray("png"))
        .file("Pictures/screenshot lower.png", QByteArray("png"))
        .file("Pictures/Screenshot_2024.pdf", QByteArray("pdf"))
        .file("Applications/tool.desktop",
              QByteArray("[Desktop Entry]\nType=Application\nName=Tool\nExec=tool\n"))
        .symlink("Documents/link.pdf", "../Downloads/report.pdf");
    ASSERT_TRUE(home.ok()) << home.errorText().toStdString();
    // Checked after ok(), so a builder error fails the test, while a stated skip reason ends it as
    // skipped.
    if (!home.skipReason().isEmpty())
        GTEST_SKIP() << home.skipReason().toStdString();

    const std::optional<Facts> pdf = Facts::read(home.path("Downloads/report.pdf"));
    ASSERT_TRUE(pdf);
    EXPECT_EQ(pdf->name, "report.pdf");
    EXPECT_EQ(pdf->contentType, "com.adobe.pdf");
    // "%PDF-1.4" is 8 bytes, the space 1 and "hello" 5, which makes 14.
    EXPECT_EQ(pdf->size, 14u);
    // The order counts: the file's own address comes first, the page that referred to it second.
    EXPECT_EQ(pdf->whereFroms,
              QStringList({ "https://files.example.com/report.pdf", "https://example.com/page" }));
    // The attribute is split at the comma only, so the space inside "Client Invoices" stays part
    // of one tag.
    EXPECT_EQ(pdf->tags, QStringList({ "Work", "Client Invoices" }));
    EXPECT_TRUE(pdf->modified);
    EXPECT_FALSE(pdf->isFolder);
    EXPECT_EQ(pdf->libraryKind(), LibraryKind::documents);

    // The link's target is a readable PDF that was accepted above, so the refusal is about the
    // link itself. Following it would make one file appear as two items.
    EXPECT_FALSE(Facts::read(home.path("Documents/link.pdf")));
    EXPECT_FALSE(Facts::read(home.path("Documents/missing")));

    const std::optional<Facts> plain = Facts::read(home.path("Documents/Plain"));
    ASSERT_TRUE(plain);
    EXPECT_TRUE(plain->isFolder);
    EXPECT_FALSE(plain->isPackage);
    EXPECT_EQ(plain->contentType, "public.folder");

    // A folder on disk whose name ends in .app is reported as a package, and the two flags exclude
    // each other: code that asks for isFolder will not see bundles.
    const std::optional<Facts> bundle = Facts::read(home.path("Documents/Thing.app"));
    ASSERT_TRUE(bundle);
    EXPECT_TRUE(bundle->isPackage);
    EXPECT_FALSE(bundle->isFolder);
    EXPECT_EQ(bundle->size, 5000u); // the files inside, added up

    // The builder never creates this path. The .photoslibrary name is enough to give a package of
    // 0 bytes, whereas Documents/missing above gives no item.
    const std::optional<Facts> library = Facts::read(home.path("Pictures/Nothing.photoslibrary"));
    ASSERT_TRUE(library); // known by its name alone
    EXPECT_TRUE(library->isPackage);
    EXPECT_EQ(library->size, 0u);

    // The capital S matters, as the lower-case name fails, and starting with "Screenshot" is not
    // sufficient, as the PDF shows.
    EXPECT_TRUE(Facts::read(home.path("Pictures/Screenshot from 2024-01-01.png"))->isScreenshot);
    EXPECT_FALSE(Facts::read(home.path("Pictures/screenshot lower.png"))->isScreenshot);
    EXPECT_FALSE(Facts::read(home.path("Pictures/Screenshot_2024.pdf"))->isScreenshot);

    // On disk this is a regular file, yet it carries isPackage like an application bundle does.
    const std::optional<Facts> app = Facts::read(home.path("Applications/tool.desktop"));
    ASSERT_TRUE(app);
    EXPECT_TRUE(app->isPackage);
    EXPECT_EQ(app->libraryKind(), LibraryKind::apps);
}

TEST(LibraryFacts, extendedAttributeLimitsAndKinds)
{
    HomeBuilder home;
    home.file("a.bin", QByteArray("x"))
        .xattr("a.bin", "user.big", QByteArray(3000, 'a'))
        .file("b.bin", QByteArray("x"));
    ASSERT_TRUE(home.ok()) << home.errorText().toStdString();
    if (!home.skipReason().isEmpty())
        GTEST_SKIP() << home.skipReason().toStdString();
    // The value must come back whole, all 3000 bytes of it.
    EXPECT_EQ(readExtendedAttribute(home.path("a.bin"), "user.big")->size(), 3000);
    // A missing attribute is an empty optional, which callers can tell apart from an attribute
    // with an empty value.
    EXPECT_FALSE(readExtendedAttribute(home.path("b.bin"), "user.big"));

    // The type comes from the name alone, so the names below need no file on disk.
    const auto typeOf
        = [](const char *name) { return ContentType::forFileName(QString::fromUtf8(name)).identifier(); };
    // The third argument decides here: the same name and type have no kind without a duration and
    // are a video with 3.0 seconds. The capital extension must be recognised as well.
    EXPECT_EQ(libraryKindOf(typeOf("clip.M2TS"), "clip.M2TS", std::nullopt), std::nullopt);
    EXPECT_EQ(libraryKindOf(typeOf("clip.M2TS"), "clip.M2TS", 3.0), LibraryKind::videos);
    EXPECT_EQ(libraryKindOf(typeOf(".m2ts"), ".m2ts", std::nullopt),
              libraryKindForContentType(typeOf(".m2ts")))
        << "a hidden name has no extension, so no transport-stream exception";
    // Being built like an archive or like text is not enough for a kind: a .jar, a source file and
    // a log have none, while .zip, .md and .txt do.
    EXPECT_EQ(libraryKindForContentType(typeOf("app.jar")), std::nullopt);
    EXPECT_EQ(libraryKindForContentType(typeOf("main.cpp")), std::nullopt);
    EXPECT_EQ(libraryKindForContentType(typeOf("server.log")), std::nullopt);
    EXPECT_EQ(libraryKindForContentType(typeOf("notes.md")), LibraryKind::documents);
    EXPECT_EQ(libraryKindForContentType(typeOf("notes.txt")), LibraryKind::documents);
    EXPECT_EQ(libraryKindForContentType(typeOf("a.zip")), LibraryKind::archives);
    // A type's text changed in place after its kind was asked is a new question, not the last answer.
    const std::optional<LibraryKind> movie = libraryKindForContentType(QString::fromLatin1("public.mpeg"));
    (void)libraryKindForContentType(QString::fromLatin1("public.jpeg"));
    QString type = QString::fromLatin1("public.jpeg"); // the one holder of its text
    const std::optional<LibraryKind> picture = libraryKindForContentType(type);
    ASSERT_EQ(picture, LibraryKind::images);
    // If both kinds were equal, the check after the edit below could not tell a fresh answer from
    // a stale one.
    ASSERT_NE(movie, picture);
    // Index 7 is the j of "public.jpeg", so the text becomes "public.mpeg". With a single holder
    // the write stays in the same buffer, so address and length do not change. An answer
    // remembered by those alone would still be images.
    type[7] = u'm';
    EXPECT_EQ(libraryKindForContentType(type), movie);
    EXPECT_EQ(libraryKindForContentType(type), movie) << "asked again of the same text";

    // The two inputs are spellings of one image type, differing in case too. The result is in
    // lower case, keeps the first input in front, and has no repeats: the list is as long as the
    // set made from it.
    const QStringList expanded = expandExtensions({ "JPG", "jpeg" });
    EXPECT_EQ(expanded.front(), "jpg");
    EXPECT_TRUE(expanded.contains("jpeg"));
    EXPECT_EQ(expanded.size(), QSet<QString>(expanded.begin(), expanded.end()).size());
    QSet<QString> set;
    // The return value tells whether the text was new to the set, hence true for the first "a" and
    // false for the second.
    EXPECT_TRUE(insertText(set, "a"));
    EXPECT_FALSE(insertText(set, "a"));
}

// Only regular files and folders are items: a pipe or a device named like a document is nothing the
// library may count, show or later open by its path.
TEST(LibraryFacts, PipesAndDevicesAreNoItems)
{
    HomeBuilder home;
    home.folder("Documents").file("Documents/real.pdf", QByteArray("%PDF-1.4"));
    ASSERT_TRUE(home.ok()) << home.errorText().toStdString();
    ASSERT_EQ(::mkfifo(QFile::encodeName(home.path("Documents/notes.pdf")).constData(), 0600), 0);
    // Both paths exist, and the pipe even has a .pdf name, so only the kind of file can be the
    // ground for refusing them.
    EXPECT_EQ(Facts::read(home.path("Documents/notes.pdf")), std::nullopt);
    EXPECT_EQ(Facts::read(QStringLiteral("/dev/null")), std::nullopt);
    ASSERT_TRUE(Facts::read(home.path("Documents/real.pdf")));

    QList<Facts> walked;
    const LibraryScope scope(home.root());
    // The time point lies an hour ahead, so it cannot cut short a walk over two entries and hide a
    // missing result.
    const DiskWalk walk(scope, 1000, std::chrono::steady_clock::now() + std::chrono::hours(1));
    walk.run(home.path("Documents"), [&](Facts &&facts) { walked.append(facts); });
    // Documents holds the pipe and the real file. A count of 1 shows that the pipe was left out
    // and that the starting folder does not report itself.
    ASSERT_EQ(walked.size(), 1);
    EXPECT_EQ(walked.front().name, QStringLiteral("real.pdf"));
}

// A desktop entry is an app where the desktop installs them; a copy elsewhere, and the theme files that
// share its format, are plain files that take part in duplicate finding.
TEST(LibraryFacts, DesktopEntriesAreAppsOnlyInAnApplicationsFolder)
{
    const QByteArray entry("[Desktop Entry]\nType=Application\nName=Tool\nExec=tool\n");
    // The header lines take 22 bytes, so each theme file has 60022. The duplicate rule at the end
    // of the test is asked about a file of that size.
    const QByteArray theme = "[Icon Theme]\nName=Big\n" + QByteArray(60'000, '#');
    HomeBuilder home;
    home.file("Applications/tool.desktop", entry)
        .file(".local/share/applications/tool.desktop", entry)
        .file("Desktop/tool.desktop", entry)
        .file("Downloads/Big/index.theme", theme)
        .file("Downloads/Big copy/index.theme", theme);
    ASSERT_TRUE(home.ok()) << home.errorText().toStdString();

    // These files have the same bytes as the copy on the Desktop, so only the folder can make the
    // difference between app and plain file.
    for (const char *installed : { "Applications/tool.desktop", ".local/share/applications/tool.desktop" }) {
        const std::optional<Facts> app = Facts::read(home.path(installed));
        ASSERT_TRUE(app) << installed;
        EXPECT_EQ(app->contentType, QStringLiteral("com.apple.application-bundle")) << installed;
        EXPECT_EQ(app->libraryKind(), LibraryKind::apps) << installed;
        EXPECT_TRUE(app->isPackage) << installed;
    }
    for (const char *plain : { "Desktop/tool.desktop", "Downloads/Big/index.theme" }) {
        const std::optional<Facts> facts = Facts::read(home.path(plain));
        ASSERT_TRUE(facts) << plain;
        EXPECT_NE(facts->libraryKind(), LibraryKind::apps) << plain;
        EXPECT_FALSE(facts->isPackage) << plain;
    }
    // The loop above has asserted that this path can be read, so the optional may be dereferenced
    // here. Only the rule for candidates is tested; no search for duplicates runs.
    EXPECT_TRUE(duplicateCandidateRule().matches(*Facts::read(home.path("Downloads/Big/index.theme"))));
}

// The status said "regular file", then another program put a FIFO at the entry's name: the entry is read
// from what was opened, which is no file, so it is no item, and the walk never waits for a writer.
TEST(LibraryFacts, AnEntrySwappedForAFifoAfterItsStatusIsNoItemAndNothingWaits)
{
    HomeBuilder home;
    home.file("Applications/tool.desktop",
              QByteArray("[Desktop Entry]\nType=Application\nName=Tool\nExec=sh\n"));
    ASSERT_TRUE(home.ok()) << home.errorText().toStdString();
    const QString entry = home.path("Applications/tool.desktop");
    // The status is taken once and used again after the swap, so by then it describes a file that
    // is gone. AT_SYMLINK_NOFOLLOW makes it describe the entry itself, not a link's target.
    struct statx status { };
    ASSERT_EQ(::statx(AT_FDCWD, QFile::encodeName(entry).constData(), AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS,
                      &status),
              0);
    // The same call with the same status succeeds here, so the empty results further down can only
    // come from the swap.
    ASSERT_TRUE(Facts::fromStatus(entry, QStringLiteral("tool.desktop"), status))
        << "read while it is a file";
    // The file has to go first, because mkfifo fails with EEXIST when the name is taken.
    ASSERT_TRUE(QFile::remove(entry));
    ASSERT_EQ(::mkfifo(QFile::encodeName(entry).constData(), 0600), 0);
    // Set up once the FIFO exists and before the reads it has to observe.
    const orvane::test::FifoWatch watch({ entry });
    EXPECT_EQ(Facts::fromStatus(entry, QStringLiteral("tool.desktop"), status), std::nullopt);
    const int folder = ::open(QFile::encodeName(home.path("Applications")).constData(),
                              O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(folder, 0);
    // The same question by the other route, with an open folder and a name relative to it in place
    // of the full path alone. Both routes have to look at what they opened and not rely on the
    // status.
    EXPECT_EQ(Facts::fromStatus(entry, QStringLiteral("tool.desktop"), status, folder, "tool.desktop"),
              std::nullopt);
    ::close(folder);
    // Opening a FIFO for reading normally blocks until some process opens it for writing; with
    // O_NONBLOCK it returns at once. A blocking open would stall a whole library walk on one
    // entry.
    EXPECT_FALSE(watch.released()) << "the entry's FIFO was opened waiting for a writer";
}

// Only an entry a launcher shows is an app, shown by its Name for the session's language; its file keeps
// its name. Any other entry there is no item; elsewhere an entry is a text file.
TEST(LibraryFacts, AnInstalledEntryIsAnAppOnlyWhereALauncherShowsIt)
{
    // Both variables must be set before the first read. LC_ALL outranks the other locale
    // variables, and de_DE falls back to the Name[de] key because the entry has no Name[de_DE].
    const orvane::test::ScopedVariable language("LC_ALL", "de_DE.UTF-8");
    const orvane::test::ScopedVariable desktop("XDG_CURRENT_DESKTOP", "GNOME");
    // The extra line lands in the [Desktop Entry] group, the only one, so each file below differs
    // from the shown one by a single key.
    const auto entry = [](const QByteArray &extra) {
        return "[Desktop Entry]\nType=Application\nName=Text Editor\nName[de]=Texteditor\nExec=tool\n"
            + extra;
    };
    HomeBuilder home;
    home.file(".local/share/applications/org.example.Editor.desktop", entry({}))
        .file(".local/share/applications/display-im6.q16.desktop", entry("NoDisplay=true\n"))
        .file(".local/share/applications/gone.desktop", entry("Hidden=true\n"))
        .file(".local/share/applications/kde-only.desktop", entry("OnlyShowIn=KDE;\n"))
        .file(".local/share/applications/missing.desktop", entry("TryExec=/nonexistent/orvane-tool\n"))
        .file(".local/share/applications/vim.desktop", entry("Terminal=true\n"));
    ASSERT_TRUE(home.ok()) << home.errorText().toStdString();
    const std::optional<Facts> shown
        = Facts::read(home.path(".local/share/applications/org.example.Editor.desktop"));
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->libraryKind(), LibraryKind::apps);
    // The title follows the language, while name stays the file name, so code that has to find the
    // file must not use the title.
    EXPECT_EQ(shown->title, QStringLiteral("Texteditor"));
    EXPECT_EQ(shown->name, QStringLiteral("org.example.Editor.desktop"));
    EXPECT_EQ(fileItem(*shown).title, QStringLiteral("Texteditor"));
    EXPECT_TRUE(Rule::app().matches(*shown));
    // A launcher shows a terminal program too.
    EXPECT_EQ(
        Facts::read(home.path(".local/share/applications/vim.desktop")).value_or(Facts {}).libraryKind(),
        LibraryKind::apps);
    // Each has one ground for refusal: NoDisplay, Hidden, an OnlyShowIn of KDE while the session
    // says GNOME, and a TryExec program that does not exist.
    for (const char *hidden :
         { "display-im6.q16.desktop", "gone.desktop", "kde-only.desktop", "missing.desktop" })
        EXPECT_FALSE(Facts::read(home.path(QStringLiteral(".local/share/applications/") + hidden))) << hidden;
    // Elsewhere an entry is a text file, shown or not.
    home.file("Desktop/display-im6.q16.desktop", entry("NoDisplay=true\n"));
    const std::optional<Facts> copy = Facts::read(home.path("Desktop/display-im6.q16.desktop"));
    ASSERT_TRUE(copy);
    EXPECT_FALSE(copy->isPackage);
    // There is no title at all, not even a copy of the file name, so callers have to provide for
    // its absence.
    EXPECT_EQ(copy->title, std::nullopt);
}

// The list records a run of org.example.Other, and Paint is started by the same flatpak program.
// Matching by program name alone would give Paint the time 2024-05-04, though nothing shows that
// it was opened.
TEST(LibraryFacts, AFlatpakEntryIsNotUsedWheneverAnyFlatpakAppIs)
{
    HomeBuilder home;
    // Every Flatpak app is started through the one launcher, so the list names it for each of them.
    home.file("data/recently-used.xbel", R"(<?xml version="1.0" encoding="UTF-8"?>
<xbel version="1.0" xmlns:bookmark="http://www.freedesktop.org/standards/desktop-bookmarks">
  <bookmark href="file:///home/ann/a.png" added="2024-05-01T08:00:00Z" modified="2024-05-01T08:00:00Z">
    <info><metadata owner="http://freedesktop.org"><bookmark:applications>
      <bookmark:application name="Other" exec="&apos;flatpak run org.example.Other %u&apos;" modified="2024-05-04T10:00:00Z" count="1"/>
    </bookmark:applications></metadata></info>
  </bookmark>
</xbel>
)")
        .file("Applications/org.example.Paint.desktop",
              QByteArray("[Desktop Entry]\nType=Application\nName=Paint\nExec=/usr/bin/flatpak run "
                         "org.example.Paint\nX-Flatpak=org.example.Paint\n"));
    ASSERT_TRUE(home.ok()) << home.errorText().toStdString();
    // The optional keeps "not set" apart from "set but empty", so that either state can be put
    // back exactly.
    const std::optional<QByteArray> saved
        = qEnvironmentVariableIsSet("XDG_DATA_HOME") ? std::optional(qgetenv("XDG_DATA_HOME")) : std::nullopt;
    qputenv("XDG_DATA_HOME", home.path("data").toUtf8());
    const std::optional<Facts> paint = Facts::read(home.path("Applications/org.example.Paint.desktop"));
    // Restored before the assertions: a failing ASSERT_TRUE returns from the test at once, and the
    // changed variable would leak into later tests in this process.
    if (saved)
        qputenv("XDG_DATA_HOME", *saved);
    else
        qunsetenv("XDG_DATA_HOME");
    ASSERT_TRUE(paint);
    EXPECT_EQ(paint->lastUsed, std::nullopt);
}

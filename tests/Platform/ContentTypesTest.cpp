#include "Platform/ContentTypes.h"

#include "tests/Support/QtPrinting.h"

#include <QFile>
#include <QLocale>
#include <QMimeDatabase>
#include <QStandardPaths>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <ostream>
#include <thread>
#include <vector>

using orvane::platform::ContentType;

namespace {

struct NameCase {
    const char *name;
    const char *identifier;
    const char *conformsTo; // one supertype the kind rules depend on
};

void PrintTo(const NameCase &c, std::ostream *out)
{
    *out << c.name;
}

class FileNames : public testing::TestWithParam<NameCase> { };

} // namespace

// The identifiers and the conformance that the library's kind rules read, by file name alone.
TEST_P(FileNames, GiveTheSystemsIdentifierAndConformance)
{
    const NameCase &c = GetParam();
    const ContentType type = ContentType::forFileName(QString::fromUtf8(c.name));
    EXPECT_EQ(type.identifier(), QString::fromLatin1(c.identifier));
    EXPECT_TRUE(type.conformsTo(QString::fromLatin1(c.conformsTo))) << c.conformsTo;
    EXPECT_TRUE(type.isDeclared());
}

INSTANTIATE_TEST_SUITE_P(
    ContentTypes, FileNames,
    testing::Values(
        NameCase { "Beach.JPG", "public.jpeg", "public.image" },
        NameCase { "shot.heic", "public.heic", "public.image" },
        NameCase { "IMG_1.CR2", "org.freedesktop.mime.image.x-canon-cr2", "public.camera-raw-image" },
        NameCase { "clip.mov", "com.apple.quicktime-movie", "public.movie" },
        // .ts is also a Qt translation file; the movie wins, as on macOS
        NameCase { "recording.ts", "public.mpeg-2-transport-stream", "public.movie" },
        NameCase { "song.mp3", "public.mp3", "public.audio" },
        NameCase { "song.ogg", "org.freedesktop.mime.audio.ogg", "public.audio" },
        NameCase { "report.pdf", "com.adobe.pdf", "public.composite-content" },
        NameCase { "notes.txt", "public.plain-text", "public.plain-text" },
        NameCase { "README.md", "net.daringfireball.markdown", "public.plain-text" },
        NameCase { "table.csv", "public.comma-separated-values-text", "public.delimited-values-text" },
        NameCase { "letter.docx", "org.openxmlformats.wordprocessingml.document",
                   "public.composite-content" },
        NameCase { "sums.ods", "org.oasis-open.opendocument.spreadsheet", "public.spreadsheet" },
        NameCase { "backup.tar.gz", "org.gnu.gnu-zip-tar-archive", "public.archive" },
        NameCase { "backup.tar.xz", "org.freedesktop.mime.application.x-xz-compressed-tar",
                   "public.archive" },
        NameCase { "Installer.dmg", "com.apple.disk-image-udif", "public.disk-image" },
        NameCase { "Setup.pkg", "com.apple.installer-package-archive", "public.archive" },
        NameCase { "tool.jar", "com.sun.java-archive", "public.archive" },
        NameCase { "site.war", "com.sun.web-application-archive", "com.sun.java-archive" },
        NameCase { "main.cpp", "public.c-plus-plus-source", "public.source-code" },
        NameCase { "App.swift", "public.swift-source", "public.source-code" },
        NameCase { "Main.cs", "org.freedesktop.mime.text.x-csharp", "public.source-code" },
        NameCase { "main.go", "org.freedesktop.mime.text.x-go", "public.source-code" },
        NameCase { "install.sh", "public.shell-script", "public.source-code" },
        NameCase { "init.lua", "org.freedesktop.mime.text.x-lua", "public.script" },
        NameCase { "Makefile", "org.freedesktop.mime.text.x-makefile", "public.source-code" },
        NameCase { "system.log", "com.apple.log", "public.log" },
        NameCase { "App.crash", "com.apple.crashreport", "public.log" },
        NameCase { "firefox.desktop", "com.apple.application-bundle", "com.apple.application" },
        NameCase { "Krita.AppImage", "com.apple.application-bundle", "com.apple.application" },
        NameCase { "data.json", "public.json", "public.text" }),
    [](const testing::TestParamInfo<NameCase> &param) {
        std::string name;
        for (const char ch : std::string(param.param.name))
            name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return name;
    });

// The conformances that would put a file in the wrong library kind if they leaked.
TEST(ContentTypes, KeepsKindsApart)
{
    EXPECT_FALSE(
        ContentType::forFileName(QStringLiteral("letter.docx")).conformsTo(QStringLiteral("public.archive")))
        << "an Office document is a ZIP inside, but no archive";
    EXPECT_FALSE(ContentType::forFileName(QStringLiteral("data.json"))
                     .conformsTo(QStringLiteral("public.source-code")))
        << "JSON is JavaScript to shared-mime-info, but no source code";
    EXPECT_FALSE(ContentType::forFileName(QStringLiteral("notes.txt"))
                     .conformsTo(QStringLiteral("public.source-code")));
    EXPECT_FALSE(
        ContentType::forFileName(QStringLiteral("system.log")).conformsTo(QStringLiteral("public.image")));
    EXPECT_FALSE(ContentType::forFileName(QStringLiteral("firefox.desktop"))
                     .conformsTo(QStringLiteral("com.apple.package")))
        << "app entries are files here: nothing may walk into them";
    EXPECT_FALSE(ContentType::forFileName(QStringLiteral("firefox.desktop"))
                     .conformsTo(QStringLiteral("public.text")));
}

TEST(ContentTypes, FoldersUnknownNamesAndDynamicTypes)
{
    const ContentType folder = ContentType::forFileName(QStringLiteral("Photos.jpg"), true);
    EXPECT_EQ(folder.identifier(), QStringLiteral("public.folder"));
    EXPECT_TRUE(folder.conformsTo(QStringLiteral("public.directory")));
    EXPECT_FALSE(folder.conformsTo(QStringLiteral("public.data")));

    EXPECT_EQ(ContentType::forFileName(QStringLiteral("notes")).identifier(), QStringLiteral("public.data"));
    EXPECT_EQ(ContentType::forFileName(QStringLiteral(".log")).identifier(), QStringLiteral("public.data"))
        << "a hidden name has no extension";

    const ContentType odd = ContentType::forFileName(QStringLiteral("save.Qzx9"));
    EXPECT_TRUE(odd.isDynamic());
    EXPECT_EQ(odd.identifier(), QStringLiteral("dyn.ext.qzx9"));
    EXPECT_TRUE(odd.conformsTo(QStringLiteral("public.data")));
    EXPECT_FALSE(odd.conformsTo(QStringLiteral("public.text")));
    EXPECT_EQ(odd.localizedDescription(), std::nullopt);
    EXPECT_EQ(odd.extensions(), QStringList { QStringLiteral("qzx9") });
}

// The identifier a thread is given as its own text is the type's, for names decided by their ending,
// by their whole name, by their folder (desktop entries) and for folders, asked again and by several
// threads at once.
TEST(ContentTypes, IdentifierForAPathIsThatOfItsType)
{
    const QList<std::pair<QString, bool>> cases {
        { QStringLiteral("/home/a/IMG_1.JPG"), false },
        { QStringLiteral("/home/a/backup.tar.gz"), false },
        { QStringLiteral("/home/a/Makefile"), false },
        { QStringLiteral("/home/a/notes"), false },
        { QStringLiteral("/home/a/save.Qzx9"), false },
        { QStringLiteral("/home/a/.hidden.png"), false },
        { QStringLiteral("/home/applications/t.desktop"), false },
        { QStringLiteral("/home/a/t.desktop"), false },
        { QStringLiteral("/home/a/Photos.jpg"), true },
        { QStringLiteral("/home/a/r\u00e9sum\u00e9.pdf"), false },
    };
    const auto check = [&] {
        int same = 0;
        for (int round = 0; round < 3; ++round)
            for (const auto &[path, isFolder] : cases)
                same += ContentType::identifierForPath(path, isFolder)
                    == ContentType::forPath(path, isFolder).identifier();
        return same;
    };
    EXPECT_EQ(check(), 3 * cases.size());
    std::atomic<int> same { 0 };
    std::vector<std::thread> threads;
    for (int t = 0; t < 3; ++t)
        threads.emplace_back([&] { same += check(); });
    for (std::thread &thread : threads)
        thread.join();
    EXPECT_EQ(same.load(), 9 * cases.size());
    EXPECT_EQ(ContentType::identifierForPath(QStringLiteral("/home/applications/t.desktop")),
              QStringLiteral("com.apple.application-bundle"));
    EXPECT_NE(ContentType::identifierForPath(QStringLiteral("/home/a/t.desktop")),
              QStringLiteral("com.apple.application-bundle"))
        << "elsewhere a desktop entry is the text file it is";
}

// Identifiers stored in records come back as the same types, with the same answers.
TEST(ContentTypes, IdentifiersRoundTrip)
{
    for (const char *name : { "a.jpg", "a.ogg", "a.Qzx9", "a.war", "Makefile" }) {
        const ContentType type = ContentType::forFileName(QString::fromLatin1(name));
        const std::optional<ContentType> again = ContentType::withIdentifier(type.identifier());
        ASSERT_TRUE(again.has_value()) << name;
        EXPECT_EQ(again->identifier(), type.identifier());
        EXPECT_EQ(again->supertypes().size(), type.supertypes().size()) << name;
    }
    EXPECT_EQ(ContentType::withIdentifier(QStringLiteral("public.nonsense")), std::nullopt);
    EXPECT_EQ(ContentType::withIdentifier(QStringLiteral("org.freedesktop.mime.image.jpeg")), std::nullopt)
        << "a mapped MIME type has only the system's identifier";
    EXPECT_EQ(ContentType::withIdentifier(QStringLiteral("org.freedesktop.mime.image.not-a-type")),
              std::nullopt);
    ASSERT_TRUE(ContentType::withIdentifier(QStringLiteral("public.log")));
    EXPECT_TRUE(ContentType::withIdentifier(QStringLiteral("public.log"))
                    ->conformsTo(QStringLiteral("public.plain-text")));
}

TEST(ContentTypes, ExtensionsAndDescriptions)
{
    const std::optional<ContentType> jpeg = ContentType::forExtension(QStringLiteral("JPG"));
    ASSERT_TRUE(jpeg);
    EXPECT_EQ(jpeg->identifier(), QStringLiteral("public.jpeg"));
    EXPECT_TRUE(jpeg->extensions().contains(QStringLiteral("jpeg")));
    EXPECT_TRUE(jpeg->extensions().contains(QStringLiteral("jpg")));
    EXPECT_EQ(ContentType::forExtension(QString()), std::nullopt);
    EXPECT_TRUE(ContentType::forExtension(QStringLiteral("qzx9"))->isDynamic());

    // English whatever the process's language, as the interface is written in English.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const std::optional<QString> png
        = ContentType::forFileName(QStringLiteral("a.png")).localizedDescription();
    QLocale::setDefault(before);
    EXPECT_EQ(png, QStringLiteral("PNG image"));
    EXPECT_EQ(jpeg->localizedDescription(), QStringLiteral("JPEG image"));
    EXPECT_EQ(ContentType::forFileName(QStringLiteral("a.pdf")).localizedDescription(),
              QStringLiteral("PDF document"));
    EXPECT_EQ(ContentType::forFileName(QStringLiteral("x"), true).localizedDescription(),
              QStringLiteral("Folder"));
    EXPECT_EQ(ContentType::forFileName(QStringLiteral("a.desktop")).localizedDescription(),
              QStringLiteral("Application"));
}

// A type's extensions are the table's own in their order, then each suffix shared-mime-info gives each
// of its MIME types in turn, in lower case and each once: the list is the same however late it is read.
TEST(ContentTypes, ExtensionsAreTheTablesThenEachMimeTypesSuffixes)
{
    const struct {
        const char *identifier;
        const char *own; // the table's, in order
        const char *mimeTypes; // whose suffixes follow, in order
    } cases[] = {
        { "com.apple.xar-archive", "xar", "application/x-xar" },
        { "public.shell-script", "sh zsh bash", "application/x-shellscript application/x-csh" },
        { "com.apple.application-bundle", "app desktop",
          "application/vnd.appimage application/x-iso9660-appimage" },
        { "public.m3u-playlist", "", "audio/x-mpegurl application/vnd.apple.mpegurl audio/mpegurl" },
        { "public.jpeg", "", "image/jpeg" },
        { "public.tiff", "", "image/tiff" },
        { "com.sun.web-application-archive", "war", "" },
        { "public.folder", "", "inode/directory" },
        { "public.image", "", "" },
        { "org.freedesktop.mime.audio.ogg", "", "audio/ogg" },
        { "org.freedesktop.mime.application.x-xz-compressed-tar", "", "application/x-xz-compressed-tar" },
        { "dyn.ext.qzx9", "qzx9", "" },
    };
    const QMimeDatabase mimes;
    for (const auto &c : cases) {
        QStringList expected = QString::fromLatin1(c.own).split(u' ', Qt::SkipEmptyParts);
        for (const QString &mime : QString::fromLatin1(c.mimeTypes).split(u' ', Qt::SkipEmptyParts))
            for (const QString &suffix : mimes.mimeTypeForName(mime).suffixes())
                if (!expected.contains(suffix.toLower()))
                    expected.append(suffix.toLower());
        const std::optional<ContentType> type
            = ContentType::withIdentifier(QString::fromLatin1(c.identifier));
        ASSERT_TRUE(type) << c.identifier;
        EXPECT_EQ(type->extensions(), expected) << c.identifier;
        EXPECT_EQ(type->extensions(), expected) << c.identifier << ", asked again";
    }
    EXPECT_FALSE(ContentType::withIdentifier(QStringLiteral("public.jpeg"))->extensions().isEmpty())
        << "shared-mime-info gives JPEG suffixes";
}

// Building the catalogue and all a start asks of it (types by name, path, extension and identifier,
// their conformance, MIME types and descriptions) read no MIME type's suffix list; a type's extensions
// read its MIME types' lists at the first ask only, once however many threads ask first together. In a
// process of its own, where nothing was asked before.
TEST(ContentTypes, SuffixListsAreReadOnlyForExtensionsAsked)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto fresh = [] {
        const auto expectReads = [](int reads, const char *step) {
            if (ContentType::suffixListsRead() == reads)
                return;
            std::fprintf(stderr, "%s: %d suffix lists read, not %d\n", step, ContentType::suffixListsRead(),
                         reads);
            std::_Exit(1);
        };
        ContentType::prepare();
        for (const char *name : { "a.jpg", "b.ogg", "c.tar.xz", "Makefile", "README.txt", "d.qzx9",
                                  "e.desktop", "f.lua", "g.C" }) {
            const ContentType type = ContentType::forFileName(QString::fromUtf8(name));
            (void)type.conformsTo(QStringLiteral("public.data"));
            (void)type.supertypes();
            (void)type.mimeType();
            (void)type.localizedDescription();
            (void)ContentType::withIdentifier(type.identifier());
        }
        (void)ContentType::forPath(QStringLiteral("/home/a/applications/g.desktop"));
        (void)ContentType::forPath(QStringLiteral("/home/a/g.desktop"));
        (void)ContentType::identifierForPath(QStringLiteral("/home/a/h.png"));
        (void)ContentType::forExtension(QStringLiteral("pdf"));
        expectReads(0, "after the look-ups");

        // Eight threads ask for the JPEG type's extensions at once, none of them having been asked.
        const ContentType jpeg = ContentType::forFileName(QStringLiteral("a.jpg"));
        std::atomic<bool> go { false };
        std::vector<QStringList> lists(8);
        std::vector<std::thread> threads;
        for (QStringList &list : lists)
            threads.emplace_back([&] {
                while (!go.load())
                    std::this_thread::yield();
                list = jpeg.extensions();
            });
        go = true;
        for (std::thread &thread : threads)
            thread.join();
        expectReads(1, "after eight threads asked for the JPEG type's extensions");
        for (const QStringList &list : lists)
            if (list != lists.front() || !list.contains(QStringLiteral("jpg"))) {
                std::fprintf(stderr, "threads were given different lists\n");
                std::_Exit(1);
            }
        (void)ContentType::forFileName(QStringLiteral("b.JPEG")).extensions();
        expectReads(1, "after the JPEG type's extensions again");
        (void)ContentType::forFileName(QStringLiteral("b.ogg")).extensions();
        expectReads(2, "after a derived type's extensions");
        (void)ContentType::forFileName(QStringLiteral("d.qzx9")).extensions();
        expectReads(2, "after a dynamic type's extensions");
        std::_Exit(0);
    };
    EXPECT_EXIT(fresh(), testing::ExitedWithCode(0), "");
}

// The part of a name that decides its type, and the type, for each kind of glob rule the lists hold:
// plain endings in any letter case, endings of several parts, endings whose letter case counts
// ("*.C", "*.c"), wildcard endings ("*.anim[1-9j]"), stars inside an ending ("*.so.[0-9]*", "*~"),
// literal names ("Makefile", "core"), names by their start ("README*", "makefile.*") and other globs
// ("[0-9][0-9][0-9].vdr").
TEST(ContentTypes, GlobRulesGiveTheirDecidingPartsAndTypes)
{
    const struct {
        const char *name;
        const char *decidingPart;
        const char *identifier;
    } cases[] = {
        { "photo.JPG", "*.jpg", "public.jpeg" },
        { "IMG 2024.05.01.jpg", "*.jpg", "public.jpeg" },
        { "x.2024.tar.GZ", "*.tar.gz", "org.gnu.gnu-zip-tar-archive" },
        { "b.gz", "*.gz", "org.gnu.gnu-zip-archive" },
        { "main.C", "*.C", "public.c-plus-plus-source" },
        { "main.c", "*.c", "public.c-source" },
        { "x.GS", "*.GS", "dyn.ext.gs" },
        { "x.anim1", "*.anim1", "org.freedesktop.mime.video.x-anim" },
        { "libz.so.1", "*.so.1", "public.unix-executable" },
        { "notes.txt~", "*.txt~", "org.freedesktop.mime.application.x-trash" },
        { "Makefile", "Makefile", "org.freedesktop.mime.text.x-makefile" },
        { "core", "core", "org.freedesktop.mime.application.x-core" },
        { "README", "README", "org.freedesktop.mime.text.x-readme" },
        { "README.txt", "README.txt", "public.plain-text" }, // "*.txt" outweighs "README*"
        { "Makefile.am", "Makefile.am", "org.freedesktop.mime.text.x-makefile" },
        { "123.vdr", "123.vdr", "public.mpeg" },
        { "thing17", "", "public.data" },
        { ".bashrc", ".bashrc", "public.data" },
    };
    for (const auto &c : cases) {
        const QString name = QString::fromUtf8(c.name);
        EXPECT_EQ(ContentType::decidingPart(name), QString::fromUtf8(c.decidingPart)) << c.name;
        EXPECT_EQ(ContentType::forFileName(name).identifier(), QString::fromLatin1(c.identifier)) << c.name;
        EXPECT_EQ(ContentType::lookedUpFileName(name).identifier(), QString::fromLatin1(c.identifier))
            << c.name;
    }
}

// Bundles as macOS has them: an app is a bundle, and the folders shown as one file are known by their
// ending, so that nothing pins or enters them.
TEST(ContentTypes, AppsAndBundleFoldersAreBundles)
{
    const std::optional<ContentType> app
        = ContentType::withIdentifier(QStringLiteral("com.apple.application-bundle"));
    ASSERT_TRUE(app);
    EXPECT_TRUE(app->conformsTo(QStringLiteral("com.apple.bundle")));
    EXPECT_TRUE(app->conformsTo(QStringLiteral("com.apple.application")));
    EXPECT_FALSE(app->conformsTo(QStringLiteral("com.apple.package"))) << "app entries are files here";
    const struct {
        const char *extension;
        const char *identifier;
    } bundles[] = {
        { "app", "com.apple.application-bundle" },
        { "framework", "com.apple.framework" },
        { "bundle", "com.apple.bundle" },
        { "plugin", "com.apple.plugin" },
        { "rtfd", "com.apple.rtfd" },
    };
    for (const auto &c : bundles) {
        const std::optional<ContentType> type = ContentType::forExtension(QString::fromLatin1(c.extension));
        ASSERT_TRUE(type) << c.extension;
        EXPECT_EQ(type->identifier(), QString::fromLatin1(c.identifier));
        EXPECT_TRUE(type->conformsTo(QStringLiteral("com.apple.bundle"))
                    || type->conformsTo(QStringLiteral("com.apple.package")))
            << c.extension;
    }
}

// Desktop entries are apps only in the folders the desktop installs them into; theme files, which
// shared-mime-info counts as desktop entries, never are.
TEST(ContentTypes, DesktopEntriesAreAppsInApplicationsFolders)
{
    const QString app = QStringLiteral("com.apple.application-bundle");
    const struct {
        const char *path;
        bool isApp;
    } cases[] = {
        { "/usr/share/applications/firefox.desktop", true },
        { "/home/ann/.local/share/applications/editor.desktop", true },
        { "/home/ann/Applications/tool.desktop", true }, // a macOS-shaped sandbox folder
        { "/home/ann/Desktop/firefox.desktop", false },
        { "firefox.desktop", false },
        { "/usr/share/icons/Adwaita/index.theme", false },
        { "/home/ann/Applications/index.theme", false },
        { "/home/ann/Applications/Krita.AppImage", true },
    };
    for (const auto &c : cases) {
        const ContentType type = ContentType::forPath(QString::fromUtf8(c.path));
        EXPECT_EQ(type.conformsTo(app), c.isApp) << c.path << " " << type.identifier().toStdString();
        EXPECT_FALSE(type.conformsTo(QStringLiteral("com.apple.package"))) << c.path;
    }
    EXPECT_TRUE(ContentType::forPath(QStringLiteral("/home/ann/Desktop/firefox.desktop"))
                    .conformsTo(QStringLiteral("public.plain-text")))
        << "a copied desktop entry is the text file it is";
    EXPECT_EQ(ContentType::forPath(QStringLiteral("/home/ann/applications"), true).identifier(),
              QStringLiteral("public.folder"));
}

// Answers are kept by the part of the name that decides them; names whose whole text matters
// ("Makefile", "README", "CMakeLists.txt") are never answered from a kept ending, whatever came first.
TEST(ContentTypes, KeptAnswersMatchTheWholeNameRules)
{
    const struct {
        const char *name;
        const char *identifier;
    } cases[] = {
        { "x.txt", "public.plain-text" },
        { "CMakeLists.txt", "org.freedesktop.mime.text.x-cmake" },
        { "b.gz", "org.gnu.gnu-zip-archive" },
        { "a.tar.gz", "org.gnu.gnu-zip-tar-archive" },
        { "x.md", "net.daringfireball.markdown" },
        { "README", "org.freedesktop.mime.text.x-readme" },
        { "README.md", "net.daringfireball.markdown" },
        { "x.so.1", "public.unix-executable" },
        { "photo.JPG", "public.jpeg" },
        { "photo.jpg", "public.jpeg" },
        { "x.build", "dyn.ext.build" },
        { "meson.build", "org.freedesktop.mime.text.x-meson" },
        { "Makefile", "org.freedesktop.mime.text.x-makefile" },
        { "notes.txt~", "org.freedesktop.mime.application.x-trash" },
    };
    // Twice, in opposite orders, so that each name is met both before and after its ending was kept.
    for (int round = 0; round < 2; ++round)
        for (size_t i = 0; i < std::size(cases); ++i) {
            const auto &c = cases[round == 0 ? i : std::size(cases) - 1 - i];
            EXPECT_EQ(ContentType::forFileName(QString::fromUtf8(c.name)).identifier(),
                      QString::fromLatin1(c.identifier))
                << c.name;
        }
}

// A walk asks shared-mime-info once per deciding part, so names that differ only where no pattern looks
// share one: dotted stems, letter cases, names without a dot that no pattern matches. Those a pattern
// could tell apart keep their own.
TEST(ContentTypes, NamesThatNoPatternTellsApartShareTheirDecidingPart)
{
    const struct {
        const char *name;
        const char *other;
        bool shared;
    } pairs[] = {
        { "IMG 2024.05.01.JPG", "a.jpg", true },
        { "notes.17.txt", "notes.18.TXT", true },
        { "data.1.json", "x.json", true },
        { "photo 3.jpeg", "photo 4.jpeg", true },
        { "backup-1.tar.gz", "backup-2.tar.gz", true },
        { "photos.2024.tar.gz", "x.tar.gz", true },
        { "map.geo.json", "x.GEO.json", true },
        { "thing17", "thing18", true },
        { "core", "thing18", false },
        { "Makefile", "Rakefile", false },
        { "notes~", "thing18", false },
        { "libz.so.1", "libz.so.2", false },
        { "x.c", "x.C", false },
        { "x.tar.gz", "x.gz", false },
        { "map.geo.json", "map.json", false },
        { ".bashrc", ".profile", false },
    };
    for (const auto &pair : pairs) {
        const QString name = QString::fromUtf8(pair.name);
        const QString other = QString::fromUtf8(pair.other);
        EXPECT_EQ(ContentType::decidingPart(name) == ContentType::decidingPart(other), pair.shared)
            << pair.name << " and " << pair.other << ": " << ContentType::decidingPart(name).toStdString()
            << " and " << ContentType::decidingPart(other).toStdString();
        if (pair.shared) {
            EXPECT_EQ(ContentType::lookedUpFileName(name).identifier(),
                      ContentType::lookedUpFileName(other).identifier())
                << pair.name << " and " << pair.other;
        }
    }
}

// Names answered from an answer kept by their lower-cased extension get what shared-mime-info says of
// the whole name: endings whose letter case counts ("*.C" and "*.c"), endings of several parts
// ("*.tar.gz" beside "*.gz"), wildcard endings ("*.[1-9]", "*.so.[0-9]*", "*~") and whole-name patterns.
TEST(ContentTypes, KeptAnswersEqualTheLookUpOfTheWholeName)
{
    const char *names[] = {
        "main.c",         "main.C",        "x.gs",        "x.GS",
        "lib.so.1.jpg",   "libz.so.1",     "libz.SO.1.2", "IMG 2024.05.01.JPG",
        "a.b.c.pdf",      "x.TAR.GZ",      "x.tar.gz",    "y.gz",
        "y.GZ",           "page.1",        "page.9",      "x.anim1",
        "x.ANIMJ",        "notes.txt~",    "x.txt%",      "a,v",
        "file.c,v",       "Makefile.am",   "makefile.in", "README.txt",
        "readme.md",      "SConscript.py", "123.vdr",     "x.unknownext",
        "x.UnKnownExt",   "x.docx",        "Report.DOCX", "weird.\xc3\xbc",
        "a.tar.bz2",      "b.bz2",         "core",        "x.mp3",
        "x.html",         "x.HTM",         "archive.7z",  "x.desktop",
        "CMakeLists.txt", "x.txt",         "x.1.txt",     "photo.jpeg",
        "PHOTO.JPEG",     "x.m",           "x.M",         "a.d.ts",
        "thing17",        "Thing18",       "notes~",      "libq.so.3.jpg",
        "data.1.json",    "map.geo.json",  "m.GEO.JSON",  "p.2024.tar.gz",
    };
    for (int round = 0; round < 2; ++round)
        for (size_t i = 0; i < std::size(names); ++i) {
            const QString name = QString::fromUtf8(names[round == 0 ? i : std::size(names) - 1 - i]);
            EXPECT_EQ(ContentType::forFileName(name).identifier(),
                      ContentType::lookedUpFileName(name).identifier())
                << name.toStdString();
        }
}

// A name whose extension's answer is already kept gets what shared-mime-info says of the whole name:
// each name is asked after a plain name of the same lower-cased extension, on a thread of its own so
// that nothing else was kept first, among names that the extension alone must not answer (upper-case
// and case-sensitive endings, several dots, hidden names, whole-name patterns, endings of several parts,
// inner stars, wildcard endings, non-ASCII names) and names it must.
TEST(ContentTypes, AnExtensionsKeptAnswerAnswersOnlyTheNamesItDecides)
{
    const struct {
        const char *first;
        const char *name;
    } cases[] = {
        { "a.jpg", "IMG_0412.JPG" },
        { "a.jpg", "Screenshot 2024.05.01.jpg" },
        { "a.jpg", "a..jpg" },
        { "a.jpg",
          "\xc3\xbc"
          "ber.jpg" },
        { "a.jpg", "trailing." },
        { "a.png", ".hidden.png" },
        { "a.txt", "CMakeLists.txt" },
        { "a.txt", "meson_options.TXT" },
        { "a.txt", "x.txt%" },
        { "a.md", "README.md" },
        { "a.am", "Makefile.am" },
        { "a.py", "SConscript.py" },
        { "a.vdr", "123.vdr" },
        { "a.out", "gmon.out" },
        { "a.dat", "winmail.dat" },
        { "a.xml", "pom.xml" },
        { "a.build", "meson.build" },
        { "a.gz", "x.tar.gz" },
        { "a.gz", "X.TAR.GZ" },
        { "a.json", "map.geo.json" },
        { "a.c", "x.C" },
        { "a.C", "x.c" },
        { "a.1", "libz.so.1" },
        { "a.1", "page.1" },
        { "a.jpg", "libq.so.3.jpg" },
        { "a.bak", "x.bak~" },
        { "a.v", "file.c,v" },
        { "a.desktop", "x.desktop" },
        { "a.Qzx9", "b.qzx9" },
        { "thing", "core" },
        { "thing", "Makefile" },
        { "thing", "README" },
        { "thing", "notes~" },
        { "thing", "Thing18" },
    };
    for (const auto &c : cases) {
        const QString first = QString::fromUtf8(c.first);
        const QString name = QString::fromUtf8(c.name);
        QString kept;
        std::thread([&] {
            (void)ContentType::forFileName(first);
            kept = ContentType::forFileName(name).identifier();
        }).join();
        EXPECT_EQ(kept, ContentType::lookedUpFileName(name).identifier()) << c.name << " after " << c.first;
    }
}

namespace {

// Names made from every glob of shared-mime-info on this computer: each pattern made concrete (a star
// as nothing, as a stem and as dotted parts; a "?" and a set as one of their characters), in lower,
// upper and mixed case, and behind stems that hold dots of their own. Whatever the database holds, the
// names reach every rule the kept answers rest on.
QStringList namesFromTheGlobs()
{
    QStringList patterns;
    for (const QString &list :
         QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("mime/globs2"))) {
        QFile file(list);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        while (!file.atEnd()) {
            const QString line = QString::fromUtf8(file.readLine()).trimmed();
            if (!line.startsWith(u'#') && !line.section(u':', 2, 2).isEmpty())
                patterns.append(line.section(u':', 2, 2));
        }
    }
    // A pattern with `star` for each star and the first character of each set or "?".
    const auto concrete = [](const QString &pattern, const QString &star) {
        QString name;
        for (qsizetype i = 0; i < pattern.size(); ++i) {
            const QChar c = pattern.at(i);
            if (c == u'*') {
                name += star;
            } else if (c == u'?') {
                name += u'q';
            } else if (c == u'[' && pattern.indexOf(u']', i + 2) > i) {
                const qsizetype close = pattern.indexOf(u']', i + 2);
                const bool outside = pattern.at(i + 1) == u'!' || pattern.at(i + 1) == u'^';
                name += outside ? QChar(u'%') : pattern.at(i + 1);
                i = close;
            } else {
                name += c;
            }
        }
        return name;
    };
    QStringList names;
    for (const QString &pattern : std::as_const(patterns))
        for (const QString &star : { QString(), QStringLiteral("Photo"), QStringLiteral("x.2024.05") }) {
            const QString name = concrete(pattern, star);
            if (name.isEmpty())
                continue;
            QString mixed = name;
            for (qsizetype i = 0; i < mixed.size(); i += 2)
                mixed[i] = mixed[i].toUpper();
            names << name << name.toUpper() << mixed << QStringLiteral("IMG 2024.05.01") + name
                  << name + QStringLiteral(".bak") << name + u'~';
        }
    names << QStringLiteral("thing17") << QStringLiteral("Thing18") << QStringLiteral("no.such.ending")
          << QStringLiteral(".hidden") << QStringLiteral("a..b") << QStringLiteral("trailing.")
          << QStringLiteral("\u00fcber.JPG") << QStringLiteral("\u0130stanbul.txt");
    names.removeDuplicates();
    return names;
}

} // namespace

// The answers a walk gets by each name's deciding part are what shared-mime-info says of the whole
// name, over names made from every glob it holds, asked twice in two orders (so that each answer is
// once kept by another name first).
TEST(ContentTypes, KeptAnswersEqualSharedMimeInfoOverEveryGlob)
{
    const QStringList names = namesFromTheGlobs();
    ASSERT_GT(names.size(), 100) << "shared-mime-info's glob lists were not found";
    int differ = 0;
    for (int round = 0; round < 2; ++round)
        for (qsizetype i = 0; i < names.size(); ++i) {
            const QString &name = names.at(round == 0 ? i : names.size() - 1 - i);
            const QString kept = ContentType::forFileName(name).identifier();
            const QString looked = ContentType::lookedUpFileName(name).identifier();
            if (kept != looked && differ++ < 20)
                ADD_FAILURE() << name.toStdString() << ": kept " << kept.toStdString() << ", looked up "
                              << looked.toStdString() << " (deciding part "
                              << ContentType::decidingPart(name).toStdString() << ")";
        }
    EXPECT_EQ(differ, 0);
}
